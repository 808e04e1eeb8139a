// The task tree: sibling groups, changing a task's parent (with indent and
// outdent built on it), the page order of a selection, and subtasks proposed
// by the assistant. A tree never spans two projects and never loops: every
// parent change goes through setParent's cycle check, and a moved task takes
// its new parent's project and section down its whole subtree.

#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

constexpr int kMostProposedSubtasks = 5;

// Sibling order: childOrder, then the id's text, so equal keys still have one order.
bool siblingLess(const TaskItem& a, const TaskItem& b) {
    if (a.childOrder() != b.childOrder())
        return a.childOrder() < b.childOrder();
    return uuidString(a.id()) < uuidString(b.id());
}

}  // namespace

QList<TaskItem> Store::siblings(const QUuid& id) const {
    const std::optional<TaskItem> t = task(id);
    if (!t)
        return {};
    // The index holds the candidates: open top-level tasks per project, or the
    // parent's children; the rest of the rule filters them.
    const StoreIndex::Positions& candidates =
        t->parentID() ? m_index.childrenOf(*t->parentID()) : m_index.topLevelOpen(t->projectID());
    QList<TaskItem> out;
    for (qsizetype pos : candidates) {
        const TaskItem& s = m_snapshot.tasks.at(pos);
        if (!s.isCompleted() && s.projectID() == t->projectID() && s.parentID() == t->parentID() &&
            s.sectionID() == t->sectionID())
            out.append(s);
    }
    std::sort(out.begin(), out.end(), siblingLess);
    return out;
}

bool Store::setParent(const QUuid& id, const std::optional<QUuid>& parentID) {
    requireMainThread();
    const std::optional<TaskItem> t = task(id);
    if (!t || t->isCompleted())
        return false;
    if (parentID == t->parentID())
        return false;

    QUuid targetProject = t->projectID();
    std::optional<QUuid> targetSection = t->sectionID();
    if (parentID) {
        const std::optional<TaskItem> parent = task(*parentID);
        if (!parent || parent->isCompleted())
            return false;
        // Walk up from the new parent: meeting the task means a cycle; meeting an
        // id twice means the tree above is already damaged. Both are refused.
        QSet<QUuid> seen;
        std::optional<QUuid> current = parentID;
        while (current) {
            if (*current == id || seen.contains(*current))
                return false;
            seen.insert(*current);
            const std::optional<qsizetype> pos = m_index.positionOf(*current);
            current = pos ? m_snapshot.tasks.at(*pos).parentID() : std::nullopt;
        }
        targetProject = parent->projectID();
        targetSection = parent->sectionID();
    }

    // Last among the new siblings, completed ones counted: under a parent all its
    // subtasks (whatever their section, since they show in one list), at the top
    // level the tasks of the same section.
    std::optional<double> highest;
    const StoreIndex::Positions& group =
        parentID ? m_index.childrenOf(*parentID) : m_index.inProject(targetProject);
    for (qsizetype pos : group) {
        const TaskItem& s = m_snapshot.tasks.at(pos);
        if (s.projectID() != targetProject || s.parentID() != parentID)
            continue;
        if (!parentID && s.sectionID() != targetSection)
            continue;
        highest = highest ? std::max(*highest, s.childOrder()) : s.childOrder();
    }
    const double key = highest ? *highest + 1 : 1;

    update(id, [&](TaskItem& moved) {
        moved.setParentID(parentID);
        moved.setProjectID(targetProject);
        moved.setSectionID(targetSection);
        moved.setChildOrder(key);
    });
    if (parentID)
        expandTask(*parentID);

    // The subtree follows the project and section; parents and keys stay.
    for (const QUuid& below : withSubtasks({id})) {
        if (below == id)
            continue;
        const std::optional<TaskItem> child = task(below);
        if (child && (child->projectID() != targetProject || child->sectionID() != targetSection)) {
            update(below, [&](TaskItem& c) {
                c.setProjectID(targetProject);
                c.setSectionID(targetSection);
            });
        }
    }
    return true;
}

bool Store::indent(const QUuid& id) {
    if (!task(id))
        return false;
    const QList<TaskItem> group = siblings(id);
    const auto it = std::find_if(group.cbegin(), group.cend(), [&](const TaskItem& s) { return s.id() == id; });
    if (it == group.cend() || it == group.cbegin())
        return false;
    return setParent(id, std::prev(it)->id());
}

bool Store::outdent(const QUuid& id) {
    const std::optional<TaskItem> t = task(id);
    if (!t || !t->parentID())
        return false;
    const std::optional<TaskItem> parent = task(*t->parentID());
    if (!parent)
        return false;
    if (!setParent(id, parent->parentID()))
        return false;
    // Right after the former parent, when it is still among the task's siblings.
    const QList<TaskItem> group = siblings(parent->id());
    const auto it =
        std::find_if(group.cbegin(), group.cend(), [&](const TaskItem& s) { return s.id() == parent->id(); });
    if (it == group.cend())
        return true;
    moveTask({id}, group, (it - group.cbegin()) + 1, &TaskFields::childOrder);
    return true;
}

void Store::expandTask(const QUuid& id) {
    update(id, [](TaskItem& t) { t.setIsCollapsed(false); });
}

QList<TaskItem> Store::tasksInPageOrder(const QList<QUuid>& ids) const {
    QList<qsizetype> positions;
    positions.reserve(ids.size());
    for (const QUuid& id : ids) {
        if (const std::optional<qsizetype> pos = m_index.positionOf(id))
            positions.append(*pos);
    }
    return tasksInStoredOrder(std::move(positions));
}

int Store::addSubtasks(const QStringList& titles, const QUuid& parentID) {
    requireMainThread();
    const std::optional<TaskItem> parent = task(parentID);
    if (!parent || parent->parentID())
        return 0;  // one level deep only
    QStringList kept;
    for (const QString& title : titles) {
        const QString trimmed = title.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
        if (kept.size() == kMostProposedSubtasks)
            break;
    }
    if (kept.isEmpty())
        return 0;
    for (const QString& title : kept) {
        TaskItem subtask(QUuid::createUuid(), title, QString(), Priority::p4, parent->projectID(), parentID, {},
                         std::nullopt, now(), m_index.maxChildOrder + 1, m_index.maxDayOrder + 1);
        subtask.setOrigin(QStringLiteral("agent"));
        appendTask(subtask);  // its index entry raises both maxima for the next one
    }
    scheduleSave();
    return static_cast<int>(kept.size());
}

}  // namespace qiro
