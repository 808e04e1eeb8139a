#pragma once
// One named, ordered section of a project.
// JSON: keys are the field names; "id", "projectID", "name", "order" and "isDone"
// are required; "collapsed" and "archived" are written only when present.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace qiro {

class Hasher;

struct ProjectSection {
    QUuid id;
    QUuid projectID;
    QString name;
    double order = 0;
    bool isDone = false;
    std::optional<bool> collapsed;
    std::optional<bool> archived;

    ProjectSection() = default;
    // `collapsed` and `archived` start absent.
    ProjectSection(QUuid id, QUuid projectID, QString name, double order, bool isDone);

    // The "No section" group put in front of a project's sections: its id and
    // projectID are both the project's id, order -1.
    static ProjectSection noSectionPlaceholder(const QUuid& projectID);
    bool isPlaceholder() const { return id == projectID; }

    bool isArchived() const { return archived.value_or(false); }
    bool isCollapsed() const { return collapsed.value_or(false); }

    Json toJson() const;
    static ProjectSection fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const ProjectSection& a, const ProjectSection& b);
};

std::size_t qHash(const ProjectSection& section, std::size_t seed = 0);

}  // namespace qiro
