#include "QiroCore/Model/TaskResult.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

std::string_view rawValue(TaskResult::Kind kind) {
    switch (kind) {
    case TaskResult::Kind::options: return "options";
    case TaskResult::Kind::draft: return "draft";
    case TaskResult::Kind::summary: return "summary";
    case TaskResult::Kind::links: return "links";
    case TaskResult::Kind::prepPack: return "prep_pack";
    }
    return "summary";
}

std::optional<TaskResult::Kind> taskResultKindFromRaw(std::string_view raw) {
    using K = TaskResult::Kind;
    for (K k : {K::options, K::draft, K::summary, K::links, K::prepPack})
        if (rawValue(k) == raw)
            return k;
    return std::nullopt;
}

QString title(TaskResult::Kind kind) {
    switch (kind) {
    case TaskResult::Kind::options: return QStringLiteral("Options");
    case TaskResult::Kind::draft: return QStringLiteral("Draft reply");
    case TaskResult::Kind::summary: return QStringLiteral("Summary");
    case TaskResult::Kind::links: return QStringLiteral("Links");
    case TaskResult::Kind::prepPack: return QStringLiteral("Prep");
    }
    return {};
}

TaskResult::TaskResult(Kind kind, QString note, QString body, std::optional<QString> primaryAction,
                       std::optional<QString> recipient, Instant at, std::optional<AgentHandoff::Outcome> handoff,
                       std::optional<OpenRouterFailure> handoffFailure)
    : kind(kind), note(std::move(note)), body(std::move(body)), primaryAction(std::move(primaryAction)),
      recipient(std::move(recipient)), at(at), handoff(std::move(handoff)), handoffFailure(handoffFailure) {}

QString TaskResult::title() const {
    return qiro::title(kind);
}

Json TaskResult::toJson() const {
    Json o = Json::object();
    o["kind"] = recordjson::rawJson(rawValue(kind));
    o["note"] = qiro::toJson(note);
    o["body"] = qiro::toJson(body);
    if (primaryAction)
        o["primaryAction"] = qiro::toJson(*primaryAction);
    if (recipient)
        o["recipient"] = qiro::toJson(*recipient);
    o["at"] = recordjson::date(at, "at");
    if (handoff)
        o["handoff"] = handoff->toJson();
    if (handoffStopped)
        o["handoffStopped"] = *handoffStopped;
    if (handoffFailure)
        o["handoffFailure"] = qiro::toJson(*handoffFailure);
    if (sources)
        o["sources"] = qiro::toJson(*sources);
    if (used)
        o["used"] = used->toJson();
    return o;
}

TaskResult TaskResult::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TaskResult r;
    r.kind = recordjson::enumAt<Kind>(o, "kind", [](std::string_view s) { return taskResultKindFromRaw(s); });
    r.note = o.string("note");
    r.body = o.string("body");
    r.primaryAction = o.optString("primaryAction");
    r.recipient = o.optString("recipient");
    r.at = o.date("at");
    if (const Json* v = o.find("handoff"))
        r.handoff = AgentHandoff::Outcome::fromJson(*v, o.pathOf("handoff"));
    r.handoffStopped = o.optBoolean("handoffStopped");
    if (const Json* v = o.find("handoffFailure"))
        r.handoffFailure = openRouterFailureFromJson(*v, o.pathOf("handoffFailure"));
    if (const Json* v = o.find("sources"))
        r.sources = openRouterSourcesFromJson(*v, o.pathOf("sources"));
    if (const Json* v = o.find("used"))
        r.used = ContextReceipt::fromJson(*v, o.pathOf("used"));
    return r;
}

void TaskResult::hashInto(Hasher& h) const {
    h.add(rawValue(kind));
    h.add(note);
    h.add(body);
    h.add(primaryAction);
    h.add(recipient);
    h.add(at);
    h.add(handoff);
    h.add(handoffStopped);
    if (handoffFailure) {
        h.addWord(1);
        h.add(rawValue(*handoffFailure));
    } else {
        h.addWord(0);
    }
    if (sources) {
        h.addWord(1);
        h.addList(*sources);
    } else {
        h.addWord(0);
    }
    h.add(used);
}

bool operator==(const TaskResult& a, const TaskResult& b) {
    return a.kind == b.kind && sameText(a.note, b.note) && sameText(a.body, b.body) &&
           sameText(a.primaryAction, b.primaryAction) && sameText(a.recipient, b.recipient) && a.at == b.at &&
           a.handoff == b.handoff && a.handoffStopped == b.handoffStopped && a.handoffFailure == b.handoffFailure &&
           a.sources == b.sources && a.used == b.used;
}

}  // namespace qiro
