#pragma once
// The day planner's share of the application's state: the calendar
// integration, the To place list's mode and drop, the day grid's drag state
// and the conversation's block command. QML reads it as `AppModel.dayPlanner`;
// in C++ the day page's models and the day grid reach it through the page's
// views, the assistant's tools through the model.
//
// The application model makes it on first use (the calendar folder is read
// from QSettings, "calendar/folder", then) and keeps it for the life of the
// process. Main thread only.

#include "Qiro/Calendar/CalendarIntegration.h"
#include "Qiro/Page/TodayPlan.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class PageViews;
class Preferences;
class TalkState;
struct DayBlockReply;

class DayPlanner final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    Q_PROPERTY(qiro::CalendarIntegration* calendar READ calendar CONSTANT)
    Q_PROPERTY(bool planShowsUndated READ planShowsUndated WRITE setPlanShowsUndated NOTIFY planShowsUndatedChanged)
    // "day-block:<UUID>" of the task block the day grid is dragging, else "".
    Q_PROPERTY(QString draggedDayBlock READ draggedDayBlockText NOTIFY draggedDayBlockChanged)

public:
    // A block command's reply lands in the conversation and is remembered.
    DayPlanner(PageViews& views, TalkState& talk, Preferences& preferences, QObject* parent);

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
    PageViews& m_views;
    TalkState& m_talk;
    Preferences& m_preferences;
    CalendarIntegration* m_calendar = nullptr;
    bool m_planShowsUndated = false;
    std::optional<DayBlock> m_draggedDayBlock;
};

}  // namespace qiro
