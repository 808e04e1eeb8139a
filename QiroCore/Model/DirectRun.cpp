#include "QiroCore/Model/DirectRun.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

std::string_view rawValue(DirectRun::Mode mode) {
    return mode == DirectRun::Mode::openRouter ? "openRouter" : "localModel";
}

std::string_view rawValue(DirectRun::State state) {
    switch (state) {
    case DirectRun::State::working: return "working";
    case DirectRun::State::paused: return "paused";
    case DirectRun::State::waiting: return "waiting";
    case DirectRun::State::finished: return "finished";
    case DirectRun::State::stopped: return "stopped";
    }
    return "working";
}

std::optional<DirectRun::Mode> directRunModeFromRaw(std::string_view raw) {
    for (auto m : {DirectRun::Mode::openRouter, DirectRun::Mode::localModel})
        if (rawValue(m) == raw)
            return m;
    return std::nullopt;
}

std::optional<DirectRun::State> directRunStateFromRaw(std::string_view raw) {
    using S = DirectRun::State;
    for (S s : {S::working, S::paused, S::waiting, S::finished, S::stopped})
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

DirectRun::DirectRun(QUuid id, QUuid taskID, Mode mode, std::optional<QString> model)
    : id(id), taskID(taskID), mode(mode), model(std::move(model)) {}

Json DirectRun::toJson() const {
    Json o = Json::object();
    o["id"] = uuidToJson(id);
    o["taskID"] = uuidToJson(taskID);
    o["mode"] = recordjson::rawJson(rawValue(mode));
    if (model)
        o["model"] = qiro::toJson(*model);
    o["state"] = recordjson::rawJson(rawValue(state));
    if (pendingOwnerWords)
        o["pendingOwnerWords"] = qiro::toJson(*pendingOwnerWords);
    o["turns"] = turns;
    if (spentMicros)
        o["spentMicros"] = *spentMicros;
    if (heldMicros)
        o["heldMicros"] = *heldMicros;
    if (limitMicros)
        o["limitMicros"] = *limitMicros;
    if (searches)
        o["searches"] = *searches;
    if (sources)
        o["sources"] = qiro::toJson(*sources);
    if (partialText)
        o["partialText"] = qiro::toJson(*partialText);
    if (researchTitle)
        o["researchTitle"] = qiro::toJson(*researchTitle);
    if (startedAt)
        o["startedAt"] = recordjson::date(*startedAt, "startedAt");
    if (atLimit)
        o["atLimit"] = *atLimit;
    return o;
}

DirectRun DirectRun::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    DirectRun r;
    r.id = o.uuid("id");
    r.taskID = o.uuid("taskID");
    r.mode = recordjson::enumAt<Mode>(o, "mode", [](std::string_view s) { return directRunModeFromRaw(s); });
    r.model = o.optString("model");
    r.state = recordjson::enumAt<State>(o, "state", [](std::string_view s) { return directRunStateFromRaw(s); });
    r.pendingOwnerWords = o.optString("pendingOwnerWords");
    r.turns = o.integer("turns");
    r.spentMicros = o.optInteger("spentMicros");
    r.heldMicros = o.optInteger("heldMicros");
    r.limitMicros = o.optInteger("limitMicros");
    r.searches = o.optInteger("searches");
    if (const Json* v = o.find("sources"))
        r.sources = openRouterSourcesFromJson(*v, o.pathOf("sources"));
    r.partialText = o.optString("partialText");
    r.researchTitle = o.optString("researchTitle");
    r.startedAt = o.optDate("startedAt");
    r.atLimit = o.optBoolean("atLimit");
    return r;
}

void DirectRun::hashInto(Hasher& h) const {
    h.add(id);
    h.add(taskID);
    h.add(rawValue(mode));
    h.add(model);
    h.add(rawValue(state));
    h.add(pendingOwnerWords);
    h.add(turns);
    h.add(spentMicros);
    h.add(heldMicros);
    h.add(limitMicros);
    h.add(searches);
    if (sources) {
        h.addWord(1);
        h.addList(*sources);
    } else {
        h.addWord(0);
    }
    h.add(partialText);
    h.add(researchTitle);
    h.add(startedAt);
    h.add(atLimit);
}

bool operator==(const DirectRun& a, const DirectRun& b) {
    return a.id == b.id && a.taskID == b.taskID && a.mode == b.mode && sameText(a.model, b.model) &&
           a.state == b.state && sameText(a.pendingOwnerWords, b.pendingOwnerWords) && a.turns == b.turns &&
           a.spentMicros == b.spentMicros && a.heldMicros == b.heldMicros && a.limitMicros == b.limitMicros &&
           a.searches == b.searches && a.sources == b.sources && sameText(a.partialText, b.partialText) &&
           sameText(a.researchTitle, b.researchTitle) && a.startedAt == b.startedAt && a.atLimit == b.atLimit;
}

}  // namespace qiro
