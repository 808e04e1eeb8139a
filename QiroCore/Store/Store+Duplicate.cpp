// Duplicating a task with its whole subtree. The copy is an open task with the
// same title, fields, place in the tree and reminders (snoozes left out), and
// nothing the assistant produced on the original; it lands right after the
// task it copies.

#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

std::optional<TaskItem> Store::duplicateTask(const QUuid& id) {
    requireMainThread();
    const std::optional<TaskItem> original = task(id);
    if (!original)
        return std::nullopt;

    // Breadth first, so every parent is copied before its subtasks.
    QList<QUuid> queue{id};
    QSet<QUuid> copied;
    QHash<QUuid, QUuid> copyOf;
    for (qsizetype next = 0; next < queue.size(); ++next) {
        const QUuid currentID = queue.at(next);
        if (copied.contains(currentID))
            continue;
        copied.insert(currentID);
        const std::optional<TaskItem> current = task(currentID);
        if (!current)
            continue;

        const TaskFields& from = current->fields();
        TaskFields fields(QUuid::createUuid(), from.content, from.description, from.priority, from.projectID,
                          std::nullopt, from.labels, from.due, now(), from.childOrder, from.dayOrder);
        fields.sectionID = from.sectionID;
        fields.startDate = from.startDate;
        if (currentID == id) {
            fields.parentID = from.parentID;  // a sibling of the original
        } else if (from.parentID) {
            const auto parentCopy = copyOf.constFind(*from.parentID);
            if (parentCopy != copyOf.cend())
                fields.parentID = *parentCopy;
        }
        const QUuid copyID = fields.id;
        if (!insertTask(TaskItem(std::move(fields))))
            continue;
        copyOf.insert(currentID, copyID);

        if (m_snapshot.reminderSettings.excludedTaskIDs.contains(currentID))
            setUsesDefaultReminder(false, copyID);
        QList<Reminder::Kind> kinds;
        for (const Reminder& r : m_snapshot.reminders) {
            if (r.taskID == currentID && !r.isSnooze.value_or(false))
                kinds.append(r.kind);
        }
        for (const Reminder::Kind& kind : kinds)
            addReminder(kind, copyID, false);

        for (const TaskItem& child : children(currentID))
            queue.append(child.id());
    }

    const auto copy = copyOf.constFind(id);
    if (copy == copyOf.cend())
        return std::nullopt;
    // Right after the original among its siblings; a completed original has no
    // place there, and the copy keeps its key.
    QList<TaskItem> group = siblings(id);
    group.removeIf([&](const TaskItem& t) { return t.id() == *copy; });
    const auto at = std::find_if(group.cbegin(), group.cend(), [&](const TaskItem& t) { return t.id() == id; });
    if (at != group.cend()) {
        const qsizetype index = (at - group.cbegin()) + 1;
        if (const std::optional<TaskItem> placed = task(*copy)) {
            group.append(*placed);
            moveTask({*copy}, group, index, &TaskFields::childOrder);
        }
    }
    return task(*copy);
}

}  // namespace qiro
