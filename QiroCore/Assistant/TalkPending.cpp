#include "QiroCore/Assistant/TalkPending.h"

#include "QiroCore/Model/RecordJson.h"

namespace qiro {

Json TalkPending::toJson() const {
    Json out = Json::object();
    out["id"] = uuidToJson(id);
    out["intent"] = intent.toJson();
    out["ids"] = recordjson::uuidList(ids);
    out["expected"] = recordjson::recordList(expected);
    out["confirmation"] = confirmation;
    out["entities"] = recordjson::recordList(entities);
    out["projects"] = recordjson::recordList(projects);
    out["sections"] = recordjson::recordList(sections);
    if (expectedStore)
        out["expectedStore"] = expectedStore->toJson();
    if (proposal)
        out["proposal"] = proposal->toJson();
    if (recordCommentID)
        out["recordCommentID"] = uuidToJson(*recordCommentID);
    return out;
}

TalkPending TalkPending::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkPending p;
    p.id = o.uuid("id");
    p.intent = TalkIntent::fromJson(o.at("intent"), o.pathOf("intent"));
    p.ids = recordjson::uuidListFrom(o.at("ids"), o.pathOf("ids"));
    p.expected = recordjson::recordListFrom<TaskItem>(o.at("expected"), o.pathOf("expected"));
    p.confirmation = o.boolean("confirmation");
    p.entities = recordjson::recordListFrom<TalkEntityRow>(o.at("entities"), o.pathOf("entities"));
    p.projects = recordjson::recordListFrom<Project>(o.at("projects"), o.pathOf("projects"));
    p.sections = recordjson::recordListFrom<ProjectSection>(o.at("sections"), o.pathOf("sections"));
    if (const Json* v = o.find("expectedStore"))
        p.expectedStore = Snapshot::fromJson(*v, o.pathOf("expectedStore"));
    if (const Json* v = o.find("proposal"))
        p.proposal = InstructionEdit::fromJson(*v, o.pathOf("proposal"));
    p.recordCommentID = o.optUuid("recordCommentID");
    return p;
}

}  // namespace qiro
