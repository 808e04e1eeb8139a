#include "QiroCore/Assistant/TalkPending.h"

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
QList<T> listFrom(const JsonObject& o, std::string_view key) {
    const Json& array = o.array(key);
    QList<T> out;
    out.reserve(static_cast<qsizetype>(array.size()));
    std::size_t i = 0;
    for (const Json& e : array)
        out.append(T::fromJson(e, indexPath(o.pathOf(key), i++)));
    return out;
}

}  // namespace

Json TalkPending::toJson() const {
    Json out = Json::object();
    out["id"] = uuidToJson(id);
    out["intent"] = intent.toJson();
    out["ids"] = recordjson::uuidList(ids);
    out["expected"] = listJson(expected);
    out["confirmation"] = confirmation;
    out["entities"] = TalkEntityRow::listToJson(entities);
    out["projects"] = listJson(projects);
    out["sections"] = listJson(sections);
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
    p.expected = listFrom<TaskItem>(o, "expected");
    p.confirmation = o.boolean("confirmation");
    p.entities = TalkEntityRow::listFromJson(o.at("entities"), o.pathOf("entities"));
    p.projects = listFrom<Project>(o, "projects");
    p.sections = listFrom<ProjectSection>(o, "sections");
    if (const Json* v = o.find("expectedStore"))
        p.expectedStore = Snapshot::fromJson(*v, o.pathOf("expectedStore"));
    if (const Json* v = o.find("proposal"))
        p.proposal = InstructionEdit::fromJson(*v, o.pathOf("proposal"));
    p.recordCommentID = o.optUuid("recordCommentID");
    return p;
}

}  // namespace qiro
