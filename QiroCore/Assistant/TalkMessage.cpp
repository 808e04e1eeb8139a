#include "QiroCore/Assistant/TalkMessage.h"

#include "QiroCore/Model/RecordJson.h"

namespace qiro {

TalkMessage TalkMessage::fromOwner(const QString& words) {
    TalkMessage message;
    message.owner = true;
    message.text = words;
    return message;
}

TalkMessage TalkMessage::reply(const QString& text) {
    TalkMessage message;
    message.text = text;
    return message;
}

Json TalkMessage::toJson() const {
    Json out = Json::object();
    out["id"] = uuidToJson(id);
    out["owner"] = owner;
    out["text"] = qiro::toJson(text);
    out["tasks"] = recordjson::uuidList(tasks);
    out["chips"] = recordjson::uuidList(chips);
    out["created"] = recordjson::recordList(created);
    if (resultKind)
        out["resultKind"] = qiro::toJson(*resultKind);
    if (displayLimit)
        out["displayLimit"] = *displayLimit;
    if (change)
        out["change"] = change->toJson();
    if (effect)
        out["effect"] = effect->toJson();
    if (entities)
        out["entities"] = recordjson::recordList(*entities);
    if (deleted)
        out["deleted"] = recordjson::recordList(*deleted);
    if (confirmation)
        out["confirmation"] = uuidToJson(*confirmation);
    if (pick)
        out["pick"] = uuidToJson(*pick);
    if (proposal)
        out["proposal"] = proposal->toJson();
    if (outcome)
        out["outcome"] = qiro::toJson(*outcome);
    if (field)
        out["field"] = recordjson::rawJson(rawValue(*field));
    return out;
}

TalkMessage TalkMessage::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkMessage m;
    m.id = o.uuid("id");
    m.owner = o.boolean("owner");
    m.text = o.string("text");
    m.tasks = recordjson::uuidListFrom(o.at("tasks"), o.pathOf("tasks"));
    m.chips = recordjson::uuidListFrom(o.at("chips"), o.pathOf("chips"));
    m.created = recordjson::recordListFrom<TaskItem>(o.at("created"), o.pathOf("created"));
    m.resultKind = o.optString("resultKind");
    m.displayLimit = o.optInteger("displayLimit");
    if (const Json* v = o.find("change"))
        m.change = TalkChange::fromJson(*v, o.pathOf("change"));
    if (const Json* v = o.find("effect"))
        m.effect = TalkEffect::fromJson(*v, o.pathOf("effect"));
    if (const Json* v = o.find("entities"))
        m.entities = recordjson::recordListFrom<TalkEntityRow>(*v, o.pathOf("entities"));
    if (const Json* v = o.find("deleted"))
        m.deleted = recordjson::recordListFrom<TaskItem>(*v, o.pathOf("deleted"));
    m.confirmation = o.optUuid("confirmation");
    m.pick = o.optUuid("pick");
    if (const Json* v = o.find("proposal"))
        m.proposal = InstructionEdit::fromJson(*v, o.pathOf("proposal"));
    m.outcome = o.optString("outcome");
    m.field = recordjson::optEnumAt<TalkIntent::Field>(o, "field", talkIntentEnumFromRaw<TalkIntent::Field>);
    return m;
}

}  // namespace qiro
