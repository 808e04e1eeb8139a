#pragma once
// Small helpers shared by the records' JSON forms: raw-string enumerations,
// lists of strings and records, numbers that must be finite to be written.

#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QMap>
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
// A map keyed by identifiers: an object keyed by the upper-case id text, in key
// order; reading wants every key a UUID string.
template <typename Value, typename Write>
Json uuidMap(const QMap<QUuid, Value>& map, Write write) {
    Json out = Json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out[uuidString(it.key()).toStdString()] = write(it.value());
    return out;
}
template <typename Value, typename Read>
QMap<QUuid, Value> uuidMapFrom(const Json& value, const std::string& path, Read read) {
    if (!value.is_object())
        throw JsonError(path, "expected an object keyed by UUID strings");
    QMap<QUuid, Value> out;
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
        const std::string keyPath = path.empty() ? it.key() : path + "." + it.key();
        const QUuid key = parseUuid(std::string_view(it.key()));
        if (key.isNull())
            throw JsonError(keyPath, "expected a UUID key");
        out.insert(key, read(it.value(), keyPath));
    }
    return out;
}

// A list of records, each in its own JSON form (T::toJson, T::fromJson(value, path)).
template <typename T>
Json recordList(const QList<T>& items) {
    Json out = Json::array();
    for (const T& item : items)
        out.push_back(item.toJson());
    return out;
}
template <typename T>
QList<T> recordListFrom(const Json& value, const std::string& path) {
    if (!value.is_array())
        throw JsonError(path, "expected an array");
    QList<T> out;
    out.reserve(static_cast<qsizetype>(value.size()));
    std::size_t i = 0;
    for (const Json& e : value)
        out.append(T::fromJson(e, indexPath(path, i++)));
    return out;
}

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
