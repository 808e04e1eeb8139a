#pragma once
// The day plan's overdue and due-today lists (Store::todayPlanTasks), kept
// from one reading to the next. While the document, the day and every timed
// due's side of the clock stay as they were, the lists are handed back as
// they are: the day page, the badge and the sidebar count ask after every
// change of theirs. After a change of a few tasks only those tasks are read
// again and merged into the kept order; a change of many tasks, another day,
// time zone or set of archived projects, or a timed due the clock passed,
// reads every dated task again.
//
// The lists are always what a pass over every task gives.
//
// Main thread only; owned by the store.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/StoreKeys.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace qiro {

struct StoreIndex;

struct TodayPlanTasks {
    QList<TaskItem> overdue;   // by DueKey
    QList<TaskItem> dueToday;  // by TodayKey
};

class TodayPlanLists {
public:
    // The lists over `tasks` (`index` its index, `revision` the store's) at
    // `now` on the day starting `today` in `zone`. False in `patched` when
    // every dated task was read.
    const TodayPlanTasks& lists(const QList<TaskItem>& tasks, const StoreIndex& index, quint64 revision, Instant now,
                                Instant today, const QString& zone, bool* patched = nullptr);

private:
    struct Entry {
        qsizetype pos;
        DueKey due;
        double dayOrder;
    };
    struct Seen {
        quint64 revision = 0;
        double today = 0;
        QString zone;
        QSet<QUuid> archived;
        double after = 0;   // the latest timed due of today before the clock then (-inf: none)
        double until = 0;   // the first one at or after it (+inf: none)
        bool unordered = false;  // a NaN key somewhere: merging cannot follow the sort
        QList<TaskItem> tasks;   // the task list read
        std::vector<Entry> overdue;
        std::vector<Entry> dueToday;
        TodayPlanTasks plan;
    };
    void readAll(const QList<TaskItem>& tasks, const StoreIndex& index, double now, double today);
    // Files the dated open task at `pos` (due on the day starting `day`) into
    // `overdue` or `dueToday`, narrowing the stretch of clock times the lists
    // hold for (`after`, `until`) by its timed due.
    static void classify(const QList<TaskItem>& tasks, qsizetype pos, double day, double now, double today, Seen& seen,
                         std::vector<Entry>& overdue, std::vector<Entry>& dueToday);
    static void fillPlan(const QList<TaskItem>& tasks, Seen& seen);

    std::optional<Seen> m_seen;
};

}  // namespace qiro
