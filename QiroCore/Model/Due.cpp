#include "QiroCore/Model/Due.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

namespace {

// The short key's value, else (missing or null) the long key's; nullptr when neither.
const Json* lookUp(const Json& o, std::string_view shortKey, std::string_view longKey, std::string_view& used) {
    auto it = o.find(shortKey);
    if (it != o.end() && !it->is_null()) {
        used = shortKey;
        return &*it;
    }
    it = o.find(longKey);
    if (it != o.end() && !it->is_null()) {
        used = longKey;
        return &*it;
    }
    return nullptr;
}

std::string keyPath(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

}  // namespace

Json Due::toJson() const {
    Json o = Json::object();
    o["d"] = recordjson::date(date, "d");
    if (hasTime)
        o["t"] = true;
    o["s"] = qiro::toJson(string);
    if (isRecurring)
        o["r"] = true;
    return o;
}

Due Due::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);  // throws when not an object
    std::string_view key;
    const Json* v = lookUp(value, "d", "date", key);
    if (!v)
        throw JsonError(keyPath(path, "date"), "missing");
    const Instant date = jsonDate(*v, keyPath(path, key));
    bool hasTime = false;
    if ((v = lookUp(value, "t", "hasTime", key)))
        hasTime = jsonBoolean(*v, keyPath(path, key));
    QString string;
    if ((v = lookUp(value, "s", "string", key)))
        string = jsonString(*v, keyPath(path, key));
    bool isRecurring = false;
    if ((v = lookUp(value, "r", "isRecurring", key)))
        isRecurring = jsonBoolean(*v, keyPath(path, key));
    return {date, hasTime, std::move(string), isRecurring};
}

void Due::hashInto(Hasher& h) const {
    h.add(date);
    h.add(hasTime);
    h.add(string);
    h.add(isRecurring);
}

bool operator==(const Due& a, const Due& b) {
    return a.date == b.date && a.hasTime == b.hasTime && sameText(a.string, b.string) &&
           a.isRecurring == b.isRecurring;
}

}  // namespace qiro
