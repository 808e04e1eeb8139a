#include "QiroCore/Assistant/TalkChange.h"

#include "QiroCore/Model/RecordJson.h"

namespace qiro {

Json TalkChange::toJson() const {
    Json out = Json::object();
    out["action"] = recordjson::rawJson(rawValue(action));
    out["before"] = recordjson::recordList(before);
    out["after"] = recordjson::recordList(after);
    out["runs"] = recordjson::uuidMap(runs, [](const QUuid& token) { return uuidToJson(token); });
    if (blocksBefore)
        out["blocksBefore"] = recordjson::recordList(*blocksBefore);
    if (blocksAfter)
        out["blocksAfter"] = recordjson::recordList(*blocksAfter);
    return out;
}

TalkChange TalkChange::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkChange change;
    change.action = recordjson::enumAt<TalkIntent::Action>(o, "action", talkIntentEnumFromRaw<TalkIntent::Action>);
    change.before = recordjson::recordListFrom<TaskItem>(o.at("before"), o.pathOf("before"));
    change.after = recordjson::recordListFrom<TaskItem>(o.at("after"), o.pathOf("after"));
    change.runs = recordjson::uuidMapFrom<QUuid>(o.at("runs"), o.pathOf("runs"), jsonUuid);
    if (const Json* v = o.find("blocksBefore"))
        change.blocksBefore = recordjson::recordListFrom<DayBlock>(*v, o.pathOf("blocksBefore"));
    if (const Json* v = o.find("blocksAfter"))
        change.blocksAfter = recordjson::recordListFrom<DayBlock>(*v, o.pathOf("blocksAfter"));
    return change;
}

}  // namespace qiro
