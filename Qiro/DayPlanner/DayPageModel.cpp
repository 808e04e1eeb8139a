#include "Qiro/DayPlanner/DayPageModel.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"

#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Store.h"

#include <QGuiApplication>

namespace qiro {

using Kind = Destination::Kind;

DayPageModel::DayPageModel(QObject* parent) : QObject(parent) {
    // The Today page reads the calendar again when the owner comes back.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_active)
            reloadCalendar();
    });
    // A timer, not a posted call: the window draws (its own timer due
    // first) before the next step of a large change.
    m_nextStep.setSingleShot(true);
    m_nextStep.setInterval(0);
    connect(&m_nextStep, &QTimer::timeout, this, [this] {
        m_follower.keep();
        m_follower.flush();
    });
}

PageViews* DayPageModel::views() const { return m_views; }

void DayPageModel::setViews(PageViews* views) {
    if (m_views == views)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_views)
        if (CurrentPageTasks& page = m_views->pageTasks(); page.toPlace() == &m_toPlace)
            page.setToPlace(nullptr);
    m_views = views;
    m_shown.reset();
    m_follower.follow(views, this, [this] { refresh(); });
    if (views) {
        // The keys walk the page in this list's order.
        views->pageTasks().setToPlace(&m_toPlace);
        m_destination = views->page().destination();
        // Hidden, the page follows where it shows only when it shows again.
        m_connections << connect(&views->page(), &Page::destinationChanged, this, [this] {
            if (!resting())
                followDestination();
        });
        // A completion's hold starts and ends in the middle of other work:
        // the plan follows on the next turn, with the rest of that turn's changes.
        m_connections << connect(&views->completion(), &Completion::pendingCompletionsChanged, this,
                                 [this] { m_follower.schedule(); });
        // The application's minute (its clock, not a timer of the page's
        // own): a page left open over midnight moves to the new day.
        m_connections << connect(&views->projector(), &PageProjector::clockMinuteChanged, this, [this] {
            if (m_active)
                tickMinute();
        });
        DayPlanner& planner = views->dayPlanner();
        m_connections << connect(&planner, &DayPlanner::planShowsUndatedChanged, this, [this] { refresh(); });
        CalendarIntegration* calendar = planner.calendar();
        for (auto signal : {&CalendarIntegration::messageChanged, &CalendarIntegration::entriesChanged,
                            &CalendarIntegration::eventsChanged})
            m_connections << connect(calendar, signal, this, [this] {
                ++m_calendarRevision;
                Q_EMIT calendarChanged();
                refresh();
            });
        m_lastDay = day();
    }
    Q_EMIT viewsChanged();
    Q_EMIT dayChanged();
    // The calendar line read "" while there were no views.
    Q_EMIT calendarChanged();
    refresh();
}

void DayPageModel::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    // Back on screen after midnight: the new day at once.
    if (active)
        shownDayMaybeChanged();
}

void DayPageModel::setResting(bool resting) {
    if (!m_follower.setResting(resting))
        return;
    Q_EMIT restingChanged();
    // Waking, it catches up at once: its lists take their rows back on the next turn.
    if (!resting) {
        followDestination();
        m_follower.flush();
    }
}

bool DayPageModel::leaving() const {
    return m_views && m_views->page().pageLayout() != ProjectLayout::calendar;
}

void DayPageModel::followDestination() {
    // A page shown in another layout hides the day page on the next turn:
    // it follows when it shows again.
    if (leaving())
        return;
    // Every page starts on its own default day.
    if (m_views && m_destination != m_views->page().destination()) {
        m_destination = m_views->page().destination();
        m_selectedDay.reset();
        Q_EMIT viewsChanged();
        shownDayMaybeChanged();
    }
}

Instant DayPageModel::day() const {
    if (m_selectedDay)
        return *m_selectedDay;
    if (!m_views)
        return Instant{};
    const Store& store = m_views->store();
    const CivilCalendar& cal = store.calendar();
    const Instant today = cal.startOfDay(store.now());
    return m_views->page().destination().kind() == Kind::upcoming ? cal.addingDays(today, 1) : today;
}

QString DayPageModel::dateText() const {
    if (!m_views)
        return {};
    return formatDate(day(), m_views->store().calendar(), u"EEEMMMd", u"EEE, MMM d");
}

QString DayPageModel::kindName() const {
    if (!m_views)
        return {};
    switch (m_views->page().destination().kind()) {
    case Kind::today: return QStringLiteral("today");
    case Kind::upcoming: return QStringLiteral("upcoming");
    case Kind::project: return QStringLiteral("project");
    default: return QStringLiteral("other");
    }
}

bool DayPageModel::isTodayPage() const {
    return m_views && m_views->page().destination().kind() == Kind::today;
}

QString DayPageModel::calendarLine() const {
    return m_views ? m_views->dayPlanner().calendar()->message() : QString();
}

QList<DayEvent> DayPageModel::events() const {
    return isTodayPage() ? m_views->dayPlanner().calendar()->events() : QList<DayEvent>{};
}

void DayPageModel::setSelectedDay(std::optional<Instant> day) {
    m_selectedDay = day;
    shownDayMaybeChanged();
}

void DayPageModel::shownDayMaybeChanged() {
    const Instant now = day();
    if (now != m_lastDay) {
        m_lastDay = now;
        Q_EMIT dayChanged();
        // A changed day (not the first show) loads the calendar's day.
        reloadCalendar();
    }
    refresh();
}

void DayPageModel::shift(int days) {
    if (!m_views)
        return;
    setSelectedDay(m_views->store().calendar().addingDays(day(), days));
}

void DayPageModel::goToToday() {
    if (!m_views)
        return;
    const Store& store = m_views->store();
    setSelectedDay(store.calendar().startOfDay(store.now()));
}

void DayPageModel::pickDay(const QDateTime& date) {
    if (!m_views || !date.isValid())
        return;
    const Instant picked = m_views->store().calendar().startOfDay(Instant::fromDateTime(date));
    // The date button echoes the shown day back: that chooses nothing.
    if (picked == day())
        return;
    setSelectedDay(picked);
}

void DayPageModel::noteWidth(double width) {
    const bool wide = m_pageWidth >= thresholdWidth;
    if (wide == (width >= thresholdWidth))
        return;
    m_pageWidth = width;
    Q_EMIT planWidthChanged();
}

void DayPageModel::tickMinute() {
    ++m_tick;
    Q_EMIT tickChanged();
    shownDayMaybeChanged();
}

void DayPageModel::reloadCalendar() {
    if (isTodayPage())
        m_views->dayPlanner().calendar()->reload(day());
}

void DayPageModel::refresh() {
    if (!m_views)
        return;
    if (m_follower.resting()) {
        // Made on waking.
        m_follower.schedule();
        return;
    }
    if (leaving()) {
        m_follower.keep();  // made when it shows again
        return;
    }
    if (m_destination != m_views->page().destination()) {
        followDestination();  // refreshes for the page it shows now
        return;
    }
    // A change of many tasks at once (an import) is taken in steps, a turn
    // each, so the window draws between them: after the other views, the
    // page's projection, Today's lists, the day's plan, then the rows from
    // what those made. The plan from before the change shows meanwhile.
    Store& store = m_views->store();
    const qsizetype stored = store.snapshot().tasks.size();
    if (m_shown && m_sincePlan.since(stored)) {
        if (m_stepMadeFor != store.revision()) {
            m_stepMadeFor = store.revision();
            m_stepsDone = 0;
        }
        const int step = m_stepsDone++;
        if (step == 0) {
            // The other views catch up first.
            m_nextStep.start();
            return;
        }
        if (step == 1) {
            m_views->projector().currentProjection();
            m_nextStep.start();
            return;
        }
        if (step == 2 && isTodayPage()) {
            store.todayPlanTasks();
            m_nextStep.start();
            return;
        }
        if (step <= 3) {
            m_stepsDone = 4;
            m_views->projector().dayPlan(day());
            m_nextStep.start();
            return;
        }
    }
    const Instant shown = day();
    // The same projection, day and calendar give the same plan and rows: the
    // page's own calls on showing and the follower's turn after them cost
    // nothing then.
    const std::shared_ptr<PageProjection> projection = m_views->projector().currentProjection();
    const Shown now{projection, shown, isTodayPage(), m_views->dayPlanner().planShowsUndated(), m_calendarRevision};
    if (m_shown && *m_shown == now)
        return;
    m_shown = now;
    m_sincePlan.note(stored);
    m_plan = m_views->projector().dayPlan(shown);
    QStringList waiting;
    for (const TaskItem& task : m_plan.waiting)
        waiting << idText(task.id());
    if (waiting != m_waiting) {
        m_waiting = waiting;
        Q_EMIT waitingChanged();
    }
    m_toPlace.rebuild(*m_views, m_plan, shown, isTodayPage(),
                      isTodayPage() ? m_views->dayPlanner().calendar()->entries() : QList<CalendarEntry>{});
    Q_EMIT planChanged();
}

void DayPageModel::updateGrid(DayGridView* grid) {
    if (grid && m_views)
        grid->update(m_views, day(), m_plan.blocks, events());
}

bool DayPageModel::dropOnList(const QString& text) {
    return m_views && m_views->dayPlanner().returnBlockToPlan(text, day());
}

}  // namespace qiro
