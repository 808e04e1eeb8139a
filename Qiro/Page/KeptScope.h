#pragma once
// The scope of the Today or the Upcoming page (the tasks
// PageViewRules::scopeTasks keeps for it, archived projects left out), kept
// from one store change to the next: after a change of a few tasks only those
// tasks, and on Today those whose attention (on today's plan, needing the
// owner) changed, are read again; the rest keep their verdict (and with
// nothing changed, the last result is handed back as it is). A change of
// many tasks, another scope, day, calendar or set of archived projects reads
// every task again.
//
// The result is always what a pass over every task gives, in stored order.
//
// Main thread only; owned by the page projector.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/PageSelection.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace qiro {

struct StoreIndex;

class KeptScope {
public:
    // The scope (a Today or an Upcoming scope) over `tasks` (the store's
    // list, `index` its index). Returns false in `patched` when every task
    // was read.
    QList<TaskItem> tasks(const QList<TaskItem>& tasks, const StoreIndex& index, const PageTaskScope& scope,
                          const QSet<QUuid>& archived, Instant now, const CivilCalendar& calendar,
                          bool* patched = nullptr);
    void clear() { m_seen.reset(); }

private:
    struct Seen {
        QList<TaskItem> tasks;           // the store's tasks read last
        PageTaskScope scope = PageTaskScope::all();
        int kind = 0;                    // which page's scope
        QSet<QUuid> attention;           // Today's
        QSet<QUuid> archived;
        double today = 0;                // the start of the day it was read on
        QString zone;
        int firstWeekday = 0;
        QList<TaskItem> result;          // the scope
        std::vector<qsizetype> places;   // of each result task in `tasks`
    };
    void readAll(Seen& seen, Instant now, const CivilCalendar& calendar) const;

    std::optional<Seen> m_seen;
};

}  // namespace qiro
