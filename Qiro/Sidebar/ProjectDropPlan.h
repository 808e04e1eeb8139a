#pragma once
// Where a project dragged in the sidebar would land when dropped at a point
// of a project row (or of the top-level zone), and whether it may land there.
// Pure: reads only the project list it is given; the sidebar asks again on
// every pointer move and keeps nothing between events.

#include "QiroCore/Model/Project.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

struct ProjectDropPlan {
    enum class Placement { before, inside, after, root };

    std::optional<QUuid> target;  // the row under the pointer; none for the top-level zone
    std::optional<QUuid> parent;  // the new parent; none = top level
    qsizetype position = 0;       // index among the new parent's other children
    Placement placement = Placement::root;

    // Pointer bands, in points from the row's top leading corner.
    static constexpr double kStepOutWidth = 18;
    static constexpr double kBeforeBelow = 8;
    static constexpr double kAfterAbove = 24;

    // `projects` is the store's whole project list in its order; `target` none
    // is the top-level zone. None where the project may not go: a dragged
    // project that is missing, archived or the Inbox; an archived or Inbox
    // target; the dragged project itself or anything below it.
    static std::optional<ProjectDropPlan> compute(const QList<Project>& projects, const QUuid& dragged,
                                                  const std::optional<Project>& target, double x, double y);

    friend bool operator==(const ProjectDropPlan&, const ProjectDropPlan&) = default;
};

// "before", "inside", "after", "root".
QString placementName(ProjectDropPlan::Placement placement);

}  // namespace qiro
