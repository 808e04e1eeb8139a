#pragma once
// The projection of the store onto one page: the tasks of the page's scope
// (`source`, retained tasks appended), the tasks the page shows in page order
// (`visible`), the key and the inputs it was built from, and what views derive
// from them: id sets, counts, the tally, completed tasks and visible tasks by
// day, and the caches of day plans and board columns.
//
// A projection never changes after it is built: any change that matters gives
// a new PageKey and so a new projection. Each derived member is computed once,
// on its first read, from the projection's own fields and `build` (never from
// the application model), so everything a projection shows agrees with the
// moment it was built. Only `displaySet`'s ancestor walk reads the live store.
//
// Main thread only (the lazy members are filled by their first reader). The
// application model hands projections out as shared pointers; a view may keep
// one after the model moved on.

#include "Qiro/Page/BoardColumnTasks.h"
#include "Qiro/Page/PageKey.h"
#include "Qiro/Page/TodayPlan.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/PageGrouping.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class Store;

class PageProjection final {
public:
    // The inputs a projection was built from; every derived member reads these.
    struct Build {
        QSet<QUuid> pending;    // the key's pending completions
        QSet<QUuid> retained;   // the key's retained tasks
        PageViewOptions options;  // the key's effective options
        QSet<QUuid> agentIDs;   // tasks the assistant holds
        QSet<QUuid> ownerIDs;   // tasks whose hand-off came back to the owner
        QSet<QUuid> dots;       // tasks that need the owner
        QSet<QUuid> asleep;     // tasks that count as waiting
        const Store* store = nullptr;  // the live store (outlives every projection the model keeps)
        Instant now;            // the clock time the key's minute came from
        CivilCalendar calendar; // the display calendar at build time
    };

    PageProjection(PageKey key, QList<TaskItem> source, QList<TaskItem> visible, Build build);
    PageProjection(const PageProjection&) = delete;
    PageProjection& operator=(const PageProjection&) = delete;

    const QList<TaskItem>& source() const { return m_source; }
    const QList<TaskItem>& visible() const { return m_visible; }
    const PageKey& key() const { return m_key; }
    const Build& build() const { return m_build; }

    // MARK: Rows and counts, each computed on first read

    // The ids of `visible`.
    const QSet<QUuid>& matches() const;
    // `matches` plus every ancestor of a visible subtask.
    const QSet<QUuid>& display() const;
    // The tasks of `visible` that have a parent, in `visible` order.
    const QList<TaskItem>& subtasks() const;
    // The header's count line ("3 of 12 tasks", "1 task", "" for none).
    const QString& countText() const;
    // `source` under relaxed options: the base of the counts and the tally.
    const QList<TaskItem>& scope() const;
    int agentCount() const;
    int needsYouCount() const;
    int waitingCount() const;
    bool hasAgents() const;
    const PageTally& tally() const;
    // The completed tasks of `source`, in `source` order.
    const QList<TaskItem>& completed() const;
    // Completed tasks with a due date, by the start of their due day.
    const QMap<Instant, QList<TaskItem>>& completedByDay() const;
    // Ids of visible tasks with a due date, by the start of their due day.
    const QMap<Instant, QSet<QUuid>>& matchesByDay() const;
    // The same for dues in [from, to) alone: a few days of a long page, without the whole map.
    QMap<Instant, QList<TaskItem>> completedByDayIn(Instant from, Instant to) const;
    QMap<Instant, QSet<QUuid>> matchesByDayIn(Instant from, Instant to) const;

    // `ids` plus the ancestors of the visible subtasks among them; each
    // ancestor chain is walked once, and a missing parent ends its walk.
    QSet<QUuid> displaySet(const QSet<QUuid>& ids) const;
    // The parent of each task of `subtasks`, by its id.
    const QHash<QUuid, QUuid>& subtaskParents() const;
    // The ids among `few` that `display` holds, without making `display`
    // when it is not made yet (a day's few blocks on a page of thousands).
    QSet<QUuid> displayedAmong(const QSet<QUuid>& few) const;
    // Who holds the task on this page.
    Holder holder(const TaskItem& task) const;
    // Tasks of `scope` that the mark (needsYou or waiting) keeps under the page's who.
    int markCount(PageViewOptions::Mark mark) const;
    // "3 of 12 tasks" with filters, "7 tasks" without; "" when nothing is shown
    // and there is nothing a filter hides.
    static QString countWords(qsizetype shown, qsizetype total, bool filtered);

    // Takes over what `earlier` (a projection of the same page, built
    // before) worked out already from what this one has alike: the same
    // tasks, ids, options, calendar and, where the clock matters, moment.
    // A page built again at the next minute, or after a change that left its
    // tasks as they were, then works out nothing twice. Call it before any
    // reader; `earlier` is left as it is.
    void takeOver(const PageProjection& earlier);

    // MARK: Caches filled by their readers (AppModel::todayPlan, dayPlan, boardColumn)

    // Today's plans by the start of the asked day.
    QMap<Instant, TodayPlan>& todayPlans() { return m_todayPlans; }
    // Plans of other pages by the start of the day.
    QMap<Instant, TodayPlan>& calendarPlans() { return m_calendarPlans; }
    // Board columns by section id.
    QHash<QUuid, BoardColumnTasks>& board() { return m_board; }

private:
    const PageKey m_key;
    const QList<TaskItem> m_source;
    const QList<TaskItem> m_visible;
    const Build m_build;

    QMap<Instant, TodayPlan> m_todayPlans;
    QMap<Instant, TodayPlan> m_calendarPlans;
    QHash<QUuid, BoardColumnTasks> m_board;

    mutable std::optional<QSet<QUuid>> m_matches;
    mutable std::optional<QSet<QUuid>> m_display;
    mutable std::optional<QList<TaskItem>> m_subtasks;
    mutable std::optional<QHash<QUuid, QUuid>> m_subtaskParents;
    mutable std::optional<QString> m_countText;
    mutable std::optional<QList<TaskItem>> m_scope;
    mutable std::optional<int> m_agentCount;
    mutable std::optional<int> m_needsYouCount;
    mutable std::optional<int> m_waitingCount;
    mutable std::optional<bool> m_hasAgents;
    mutable std::optional<PageTally> m_tally;
    mutable std::optional<QList<TaskItem>> m_completed;
    mutable std::optional<QMap<Instant, QList<TaskItem>>> m_completedByDay;
    mutable std::optional<QMap<Instant, QSet<QUuid>>> m_matchesByDay;
};

}  // namespace qiro
