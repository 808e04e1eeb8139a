#pragma once
// The day planner's share of the application's state, one per application
// model (its child, made on first use): the calendar integration, the To
// place list's mode and drop, the day grid's drag state and the
// conversation's block command. QML reads it as the singleton `DayPlanner`
// of the engine's model.
//
// Main thread only.

#include "Qiro/Model/CalendarIntegration.h"
#include "Qiro/Pages/TodayPlan.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class AppModel;
struct DayBlockReply;

class DayPlanner final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qiro::CalendarIntegration* calendar READ calendar CONSTANT)
    Q_PROPERTY(bool planShowsUndated READ planShowsUndated WRITE setPlanShowsUndated NOTIFY planShowsUndatedChanged)
    // "day-block:<UUID>" of the task block the day grid is dragging, else "".
    Q_PROPERTY(QString draggedDayBlock READ draggedDayBlockText NOTIFY draggedDayBlockChanged)

public:
    // The model's planner, made on first use with the calendar read from the
    // .ics folder kept in QSettings ("calendar/folder").
    static DayPlanner& of(AppModel& model);
    static DayPlanner* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    CalendarIntegration* calendar() const { return m_calendar; }
    // The To place list lists undated tasks (true) or overdue and due ones.
    bool planShowsUndated() const { return m_planShowsUndated; }
    void setPlanShowsUndated(bool undated);
    // The task block the day grid is dragging (Qt Quick drags stay in the window).
    const std::optional<DayBlock>& draggedDayBlock() const { return m_draggedDayBlock; }
    void setDraggedDayBlock(const std::optional<DayBlock>& block);
    QString draggedDayBlockText() const;

    // Takes a task block dropped on the To place list off the day, as one
    // "Remove from day" step; false (nothing changes) for a text that names no
    // task block of the day's plan.
    bool returnBlockToPlan(const QString& dropText, Instant day);
    // The To place list's undated tasks of the shown day.
    QList<TaskItem> undatedToPlace(Instant day);
    // The conversation's block command ("block 9am-10:30am for write report
    // task"): false when the words are not the command; otherwise the store,
    // the reply and the conversation show the result and the saves have started.
    bool dayBlockCommand(const QString& words, DayBlockReply* reply = nullptr);

Q_SIGNALS:
    void planShowsUndatedChanged();
    void draggedDayBlockChanged();

private:
    explicit DayPlanner(AppModel& model);

    AppModel& m_model;
    CalendarIntegration* m_calendar = nullptr;
    bool m_planShowsUndated = false;
    std::optional<DayBlock> m_draggedDayBlock;
};

}  // namespace qiro
