#include "QiroCore/Assistant/TalkChange.h"

#include "QiroCore/Model/RecordJson.h"

namespace qiro {

namespace {

template <typename T>
Json listJson(const QList<T>& items) {
    Json out = Json::array();
    for (const T& item : items)
        out.push_back(item.toJson());
    return out;
}

template <typename T>
QList<T> listFrom(const Json& array, const std::string& path) {
    if (!array.is_array())
        throw JsonError(path, "expected an array");
    QList<T> out;
    std::size_t i = 0;
    for (const Json& e : array)
        out.append(T::fromJson(e, indexPath(path, i++)));
    return out;
}

}  // namespace

Json TalkChange::toJson() const {
    Json out = Json::object();
    out["action"] = recordjson::rawJson(rawValue(action));
    out["before"] = listJson(before);
    out["after"] = listJson(after);
    out["runs"] = recordjson::uuidMap(runs, [](const QUuid& token) { return uuidToJson(token); });
    if (blocksBefore)
        out["blocksBefore"] = listJson(*blocksBefore);
    if (blocksAfter)
        out["blocksAfter"] = listJson(*blocksAfter);
    return out;
}

TalkChange TalkChange::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkChange change;
    change.action = recordjson::enumAt<TalkIntent::Action>(o, "action", talkIntentEnumFromRaw<TalkIntent::Action>);
    change.before = listFrom<TaskItem>(o.at("before"), o.pathOf("before"));
    change.after = listFrom<TaskItem>(o.at("after"), o.pathOf("after"));
    change.runs = recordjson::uuidMapFrom<QUuid>(o.at("runs"), o.pathOf("runs"), jsonUuid);
    if (const Json* v = o.find("blocksBefore"))
        change.blocksBefore = listFrom<DayBlock>(*v, o.pathOf("blocksBefore"));
    if (const Json* v = o.find("blocksAfter"))
        change.blocksAfter = listFrom<DayBlock>(*v, o.pathOf("blocksAfter"));
    return change;
}

}  // namespace qiro
