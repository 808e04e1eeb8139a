#pragma once
// The Today page's scope (the tasks PageViewRules::scopeTasks keeps for a
// Today scope, archived projects left out), kept from one store change to the
// next: after a change of a few tasks only those tasks, and those whose
// attention (on today's plan, needing the owner) changed, are read again; the
// rest keep their verdict. A change of many tasks, another day, calendar or
// set of archived projects reads every task again.
//
// The result is always what a pass over every task gives, in stored order.
//
// Main thread only; owned by the page projector.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace qiro {

struct StoreIndex;

class TodayScope {
public:
    // The scope over `tasks` (the store's list, `index` its index). Returns
    // false in `patched` when every task was read.
    QList<TaskItem> tasks(const QList<TaskItem>& tasks, const StoreIndex& index, const QSet<QUuid>& attention,
                          const QSet<QUuid>& archived, Instant now, const CivilCalendar& calendar,
                          bool* patched = nullptr);
    void clear() { m_seen.reset(); }

private:
    struct Seen {
        QList<TaskItem> tasks;           // the store's tasks read last
        QSet<QUuid> attention;
        QSet<QUuid> archived;
        double today = 0;                // the start of the day it was read on
        QString zone;
        int firstWeekday = 0;
        QList<TaskItem> scope;           // the result
        std::vector<qsizetype> places;   // of each result task in `tasks`
    };
    void readAll(Seen& seen, Instant now, const CivilCalendar& calendar) const;

    std::optional<Seen> m_seen;
};

}  // namespace qiro
