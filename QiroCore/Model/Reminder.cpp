#include "QiroCore/Model/Reminder.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

Json Reminder::Kind::toJson() const {
    if (const Absolute* a = asAbsolute())
        return payloadCase("absolute", recordjson::date(a->at, "absolute._0"));
    return payloadCase("relative", asRelative()->minutesBefore, "minutesBefore");
}

Reminder::Kind Reminder::Kind::fromJson(const Json& value, const std::string& path) {
    const auto [index, payloadJson] = recordjson::payloadCaseFrom(value, path, {"absolute", "relative"});
    const std::string casePath = (path.empty() ? "" : path + ".") + (index == 0 ? "absolute" : "relative");
    const JsonObject payload(*payloadJson, casePath);
    if (index == 0)
        return absolute(payload.date("_0"));
    return relative(payload.integer("minutesBefore"));
}

void Reminder::Kind::hashInto(Hasher& h) const {
    if (const Absolute* a = asAbsolute()) {
        h.addWord(0);
        h.add(a->at);
    } else {
        h.addWord(1);
        h.add(asRelative()->minutesBefore);
    }
}

Json Reminder::toJson() const {
    Json o = Json::object();
    o["id"] = uuidToJson(id);
    o["taskID"] = uuidToJson(taskID);
    o["kind"] = kind.toJson();
    if (isSnooze)
        o["isSnooze"] = *isSnooze;
    return o;
}

Reminder Reminder::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    const QUuid id = o.uuid("id");
    const QUuid taskID = o.uuid("taskID");
    const Kind kind = Kind::fromJson(o.at("kind"), o.pathOf("kind"));
    return {id, taskID, kind, o.optBoolean("isSnooze")};
}

void Reminder::hashInto(Hasher& h) const {
    h.add(id);
    h.add(taskID);
    kind.hashInto(h);
    h.add(isSnooze);
}

std::size_t qHash(const Reminder& reminder, std::size_t seed) {
    return hashOf(reminder, seed);
}

}  // namespace qiro
