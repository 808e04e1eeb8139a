// Completing a task: the task and its open subtasks are completed together, or
// a repeating task moves on to its next date and stays open. Every completion
// leaves one CompletionRecord, and the tasks' states before and after are kept
// in completionChanges so the completion can be taken back exactly.

#include "QiroCore/Parsing/DateParser.h"
#include "QiroCore/Store/Store.h"

#include <QRandomGenerator>

#include <cstring>

namespace qiro {

namespace {

// Only the fields a completion writes decide whether a task took part in it.
bool completionDiffers(const TaskItem& a, const TaskItem& b) {
    return a.completedAt() != b.completedAt() || a.status() != b.status() || a.due() != b.due();
}

constexpr int kMostSubtasksReset = 30;

// A random (version 4) id for a completion record. Records only need ids of
// their own, not secret ones: the shared generator is seeded securely once,
// where QUuid::createUuid asks the system's generator every time, which costs
// a bulk completion of thousands of tasks a long hold.
QUuid newRecordID() {
    QUuid id;
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    id.data1 = words[0];
    id.data2 = quint16(words[1] >> 16);
    id.data3 = quint16((words[1] & 0x0fff) | 0x4000);
    const quint32 low[2] = {words[2], words[3]};
    std::memcpy(id.data4, low, sizeof id.data4);
    id.data4[0] = uchar((id.data4[0] & 0x3f) | 0x80);
    return id;
}

}  // namespace

void Store::complete(const QUuid& id, const std::optional<bool>& resetSubtasks, bool forever,
                     const std::optional<Instant>& at) {
    const std::optional<qsizetype> found = m_index.positionOf(id);
    if (!found)
        return;
    const TaskItem task = m_snapshot.tasks.at(*found);
    if (task.isCompleted())
        return;

    // The task first, then its descendants breadth first.
    QList<qsizetype> subtree{*found};
    QSet<QUuid> seen{id};
    for (qsizetype i = 0; i < subtree.size(); ++i) {
        const QUuid current = m_snapshot.tasks.at(subtree.at(i)).id();
        for (qsizetype child : m_index.childrenOf(current)) {
            if (seen.contains(m_snapshot.tasks.at(child).id()))
                continue;
            seen.insert(m_snapshot.tasks.at(child).id());
            subtree.append(child);
        }
    }
    QList<TaskItem> before;
    before.reserve(subtree.size());
    for (qsizetype pos : subtree)
        before.append(m_snapshot.tasks.at(pos));

    const Instant when = at.value_or(now());
    const CompletionRecord record{newRecordID(), id, task.content(), task.projectID(), when};
    const OneChange one(*this);
    change([&](Snapshot& s) { s.completions.append(record); });

    std::optional<ParsedDate> next;
    if (!forever && task.due() && task.due()->isRecurring)
        next = dateParser().nextOccurrence(task.due()->string, task.due()->date, when);

    const qsizetype pos = *found;
    if (!next) {
        change([&](Snapshot& s) { s.tasks[pos].setCompletedAt(when); });
        change([&](Snapshot& s) { s.tasks[pos].setStatus(TaskStatus::done); });
        for (qsizetype i = 1; i < subtree.size(); ++i) {
            const qsizetype p = subtree.at(i);
            if (m_snapshot.tasks.at(p).isCompleted())
                continue;  // completed earlier: keeps its own time
            change([&](Snapshot& s) { s.tasks[p].setCompletedAt(when); });
            change([&](Snapshot& s) { s.tasks[p].setStatus(TaskStatus::done); });
            m_index.refresh(m_snapshot.tasks.at(p), m_calendar);
        }
    } else {
        change([&](Snapshot& s) { s.tasks[pos].mutableFields().due->date = next->date; });
        change([&](Snapshot& s) { s.tasks[pos].mutableFields().due->hasTime = next->hasTime; });
        change([&](Snapshot& s) {
            s.reminders.removeIf([&](const Reminder& r) { return r.taskID == id && r.isSnooze.value_or(false); });
        });
        if (resetSubtasks.value_or(m_snapshot.resetSubtasks)) {
            const QList<TaskItem> direct = children(id);
            for (qsizetype i = 0; i < direct.size() && i < kMostSubtasksReset; ++i) {
                const std::optional<qsizetype> p = m_index.positionOf(direct.at(i).id());
                if (!p || !m_snapshot.tasks.at(*p).isCompleted())
                    continue;
                change([&](Snapshot& s) { s.tasks[*p].setCompletedAt(std::nullopt); });
                change([&](Snapshot& s) { s.tasks[*p].setCompletedByOrlo(std::nullopt); });
                change([&](Snapshot& s) { s.tasks[*p].setStatus(TaskStatus::open); });
                m_index.refresh(m_snapshot.tasks.at(*p), m_calendar);
            }
        }
    }
    m_index.refresh(m_snapshot.tasks.at(pos), m_calendar);

    QList<CompletionChange> changes;
    for (qsizetype i = 0; i < subtree.size(); ++i) {
        const TaskItem& after = m_snapshot.tasks.at(subtree.at(i));
        if (completionDiffers(before.at(i), after))
            changes.append(CompletionChange{before.at(i), after});
    }
    m_completionChanges.insert(id, changes);
    scheduleSave();
}

}  // namespace qiro
