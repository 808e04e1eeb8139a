// Deleting tasks: a task goes with every task below it and with everything in
// the store that points at them, so no comment, reminder, record or block is
// left naming a task that no longer exists (an export holding one could not be
// imported again).

#include "QiroCore/Store/Store.h"

namespace qiro {

QSet<QUuid> Store::withSubtasks(const QSet<QUuid>& ids) const {
    QSet<QUuid> all = ids;
    QList<QUuid> work(ids.begin(), ids.end());
    while (!work.isEmpty()) {
        const QUuid next = work.takeLast();
        for (qsizetype pos : m_index.childrenOf(next)) {
            const QUuid child = m_snapshot.tasks.at(pos).id();
            if (all.contains(child))
                continue;
            all.insert(child);
            work.append(child);
        }
    }
    return all;
}

void Store::removeTasks(const QSet<QUuid>& ids) {
    // The index is rebuilt inside the change that moves task and comment
    // positions, so observers never see positions past the end of the lists.
    change([&](Snapshot& s) {
        s.tasks.removeIf([&](const TaskItem& t) { return ids.contains(t.id()); });
        m_index = StoreIndex::build(s, m_calendar);
    });
    change([&](Snapshot& s) {
        s.comments.removeIf([&](const Comment& c) { return ids.contains(c.taskID); });
        m_index.indexComments(s.comments);
    });
    change([&](Snapshot& s) { s.reminders.removeIf([&](const Reminder& r) { return ids.contains(r.taskID); }); });
    change([&](Snapshot& s) {
        s.completions.removeIf([&](const CompletionRecord& r) { return ids.contains(r.taskID); });
    });
    for (const QUuid& id : ids)
        m_completionChanges.remove(id);
    change([&](Snapshot& s) {
        s.dayBlocks.removeIf([&](const DayBlock& b) {
            const std::optional<QUuid> task = b.taskID();
            return task && ids.contains(*task);
        });
    });
    change([&](Snapshot& s) { s.reminderSettings.excludedTaskIDs.subtract(ids); });
}

void Store::deleteTasks(const QUuid& id) {
    removeTasks(withSubtasks({id}));
    scheduleSave();
}

}  // namespace qiro
