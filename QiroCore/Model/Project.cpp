#include "QiroCore/Model/Project.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

std::string_view rawValue(ProjectColor c) {
    switch (c) {
    case ProjectColor::sage: return "sage";
    case ProjectColor::sand: return "sand";
    case ProjectColor::blue: return "blue";
    case ProjectColor::lilac: return "lilac";
    case ProjectColor::rose: return "rose";
    case ProjectColor::slate: return "slate";
    }
    return "slate";
}

std::string_view rawValue(ProjectLayout l) {
    switch (l) {
    case ProjectLayout::list: return "list";
    case ProjectLayout::board: return "board";
    case ProjectLayout::calendar: return "calendar";
    case ProjectLayout::roadmap: return "roadmap";
    }
    return "list";
}

std::optional<ProjectColor> projectColorFromRaw(std::string_view raw) {
    for (ProjectColor c : kAllProjectColors)
        if (rawValue(c) == raw)
            return c;
    return std::nullopt;
}

std::optional<ProjectLayout> projectLayoutFromRaw(std::string_view raw) {
    for (ProjectLayout l : kAllProjectLayouts)
        if (rawValue(l) == raw)
            return l;
    return std::nullopt;
}

const QUuid& Project::inboxID() {
    static const QUuid id(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    return id;
}

Project::Project(QUuid id, QString name, ProjectColor color, double childOrder, bool isInbox, bool isFavorite,
                 std::optional<QUuid> parentID)
    : id(id), name(std::move(name)), color(color), childOrder(childOrder), parentID(parentID), isInbox(isInbox),
      isFavorite(isFavorite) {}

ProjectLayout Project::effectiveLayout() const {
    if (layout)
        return *layout;
    return boardView.value_or(false) ? ProjectLayout::board : ProjectLayout::list;
}

Json Project::toJson() const {
    Json o = Json::object();
    o["id"] = uuidToJson(id);
    o["name"] = qiro::toJson(name);
    o["color"] = recordjson::rawJson(rawValue(color));
    o["childOrder"] = recordjson::finiteNumber(childOrder, "childOrder");
    if (parentID)
        o["parentID"] = uuidToJson(*parentID);
    if (collapsed)
        o["collapsed"] = *collapsed;
    o["isInbox"] = isInbox;
    o["isFavorite"] = isFavorite;
    if (archived)
        o["archived"] = *archived;
    if (boardView)
        o["boardView"] = *boardView;
    if (layout)
        o["layout"] = recordjson::rawJson(rawValue(*layout));
    if (brief)
        o["brief"] = qiro::toJson(*brief);
    return o;
}

Project Project::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    Project p;
    p.id = o.uuid("id");
    p.name = o.string("name");
    p.color = recordjson::enumAt<ProjectColor>(o, "color", [](std::string_view s) { return projectColorFromRaw(s); });
    p.childOrder = o.number("childOrder");
    p.parentID = o.optUuid("parentID");
    p.collapsed = o.optBoolean("collapsed");
    p.isInbox = o.boolean("isInbox");
    p.isFavorite = o.boolean("isFavorite");
    p.archived = o.optBoolean("archived");
    p.boardView = o.optBoolean("boardView");
    p.layout =
        recordjson::optEnumAt<ProjectLayout>(o, "layout", [](std::string_view s) { return projectLayoutFromRaw(s); });
    p.brief = o.optString("brief");
    return p;
}

void Project::hashInto(Hasher& h) const {
    h.add(id);
    h.add(name);
    h.add(rawValue(color));
    h.add(childOrder);
    h.add(parentID);
    h.add(collapsed);
    h.add(isInbox);
    h.add(isFavorite);
    h.add(archived);
    h.add(boardView);
    if (layout) {
        h.addWord(1);
        h.add(rawValue(*layout));
    } else {
        h.addWord(0);
    }
    h.add(brief);
}

bool operator==(const Project& a, const Project& b) {
    return a.id == b.id && sameText(a.name, b.name) && a.color == b.color && a.childOrder == b.childOrder &&
           a.parentID == b.parentID && a.collapsed == b.collapsed && a.isInbox == b.isInbox &&
           a.isFavorite == b.isFavorite && a.archived == b.archived && a.boardView == b.boardView &&
           a.layout == b.layout && sameText(a.brief, b.brief);
}

std::size_t qHash(const Project& project, std::size_t seed) {
    return hashOf(project, seed);
}

}  // namespace qiro
