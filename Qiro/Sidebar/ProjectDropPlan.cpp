#include "Qiro/Sidebar/ProjectDropPlan.h"

#include "QiroCore/Rules/ProjectTree.h"

namespace qiro {

namespace {

bool isUserProject(const Project& p) {
    return !p.isInbox && !p.archived.value_or(false);
}

const Project* findProject(const QList<Project>& projects, const QUuid& id) {
    for (const Project& p : projects)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The index of `id` among the user projects under `parent`, leaving the
// dragged project out; -1 when it is not among them. `count` gets their number.
qsizetype siblingIndex(const QList<Project>& projects, const std::optional<QUuid>& parent, const QUuid& dragged,
                       const QUuid& id, qsizetype& count) {
    qsizetype index = -1;
    count = 0;
    for (const Project& p : projects) {
        if (!isUserProject(p) || p.parentID != parent || p.id == dragged)
            continue;
        if (p.id == id)
            index = count;
        ++count;
    }
    return index;
}

// Whether `id` lies below `root` (following parent links upwards; ends on loops).
bool liesBelow(const QList<Project>& projects, const QUuid& id, const QUuid& root) {
    const Project* current = findProject(projects, id);
    for (qsizetype steps = 0; current && current->parentID && steps <= projects.size(); ++steps) {
        if (*current->parentID == root)
            return true;
        current = findProject(projects, *current->parentID);
    }
    return false;
}

}  // namespace

std::optional<ProjectDropPlan> ProjectDropPlan::compute(const QList<Project>& projects, const QUuid& dragged,
                                                        const std::optional<Project>& target, double x, double y) {
    const Project* moving = findProject(projects, dragged);
    if (!moving || moving->isInbox || moving->archived.value_or(false))
        return std::nullopt;

    if (!target) {
        qsizetype users = 0;
        for (const Project& p : projects)
            users += isUserProject(p) ? 1 : 0;
        return ProjectDropPlan{std::nullopt, std::nullopt, users, Placement::root};
    }
    if (target->isInbox || target->archived.value_or(false))
        return std::nullopt;
    // Its own row or any row of its subtree would make it its own ancestor.
    if (target->id == dragged || liesBelow(projects, target->id, dragged))
        return std::nullopt;

    if (x < kStepOutWidth && target->parentID) {
        if (const Project* parent = findProject(projects, *target->parentID)) {
            qsizetype count = 0;
            const qsizetype index = siblingIndex(projects, parent->parentID, dragged, parent->id, count);
            return ProjectDropPlan{target->id, parent->parentID, index < 0 ? count : index + 1, Placement::after};
        }
    }

    if (y >= kBeforeBelow && y <= kAfterAbove) {
        qsizetype children = 0;
        for (const Project& p : projects)
            children += (isUserProject(p) && p.parentID == target->id) ? 1 : 0;
        return ProjectDropPlan{target->id, target->id, children, Placement::inside};
    }
    const bool after = y > kAfterAbove;
    qsizetype count = 0;
    const qsizetype index = siblingIndex(projects, target->parentID, dragged, target->id, count);
    if (count == 0 || index < 0)
        return std::nullopt;
    return ProjectDropPlan{target->id, target->parentID, index + (after ? 1 : 0),
                           after ? Placement::after : Placement::before};
}

QString placementName(ProjectDropPlan::Placement placement) {
    switch (placement) {
    case ProjectDropPlan::Placement::before:
        return QStringLiteral("before");
    case ProjectDropPlan::Placement::inside:
        return QStringLiteral("inside");
    case ProjectDropPlan::Placement::after:
        return QStringLiteral("after");
    case ProjectDropPlan::Placement::root:
        break;
    }
    return QStringLiteral("root");
}

}  // namespace qiro
