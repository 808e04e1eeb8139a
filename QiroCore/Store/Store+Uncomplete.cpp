// Taking a completion back, and the count of tasks due today or earlier.
//
// A completion keeps every task it changed as it was before and right after
// (completionChanges, in memory only). Taking it back puts a task back only
// where nothing has changed it since: its completion state when completedAt
// and status still equal the kept `after`, its due when the due does. So a
// hand-set due or a later completion is never overwritten.

#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

// The position of the task's latest completion record, searched from the end.
std::optional<qsizetype> latestRecord(const QList<CompletionRecord>& records, const QUuid& taskID) {
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        if (records.at(i).taskID == taskID)
            return i;
    }
    return std::nullopt;
}

}  // namespace

bool Store::undoCompletion(const QUuid& id) {
    requireMainThread();
    if (!putBackCompletedTasks(id))
        return false;
    if (const std::optional<qsizetype> record = latestRecord(m_snapshot.completions, id))
        change([&](Snapshot& s) { s.completions.removeAt(*record); });
    forgetJournaled(id);
    scheduleSave();
    return true;
}

bool Store::putBackCompletedTasks(const QUuid& id) {
    const auto entry = m_completionChanges.find(id);
    if (entry == m_completionChanges.end())
        return false;
    const QList<CompletionChange> changes = entry.value();
    m_completionChanges.erase(entry);

    for (const CompletionChange& c : changes) {
        const std::optional<qsizetype> pos = m_index.positionOf(c.before.id());
        if (!pos)
            continue;  // deleted since
        TaskItem t = m_snapshot.tasks.at(*pos);
        if (t.completedAt() == c.after.completedAt() && t.status() == c.after.status()) {
            t.setCompletedAt(c.before.completedAt());
            t.setStatus(c.before.status());
            // The task taken back was reopened by the owner, whoever completed it.
            t.setCompletedByOrlo(c.before.id() == id ? std::nullopt : c.before.completedByOrlo());
        }
        if (t.due() == c.after.due())
            t.setDue(c.before.due());
        writeTask(*pos, std::move(t));
    }
    return true;
}

QSet<QUuid> Store::takeBackCompletions(const QList<QUuid>& ids) {
    requireMainThread();
    QSet<QUuid> reopened;
    asOneChange([&] {
        for (const QUuid& id : ids) {
            if (putBackCompletedTasks(id)) {
                reopened.insert(id);
                continue;
            }
            const std::optional<qsizetype> pos = m_index.positionOf(id);
            if (!pos || !m_snapshot.tasks.at(*pos).isCompleted())
                continue;
            TaskItem t = m_snapshot.tasks.at(*pos);
            t.setCompletedAt(std::nullopt);
            t.setCompletedByOrlo(std::nullopt);
            t.setStatus(TaskStatus::open);
            writeTask(*pos, std::move(t));
            reopened.insert(id);
        }
        // Each reopened task loses its latest record: one walk from the end, one removal.
        QSet<QUuid> wanted = reopened;
        QSet<qsizetype> dropped;
        for (qsizetype i = m_snapshot.completions.size() - 1; i >= 0 && !wanted.isEmpty(); --i) {
            if (wanted.remove(m_snapshot.completions.at(i).taskID))
                dropped.insert(i);
        }
        if (!dropped.isEmpty()) {
            change([&](Snapshot& s) {
                qsizetype i = 0;
                s.completions.removeIf([&](const CompletionRecord&) { return dropped.contains(i++); });
            });
        }
    });
    if (!reopened.isEmpty()) {
        forgetJournaled(reopened);
        scheduleSave();
    }
    return reopened;
}

void Store::uncomplete(const QUuid& id) {
    requireMainThread();
    if (undoCompletion(id))
        return;
    update(id, [](TaskItem& t) {
        t.setCompletedAt(std::nullopt);
        t.setCompletedByOrlo(std::nullopt);
        t.setStatus(TaskStatus::open);
    });
    forgetJournaled(id);
    if (const std::optional<qsizetype> record = latestRecord(m_snapshot.completions, id)) {
        change([&](Snapshot& s) { s.completions.removeAt(*record); });
        scheduleSave();
    }
}

bool Store::canUndoCompletion(const QUuid& id) const {
    requireMainThread();
    return m_completionChanges.contains(id);
}

int Store::todayCount() const {
    requireMainThread();
    const double today = clock().today.secondsSince2001;
    qsizetype count = 0;
    for (auto it = m_index.byDay.cbegin(); it != m_index.byDay.cend(); ++it) {
        if (it.key() <= today)
            count += it.value().size();
    }
    return static_cast<int>(count);
}

int Store::todayCountIncluding(const QList<TaskItem>& planned) const {
    requireMainThread();
    const Instant tomorrow = m_calendar.startOfNextDay(now());
    QSet<QUuid> added;
    for (const TaskItem& t : planned) {
        if (t.isCompleted() || m_index.archivedProjects.contains(t.projectID()))
            continue;
        if (!t.due() || t.due()->date >= tomorrow)
            added.insert(t.id());  // due today or earlier: counted already
    }
    return todayCount() + static_cast<int>(added.size());
}

}  // namespace qiro
