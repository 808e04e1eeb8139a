#include "QiroCore/Model/RecordJson.h"

#include <cmath>

namespace qiro::recordjson {

Json finiteNumber(double v, std::string_view key) {
    if (!std::isfinite(v))
        throw JsonError(std::string(key), "cannot write a number that is not finite");
    return v;
}

Json date(Instant t, std::string_view key) {
    return finiteNumber(t.secondsSince2001, key);
}

Json stringList(const QStringList& list) {
    Json a = Json::array();
    for (const QString& s : list)
        a.push_back(toJson(s));
    return a;
}

QStringList stringListFrom(const Json& value, const std::string& path) {
    if (!value.is_array())
        throw JsonError(path, "expected an array of strings");
    QStringList out;
    out.reserve(static_cast<qsizetype>(value.size()));
    std::size_t i = 0;
    for (const Json& e : value) {
        // The element's path is built only when it is needed for the error.
        out.append(jsonString(e, e.is_string() ? std::string() : indexPath(path, i)));
        ++i;
    }
    return out;
}

Json uuidList(const QList<QUuid>& ids) {
    Json out = Json::array();
    for (const QUuid& id : ids)
        out.push_back(uuidToJson(id));
    return out;
}

QList<QUuid> uuidListFrom(const Json& value, const std::string& path) {
    if (!value.is_array())
        throw JsonError(path, "expected an array of UUID strings");
    QList<QUuid> out;
    out.reserve(static_cast<qsizetype>(value.size()));
    std::size_t i = 0;
    for (const Json& e : value)
        out.append(jsonUuid(e, indexPath(path, i++)));
    return out;
}

void unknownRawValue(const std::string& path, const Json& value) {
    std::string text = value.get_ref<const std::string&>();
    if (text.size() > 40) {
        std::size_t cut = 40;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;  // never split a UTF-8 sequence
        text = text.substr(0, cut) + "…";
    }
    throw JsonError(path, "unknown value \"" + text + "\"");
}

std::pair<std::size_t, const Json*> payloadCaseFrom(const Json& value, const std::string& path,
                                                     std::initializer_list<std::string_view> cases) {
    if (!value.is_object())
        throw JsonError(path, "expected an object with one case key");
    std::size_t found = 0;
    std::size_t index = 0;
    const Json* payload = nullptr;
    std::size_t i = 0;
    for (std::string_view name : cases) {
        auto it = value.find(name);
        if (it != value.end()) {
            ++found;
            index = i;
            payload = &*it;
        }
        ++i;
    }
    if (found != 1)
        throw JsonError(path, "Invalid number of keys found, expected one.");
    return {index, payload};
}

}  // namespace qiro::recordjson
