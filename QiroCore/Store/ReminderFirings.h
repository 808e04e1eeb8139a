#pragma once
// Every reminder firing of a document after a moment, soonest first, kept up
// to date by the change: the firings of the tasks a change touched are worked
// out again and merged in, the rest stay. The touched tasks are those
// TaskListChange finds between the tasks seen last and the document's. A
// later moment drops the firings up to it. A change of
// the projects, the stored reminders or the reminder settings, an earlier
// moment, or a change that removed tasks is worked out from scratch: with
// the store's index, from the tasks that can still fire alone (those with
// stored reminders, and the open ones due from the moment's day on).
//
// The result is always what Store::scheduledReminders gives for the same
// document and moment, in the same order.
//
// A plain value; one thread at a time.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/ReminderSchedule.h"
#include "QiroCore/Store/Snapshot.h"

#include <QList>

#include <vector>

namespace qiro {

class Store;
struct StoreIndex;

class ReminderFirings {
public:
    // Brings the firings up to `document` (those strictly after `after`).
    // Returns false when they were worked out from scratch.
    bool update(const Snapshot& document, Instant after);
    // The same for the store's document, its index narrowing a pass from scratch.
    bool update(const Store& store, Instant after);
    // The first `limit` firings, soonest first.
    QList<ScheduledReminder> first(qsizetype limit) const;
    qsizetype size() const { return qsizetype(m_firings.size()); }

private:
    struct Firing {
        ScheduledReminder firing;
        qsizetype position;  // of its task in the document: ties go in task order
        qsizetype order;     // among its task's firings
    };
    bool update(const Snapshot& document, const StoreIndex* index, Instant after);
    void rebuild(const Snapshot& document, const StoreIndex* index, Instant after);
    // Brings the firings up to `tasks` when every task that differs from the
    // one seen at its place rings at the same moments; false, changing
    // nothing, otherwise.
    bool rewrittenInPlace(const QList<TaskItem>& tasks);
    void add(const QList<ScheduledReminder>& firings, const QList<qsizetype>& positions);

    bool m_valid = false;
    Instant m_after;
    QList<TaskItem> m_tasks;  // the tasks last seen
    QList<Project> m_projects;
    QList<Reminder> m_reminders;
    ReminderSettings m_settings;
    std::vector<Firing> m_firings;  // by date, then position, then order
};

}  // namespace qiro
