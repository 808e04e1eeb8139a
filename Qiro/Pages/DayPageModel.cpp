#include "Qiro/Pages/DayPageModel.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"

#include "Qiro/Lists/ListPageTasks.h"
#include "Qiro/Model/IdText.h"
#include "Qiro/Pages/DayGridView.h"
#include "Qiro/Pages/DayPlanner.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "Qiro/Model/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QGuiApplication>

namespace qiro {

using Kind = Destination::Kind;

DayPageModel::DayPageModel(QObject* parent) : QObject(parent) {
    // The Today page reads the calendar again when the owner comes back.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_active)
            reloadCalendar();
    });
}

AppModel* DayPageModel::model() const { return m_model; }

void DayPageModel::setModel(AppModel* model) {
    if (m_model == model)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_model)
        if (auto* page = dynamic_cast<ListPageTasks*>(m_model->currentPageTasks()); page && page->toPlace() == &m_toPlace)
            page->setToPlace(nullptr);
    m_model = model;
    m_follower.follow(model, this, [this] { refresh(); });
    if (model) {
        // The keys walk the page in this list's order.
        if (auto* page = dynamic_cast<ListPageTasks*>(model->currentPageTasks()))
            page->setToPlace(&m_toPlace);
        m_destination = model->page()->destination();
        m_connections << connect(model->page(), &Page::destinationChanged, this, [this] {
            // Every page starts on its own default day.
            if (m_model && m_destination != m_model->page()->destination()) {
                m_destination = m_model->page()->destination();
                m_selectedDay.reset();
                Q_EMIT modelChanged();
                shownDayMaybeChanged();
            }
        });
        m_connections << connect(model->completion(), &Completion::pendingCompletionsChanged, this,
                                 [this] { refresh(); });
        // The application's minute (its clock, not a timer of the page's
        // own): a page left open over midnight moves to the new day.
        m_connections << connect(&model->projector(), &PageProjector::clockMinuteChanged, this, [this] {
            if (m_active)
                tickMinute();
        });
        DayPlanner& planner = DayPlanner::of(*model);
        m_connections << connect(&planner, &DayPlanner::planShowsUndatedChanged, this, [this] { refresh(); });
        CalendarIntegration* calendar = planner.calendar();
        for (auto signal : {&CalendarIntegration::messageChanged, &CalendarIntegration::entriesChanged,
                            &CalendarIntegration::eventsChanged})
            m_connections << connect(calendar, signal, this, [this] {
                Q_EMIT calendarChanged();
                refresh();
            });
        m_lastDay = day();
    }
    Q_EMIT modelChanged();
    Q_EMIT dayChanged();
    // The calendar line read "" while there was no model.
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

Instant DayPageModel::day() const {
    if (m_selectedDay)
        return *m_selectedDay;
    if (!m_model)
        return Instant{};
    const Store& store = m_model->store();
    const CivilCalendar& cal = store.calendar();
    const Instant today = cal.startOfDay(store.now());
    return m_model->page()->destination().kind() == Kind::upcoming ? cal.addingDays(today, 1) : today;
}

QString DayPageModel::dateText() const {
    if (!m_model)
        return {};
    return formatDate(day(), m_model->store().calendar(), u"EEEMMMd", u"EEE, MMM d");
}

QString DayPageModel::kindName() const {
    if (!m_model)
        return {};
    switch (m_model->page()->destination().kind()) {
    case Kind::today: return QStringLiteral("today");
    case Kind::upcoming: return QStringLiteral("upcoming");
    case Kind::project: return QStringLiteral("project");
    default: return QStringLiteral("other");
    }
}

bool DayPageModel::isTodayPage() const {
    return m_model && m_model->page()->destination().kind() == Kind::today;
}

QString DayPageModel::calendarLine() const {
    return m_model ? DayPlanner::of(*m_model).calendar()->message() : QString();
}

QList<DayEvent> DayPageModel::events() const {
    return isTodayPage() ? DayPlanner::of(*m_model).calendar()->events() : QList<DayEvent>{};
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
    if (!m_model)
        return;
    setSelectedDay(m_model->store().calendar().addingDays(day(), days));
}

void DayPageModel::goToToday() {
    if (!m_model)
        return;
    const Store& store = m_model->store();
    setSelectedDay(store.calendar().startOfDay(store.now()));
}

void DayPageModel::pickDay(const QDateTime& date) {
    if (!m_model || !date.isValid())
        return;
    const Instant picked = m_model->store().calendar().startOfDay(Instant::fromDateTime(date));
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
        DayPlanner::of(*m_model).calendar()->reload(day());
}

void DayPageModel::refresh() {
    if (!m_model)
        return;
    const Instant shown = day();
    m_plan = m_model->projector().dayPlan(shown);
    QStringList waiting;
    for (const TaskItem& task : m_plan.waiting)
        waiting << idText(task.id());
    m_waiting = waiting;
    m_toPlace.rebuild(*m_model, m_plan, shown, isTodayPage(),
                      isTodayPage() ? DayPlanner::of(*m_model).calendar()->entries() : QList<CalendarEntry>{});
    Q_EMIT planChanged();
}

void DayPageModel::updateGrid(DayGridView* grid) {
    if (grid && m_model)
        grid->update(m_model, day(), m_plan.blocks, events());
}

bool DayPageModel::dropOnList(const QString& text) {
    return m_model && DayPlanner::of(*m_model).returnBlockToPlan(text, day());
}

void DayPageModel::togglePlanHidden() {
    if (m_model)
        m_model->page()->togglePlanHidden();
}

}  // namespace qiro
