#include "QiroCore/Handoff/AgentRun.h"

namespace qiro {

Json AgentRun::toJson() const {
    Json j = Json::object();
    j["runId"] = runId.toStdString();
    j["taskId"] = taskId.toStdString();
    j["status"] = status.toStdString();
    if (reply) j["reply"] = reply->toJson();
    if (looked) j["looked"] = *looked;
    return j;
}

AgentRun AgentRun::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    AgentRun r;
    r.runId = o.string("runId");
    r.taskId = o.string("taskId");
    r.status = o.string("status");
    if (const Json* reply = o.find("reply")) r.reply = AgentReply::fromJson(*reply, o.pathOf("reply"));
    r.looked = o.optNumber("looked");
    return r;
}

AgentEvent AgentEvent::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    AgentEvent e;
    e.sequence = o.integer("sequence");
    e.run = AgentRun::fromJson(o.at("run"), o.pathOf("run"));
    return e;
}

QList<AgentEvent> AgentEvent::decodeBatch(std::string_view text) {
    const Json parsed = parseJson(text);
    const JsonObject batch(parsed);
    const Json& list = batch.array("events");
    QList<AgentEvent> events;
    events.reserve(static_cast<qsizetype>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) events.push_back(fromJson(list[i], indexPath("events", i)));
    return events;
}

}  // namespace qiro
