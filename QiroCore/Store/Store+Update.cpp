// The one general change of a single task, keeping the rules that tie a task to
// its project, parent and section, and the label list.

#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

// Whether making `parent` the parent of `taskID` would make the task its own
// ancestor. Stops at a missing task or a loop that does not involve the task.
bool wouldBeOwnAncestor(const Snapshot& snapshot, const StoreIndex& index, const QUuid& taskID, QUuid parent) {
    QSet<QUuid> seen;
    std::optional<QUuid> current = parent;
    while (current) {
        if (*current == taskID)
            return true;
        if (seen.contains(*current))
            return false;
        seen.insert(*current);
        const std::optional<qsizetype> pos = index.positionOf(*current);
        if (!pos)
            return false;
        current = snapshot.tasks.at(*pos).parentID();
    }
    return false;
}

}  // namespace

bool Store::update(const QUuid& id, const std::function<void(TaskItem&)>& edit) {
    requireMainThread();
    const std::optional<qsizetype> found = m_index.positionOf(id);
    if (!found)
        return false;
    const qsizetype pos = *found;
    const TaskItem stored = m_snapshot.tasks.at(pos);
    TaskItem copy = stored;
    edit(copy);
    // The index is keyed by id: a change of the id would lose the task.
    if (copy.id() != stored.id())
        copy.setId(stored.id());

    if (copy.labels() != stored.labels())
        copy.setLabels(registerLabels(copy.labels()));

    const bool projectChanged = copy.projectID() != stored.projectID();
    const bool parentChanged = copy.parentID() != stored.parentID();
    // A task never becomes its own ancestor: such a parent change is refused and
    // the rest of the change stands.
    if (parentChanged && copy.parentID() && wouldBeOwnAncestor(m_snapshot, m_index, id, *copy.parentID()))
        copy.setParentID(stored.parentID());
    // A task with a parent lies in its parent's project, also after a parent change alone.
    if ((projectChanged || parentChanged) && copy.parentID()) {
        const std::optional<TaskItem> parent = task(*copy.parentID());
        if (!parent || parent->projectID() != copy.projectID())
            copy.setParentID(std::nullopt);
    }
    if (projectChanged && copy.sectionID()) {
        bool inProject = false;
        for (const ProjectSection& s : m_snapshot.sections) {
            if (s.id == *copy.sectionID() && s.projectID == copy.projectID()) {
                inProject = true;
                break;
            }
        }
        if (!inProject)
            copy.setSectionID(std::nullopt);
    }

    const QUuid project = copy.projectID();
    // The subtasks follow in the same announced change: no observer sees the
    // tree split across two projects, nor the index behind.
    const OneChange one(*this);
    writeTask(pos, std::move(copy));

    if (projectChanged) {
        // Every subtask at any depth follows, without a section.
        QList<QUuid> work{id};
        QSet<QUuid> visited{id};
        while (!work.isEmpty()) {
            const QUuid taken = work.takeLast();
            const StoreIndex::Positions below = m_index.childrenOf(taken);  // copy: refreshing edits the map
            for (qsizetype p : below) {
                const QUuid childID = m_snapshot.tasks.at(p).id();
                if (visited.contains(childID))
                    continue;
                visited.insert(childID);
                work.append(childID);
                change([&](Snapshot& s) { s.tasks[p].setProjectID(project); });
                change([&](Snapshot& s) { s.tasks[p].setSectionID(std::nullopt); });
                m_index.refresh(m_snapshot.tasks.at(p), m_calendar);
            }
        }
    }
    scheduleSave();
    return true;
}

bool Store::updateTask(const TaskResult& result, const QUuid& id) {
    return update(id, [&](TaskItem& t) { t.setResult(result); });
}

}  // namespace qiro
