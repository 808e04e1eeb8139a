#pragma once
// Small helpers shared by the records' JSON forms: raw-string enumerations,
// lists of strings and numbers that must be finite to be written.

#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <string>
#include <string_view>

namespace qiro::recordjson {

// JSON has no NaN or infinity; writing one would leave a file that cannot be read back.
Json finiteNumber(double v, std::string_view key);

// A date as seconds since 2001, refusing non-finite values like finiteNumber.
Json date(Instant t, std::string_view key);

Json stringList(const QStringList& list);
QStringList stringListFrom(const Json& value, const std::string& path);
// Identifiers in their upper-case text form; reading wants an array of UUID strings.
Json uuidList(const QList<QUuid>& ids);
QList<QUuid> uuidListFrom(const Json& value, const std::string& path);

[[noreturn]] void unknownRawValue(const std::string& path, const Json& value);

// Reads a raw-string enumeration: a string matching one raw value exactly.
template <typename E, typename FromRaw>
E enumFrom(const Json& value, const std::string& path, FromRaw fromRaw) {
    if (!value.is_string())
        (void)jsonString(value, path);  // throws the type error
    if (std::optional<E> e = fromRaw(std::string_view(value.get_ref<const std::string&>())))
        return *e;
    unknownRawValue(path, value);
}

template <typename E, typename FromRaw>
E enumAt(const JsonObject& o, std::string_view key, FromRaw fromRaw) {
    return enumFrom<E>(o.at(key), o.pathOf(key), fromRaw);
}

template <typename E, typename FromRaw>
std::optional<E> optEnumAt(const JsonObject& o, std::string_view key, FromRaw fromRaw) {
    const Json* v = o.find(key);
    if (!v)
        return std::nullopt;
    return enumFrom<E>(*v, o.pathOf(key), fromRaw);
}

inline Json rawJson(std::string_view raw) { return std::string(raw); }

// Reads the one known case key of an enumeration with a payload; keys that name no
// case are ignored. Fails unless exactly one case key is present.
// Returns the index of the case in `cases` and its value.
std::pair<std::size_t, const Json*> payloadCaseFrom(const Json& value, const std::string& path,
                                                     std::initializer_list<std::string_view> cases);

}  // namespace qiro::recordjson
