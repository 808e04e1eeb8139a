#pragma once
// The day page of any page in the calendar layout: which day it shows (the
// chosen day, else today; tomorrow on Upcoming), moving between days, the
// width rule of the To place list, the minute tick, and on the Today page the
// calendar's status line and events, reloaded when the shown day changes and
// when the application becomes active. It feeds the day grid and the To place
// list with the plan of the shown day.
//
// Main thread only.

#include "Qiro/Page/ManyTasksChange.h"
#include "Qiro/Page/PageProjection.h"
#include "Qiro/DayPlanner/ToPlaceListModel.h"
#include "Qiro/PageViews/PageChangeWatch.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class PageViews;

class DayGridView;

class DayPageModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    QML_ELEMENT
    Q_MOC_INCLUDE("Qiro/DayPlanner/DayGridView.h")
    Q_PROPERTY(qiro::PageViews* views READ views WRITE setViews NOTIFY viewsChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // While its page is kept but not shown, it does not rebuild; it catches up on waking.
    Q_PROPERTY(bool resting READ resting WRITE setResting NOTIFY restingChanged)
    Q_PROPERTY(QDateTime day READ dayDate NOTIFY dayChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dayChanged)
    Q_PROPERTY(QString kind READ kindName NOTIFY viewsChanged)
    Q_PROPERTY(QString calendarLine READ calendarLine NOTIFY calendarChanged)
    Q_PROPERTY(double planWidth READ planWidth NOTIFY planWidthChanged)
    Q_PROPERTY(qiro::ToPlaceListModel* toPlace READ toPlace CONSTANT)
    // Told only when the tasks change: the section's rows are made again then.
    Q_PROPERTY(QStringList waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(int tick READ tick NOTIFY tickChanged)

public:
    static constexpr double thresholdWidth = 733;

    explicit DayPageModel(QObject* parent = nullptr);

    PageViews* views() const;
    void setViews(PageViews* views);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool resting() const { return m_follower.resting(); }
    void setResting(bool resting);

    // The shown day: the chosen one, else the start of today (+1 day on Upcoming).
    Instant day() const;
    QDateTime dayDate() const { return day().toDateTime(); }
    QString dateText() const;
    QString kindName() const;
    bool isTodayPage() const;
    QString calendarLine() const;
    double planWidth() const { return m_pageWidth >= thresholdWidth ? 381 : 281; }
    ToPlaceListModel* toPlace() { return &m_toPlace; }
    QStringList waiting() const { return m_waiting; }
    int tick() const { return m_tick; }
    const TodayPlan& plan() const { return m_plan; }
    QList<DayEvent> events() const;

    Q_INVOKABLE void shift(int days);
    Q_INVOKABLE void goToToday();
    Q_INVOKABLE void pickDay(const QDateTime& date);
    Q_INVOKABLE void noteWidth(double width);
    void tickMinute();
    // The canvas: hands the grid the model, the day, the blocks and the events.
    Q_INVOKABLE void updateGrid(qiro::DayGridView* grid);
    // The To place list's drop.
    Q_INVOKABLE bool dropOnList(const QString& text);
    // Recomputes the plan, the list and the waiting tasks now.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void viewsChanged();
    void activeChanged();
    void restingChanged();
    void dayChanged();
    void calendarChanged();
    void planWidthChanged();
    void planChanged();
    void waitingChanged();
    void tickChanged();

private:
    void setSelectedDay(std::optional<Instant> day);
    void followDestination();
    // Whether the page is shown in another layout now (the day page goes).
    bool leaving() const;
    void reloadCalendar();
    void shownDayMaybeChanged();

    // What the plan and the rows were last made from.
    struct Shown {
        std::shared_ptr<PageProjection> projection;
        Instant day;
        bool today = false;
        bool undated = false;
        quint64 calendar = 0;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    QPointer<PageViews> m_views;
    PageChangeFollower m_follower;
    std::optional<Shown> m_shown;
    // The store's task count when the plan was last made; the revision the
    // steps are taken for, and how many of them are done.
    ManyTasksChange m_sincePlan;
    quint64 m_stepMadeFor = 0;
    int m_stepsDone = 0;
    QTimer m_nextStep;
    quint64 m_calendarRevision = 0;
    QList<QMetaObject::Connection> m_connections;
    bool m_active = false;
    std::optional<Instant> m_selectedDay;
    std::optional<Destination> m_destination;
    double m_pageWidth = 1031;
    int m_tick = 0;
    Instant m_lastDay;
    TodayPlan m_plan;
    QStringList m_waiting;
    ToPlaceListModel m_toPlace;
};

}  // namespace qiro
