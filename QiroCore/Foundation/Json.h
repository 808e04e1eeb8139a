#pragma once
// The one JSON layer for every record's JSON form, over nlohmann::ordered_json.
//
// Writing: objects keep the order in which keys are added (declare them in the
// record's order); `writeJson` is compact; `writeSortedJson` sorts keys, escapes
// "/" as "\/" and has no whitespace (for fingerprints that must be stable).
//
// Reading: `JsonObject` wraps one object and a key path ("tasks[3].due"), keeps
// missing, null and false apart, integer and fractional numbers apart, and throws
// JsonError naming the path and what is wrong. Decode into locals and build the
// record last, so a failure never leaves a half-filled value.

#include "QiroCore/Foundation/Instant.h"

#include <QString>
#include <QUuid>
#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qiro {

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, const std::string& problem);
    const std::string& path() const noexcept { return m_path; }
    const std::string& problem() const noexcept { return m_problem; }

private:
    std::string m_path;
    std::string m_problem;
};

// Throws JsonError (path "") when the text is not JSON.
Json parseJson(std::string_view text);
std::string writeJson(const Json& value);
std::string writePrettyJson(const Json& value);
std::string writeSortedJson(const Json& value);

// Scalars.
// A lone surrogate becomes U+FFFD (text::toUtf8).
Json toJson(const QString& s);
Json uuidToJson(const QUuid& id);             // upper case, no braces
QString uuidString(const QUuid& id);          // the same text as a QString
Json dateToJson(Instant t);                   // seconds since 2001 as a number
// Strict UUID text ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", either case); null QUuid when malformed.
QUuid parseUuid(std::string_view text);
QUuid parseUuid(const QString& text);

// Enumerations with a payload: {"caseName": {"_0": payload}}.
Json payloadCase(std::string_view caseName, Json payload, std::string_view payloadKey = "_0");

class JsonObject {
public:
    // Throws when `value` is not an object.
    JsonObject(const Json& value, std::string path = {});

    const std::string& path() const { return m_path; }
    std::string pathOf(std::string_view key) const;
    const Json& json() const { return *m_value; }

    bool has(std::string_view key) const;     // present, even when null
    bool isNull(std::string_view key) const;  // present and null
    // Present and not null; else nullptr.
    const Json* find(std::string_view key) const;
    // Present and not null; else throws "missing".
    const Json& at(std::string_view key) const;

    // Required values: throw when missing, null or of the wrong type.
    QString string(std::string_view key) const;
    bool boolean(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;  // integral numbers only (1 and 1.0; not 1.5)
    double number(std::string_view key) const;         // any number
    QUuid uuid(std::string_view key) const;
    Instant date(std::string_view key) const;          // number since 2001, or ISO-8601 text
    JsonObject object(std::string_view key) const;
    const Json& array(std::string_view key) const;

    // Optional values: nullopt when missing or null; throw when present with the wrong type.
    std::optional<QString> optString(std::string_view key) const;
    std::optional<bool> optBoolean(std::string_view key) const;
    std::optional<std::int64_t> optInteger(std::string_view key) const;
    std::optional<double> optNumber(std::string_view key) const;
    std::optional<QUuid> optUuid(std::string_view key) const;
    std::optional<Instant> optDate(std::string_view key) const;
    std::optional<JsonObject> optObject(std::string_view key) const;
    const Json* optArray(std::string_view key) const;

    // Optional with a default for missing or null.
    QString string(std::string_view key, const QString& fallback) const { return optString(key).value_or(fallback); }
    bool boolean(std::string_view key, bool fallback) const { return optBoolean(key).value_or(fallback); }

    // Reads an enumeration with a payload: the object must have exactly one key.
    // Returns the case name and the payload object (its "_0" or other keys).
    std::pair<std::string, JsonObject> payloadCaseAt(std::string_view key) const;

    [[noreturn]] void fail(std::string_view key, const std::string& problem) const;

private:
    const Json* m_value;
    std::string m_path;
};

// Free readers for values that are not inside an object (array elements, roots).
QString jsonString(const Json& v, const std::string& path);
std::int64_t jsonInteger(const Json& v, const std::string& path);
double jsonNumber(const Json& v, const std::string& path);
bool jsonBoolean(const Json& v, const std::string& path);
QUuid jsonUuid(const Json& v, const std::string& path);
Instant jsonDate(const Json& v, const std::string& path);
// Reads {"caseName": payload} with exactly one key.
std::pair<std::string, const Json*> jsonPayloadCase(const Json& v, const std::string& path);
std::string indexPath(const std::string& path, std::size_t index);  // "path[3]"
// The member named `key`; none when it is absent or `object` is not an object.
const Json* jsonMember(const Json& object, std::string_view key);

}  // namespace qiro
