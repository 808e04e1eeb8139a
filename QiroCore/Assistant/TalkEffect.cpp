#include "QiroCore/Assistant/TalkEffect.h"

#include "QiroCore/Model/RecordJson.h"

namespace qiro {

bool agentStateUnchanged(const QUuid& taskID, const TalkHandoffs& after, const TalkHandoffs& current) {
    const auto now = current.constFind(taskID);
    const auto then = after.constFind(taskID);
    const bool hasNow = now != current.cend();
    const bool hadThen = then != after.cend();
    if (hasNow != hadThen)
        return false;
    if (!hasNow)
        return true;
    return now->token == then->token && now->flow == then->flow;
}

bool startedRunCurrent(const QUuid& taskID, const QUuid& token, const TalkHandoffs& current) {
    const auto now = current.constFind(taskID);
    return now != current.cend() && now->token == token;
}

bool TalkEffect::canRestore(const Present& present) const {
    if (!present.snapshot || !delta.fits(*present.snapshot, present.index))
        return false;
    if (!(viewsBefore == viewsAfter) && !(present.views == viewsAfter))
        return false;
    if (zoneBefore != zoneAfter && present.zone != zoneAfter)
        return false;
    if (displayAfter && !(present.display == *displayAfter))
        return false;
    if (runtimeKey) {
        if (!present.agentUndo)
            return false;
        for (const QUuid& id : present.agentUndo->ids)
            if (!agentStateUnchanged(id, present.agentUndo->after, present.drafts))
                return false;
    }
    for (auto it = started.cbegin(); it != started.cend(); ++it)
        if (!startedRunCurrent(it.key(), it.value(), present.drafts))
            return false;
    return true;
}

std::optional<TalkEffect> TalkEffect::reversed() const {
    if (!started.isEmpty() || !stopped.isEmpty() || runtimeKey)
        return std::nullopt;
    TalkEffect out = *this;
    out.delta = delta.reversed();  // the four flags stay as they are
    std::swap(out.viewsBefore, out.viewsAfter);
    std::swap(out.zoneBefore, out.zoneAfter);
    std::swap(out.displayBefore, out.displayAfter);
    return out;
}

Json TalkEffect::toJson() const {
    Json out = Json::object();
    out["delta"] = delta.toJson();
    out["viewsBefore"] = viewsBefore.toJson();
    out["viewsAfter"] = viewsAfter.toJson();
    out["zoneBefore"] = qiro::toJson(zoneBefore);
    out["zoneAfter"] = qiro::toJson(zoneAfter);
    out["started"] = recordjson::uuidMap(started, [](const QUuid& token) { return uuidToJson(token); });
    out["stopped"] = recordjson::uuidList(stopped);
    if (runtimeKey)
        out["runtimeKey"] = uuidToJson(*runtimeKey);
    if (displayBefore)
        out["displayBefore"] = displayBefore->toJson();
    if (displayAfter)
        out["displayAfter"] = displayAfter->toJson();
    return out;
}

TalkEffect TalkEffect::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkEffect effect;
    effect.delta = TalkStoreDelta::fromJson(o.at("delta"), o.pathOf("delta"));
    effect.viewsBefore = TalkViewState::fromJson(o.at("viewsBefore"), o.pathOf("viewsBefore"));
    effect.viewsAfter = TalkViewState::fromJson(o.at("viewsAfter"), o.pathOf("viewsAfter"));
    effect.zoneBefore = o.string("zoneBefore");
    effect.zoneAfter = o.string("zoneAfter");
    effect.started = recordjson::uuidMapFrom<QUuid>(o.at("started"), o.pathOf("started"), jsonUuid);
    effect.stopped = recordjson::uuidListFrom(o.at("stopped"), o.pathOf("stopped"));
    effect.runtimeKey = o.optUuid("runtimeKey");
    if (const Json* v = o.find("displayBefore"))
        effect.displayBefore = TalkDisplayState::fromJson(*v, o.pathOf("displayBefore"));
    if (const Json* v = o.find("displayAfter"))
        effect.displayAfter = TalkDisplayState::fromJson(*v, o.pathOf("displayAfter"));
    return effect;
}

}  // namespace qiro
