#include "QiroCore/Model/ProjectSection.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

ProjectSection::ProjectSection(QUuid id, QUuid projectID, QString name, double order, bool isDone)
    : id(id), projectID(projectID), name(std::move(name)), order(order), isDone(isDone) {}

ProjectSection ProjectSection::noSectionPlaceholder(const QUuid& projectID) {
    return {projectID, projectID, QStringLiteral("No section"), -1, false};
}

Json ProjectSection::toJson() const {
    Json o = Json::object();
    o["id"] = uuidToJson(id);
    o["projectID"] = uuidToJson(projectID);
    o["name"] = qiro::toJson(name);
    o["order"] = recordjson::finiteNumber(order, "order");
    o["isDone"] = isDone;
    if (collapsed)
        o["collapsed"] = *collapsed;
    if (archived)
        o["archived"] = *archived;
    return o;
}

ProjectSection ProjectSection::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    ProjectSection s;
    s.id = o.uuid("id");
    s.projectID = o.uuid("projectID");
    s.name = o.string("name");
    s.order = o.number("order");
    s.isDone = o.boolean("isDone");
    s.collapsed = o.optBoolean("collapsed");
    s.archived = o.optBoolean("archived");
    return s;
}

void ProjectSection::hashInto(Hasher& h) const {
    h.add(id);
    h.add(projectID);
    h.add(name);
    h.add(order);
    h.add(isDone);
    h.add(collapsed);
    h.add(archived);
}

bool operator==(const ProjectSection& a, const ProjectSection& b) {
    return a.id == b.id && a.projectID == b.projectID && sameText(a.name, b.name) && a.order == b.order &&
           a.isDone == b.isDone && a.collapsed == b.collapsed && a.archived == b.archived;
}

std::size_t qHash(const ProjectSection& section, std::size_t seed) {
    return hashOf(section, seed);
}

}  // namespace qiro
