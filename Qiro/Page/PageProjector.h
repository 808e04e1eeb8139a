#pragma once
// The page's projection: the projection of the current page, kept while its
// key (store revision, page, effective options, sorting, pending and retained
// ids, hand-off counter, Upcoming layout, clock minute) is unchanged, and six
// recent ones for quick returns to other pages of the same moment (a page
// built again, at that moment or a later one, takes over what its last
// projection worked out from the same tasks, see PageProjection::takeOver); the
// readers that fill its caches (day plans, board columns) or pass any task
// list through the page's rules; the display calendar; and the clock minute
// the key and the rows follow.
//
// Used by the list, board, roadmap, day page and filters panel models, the
// page header, Talk's tools, the page (handed it once made), the capture
// palette, the activity log and the board's cards, which all read the current
// projection or the display calendar; the shell's minute tick calls
// noteClockMinute. It reads the hand-off sets through HandoffInputs; the
// pending completions and the hand-off counter, made after it, are handed
// over once they exist (setCompletions, setAgentRevision).
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store, the page and the display settings outlive it.

#include "Qiro/Base/Destination.h"
#include "Qiro/Page/KeptRulePass.h"
#include "Qiro/Page/KeptScope.h"
#include "Qiro/Page/PageProjection.h"
#include "Qiro/Roles/DisplayCalendar.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Rules/PageSelection.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class AgentRevision;
class DisplayChoices;
class HandoffInputs;
class HeldCompletions;
class Page;
class Store;

class PageProjector final : public QObject, public DisplayCalendar {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    // `handoffs` gives the hand-off sets the projection reads.
    PageProjector(Store& store, Page& page, const DisplayChoices& display, const HandoffInputs& handoffs,
                  QObject* parent);

    // Completions still in their hold: they stay listed and count as open.
    // Handed over once; until then none is pending.
    void setCompletions(const HeldCompletions& completions) { m_completions = &completions; }
    // The counter raised after each change of hand-off state; part of the key.
    // Handed over once; until then it reads 0.
    void setAgentRevision(const AgentRevision& revision) { m_agentRevision = &revision; }

    // The projection of the current page: the one last returned while its key
    // is unchanged, else one of the six recent projections with an equal key,
    // else a new one.
    std::shared_ptr<PageProjection> currentProjection();
    // Whether that projection is made already: reading it then builds nothing.
    bool currentProjectionMade() const;
    // The last projection returned, and the recent ones (oldest first, at most six).
    const std::shared_ptr<PageProjection>& projectionCache() const { return m_projectionCache; }
    const QList<std::shared_ptr<PageProjection>>& recentProjections() const { return m_recentProjections; }
    // The current page's rule pass over any task list: the tasks it would show, in its order.
    QList<TaskItem> shownTasks(const QList<TaskItem>& tasks);
    // The Today page's plan of a day (cached per day in the projection).
    TodayPlan todayPlan(Instant day);
    // The day plan of the current page for a day.
    TodayPlan dayPlan(Instant day);
    // The column of a section on the current page; the first request fills the whole board.
    BoardColumnTasks boardColumn(const ProjectSection& section);
    // Whether the page shown would list the task, its filters aside (the
    // projection's scope and completion rule, read for this one task).
    bool currentPageShows(const TaskItem& task);
    // The display calendar: the store's time zone, and weeks starting on
    // `firstDayOfWeek` when that is set.
    const CivilCalendar& calendar() const override;
    // Forgets the calendar and every kept projection (the calendar changed).
    // The root calls it when the display's weeks start on another day.
    void dropProjections();

    // The store's clock may have entered another minute (the page key's
    // minute): `clockMinuteChanged` when it has. The shell's minute tick calls it.
    void noteClockMinute();

Q_SIGNALS:
    void clockMinuteChanged();

private:
    // What part of the store a page covers before its options.
    struct PageScope {
        std::optional<QUuid> project;                    // a project's every task
        PageTaskScope scope = PageTaskScope::all();      // else these
        bool empty = false;                              // pages that list their own rows
    };
    PageScope pageScopeOf(const Destination& page, bool roadmap, Instant now, const QSet<QUuid>& dots) const;
    std::shared_ptr<PageProjection> buildProjection(const PageKey& key, Instant now);
    PageKey currentPageKey(Instant now) const;
    // The ids `shownTasks` passes along with the page's options.
    PageViewRules::TaskIDs shownTaskIDs(const PageViewOptions& options);
    QSet<QUuid> pendingCompletions() const;
    // Keeps a projection of another moment as its page's last, to take over from.
    void keepToTakeOver(const std::shared_ptr<PageProjection>& projection);

    Store& m_store;
    Page& m_page;
    const DisplayChoices& m_display;
    const HandoffInputs& m_handoffInputs;
    const HeldCompletions* m_completions = nullptr;
    const AgentRevision* m_agentRevision = nullptr;
    std::shared_ptr<PageProjection> m_projectionCache;
    QList<std::shared_ptr<PageProjection>> m_recentProjections;
    // The last projection of each of the latest pages (at most six) that
    // another moment retired: never handed out, only taken over from when
    // the page is shown again.
    QList<std::shared_ptr<PageProjection>> m_takeOverFrom;
    mutable std::optional<CivilCalendar> m_calendar;
    // Today's and Upcoming's scopes, kept from change to change.
    KeptScope m_todayScope;
    KeptScope m_upcomingScope;
    // Their rule passes, and those over Today's plan's lists, kept from change to change.
    KeptRulePass m_todayVisible;
    KeptRulePass m_upcomingVisible;
    KeptRulePass m_overduePass;
    KeptRulePass m_duePass;
    std::optional<std::int64_t> m_clockMinute;  // the minute last announced
};

}  // namespace qiro
