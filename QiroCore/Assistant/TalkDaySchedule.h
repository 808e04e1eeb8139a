#pragma once
// The assistant's day schedule: the request test that recognises "plan my day"
// in the owner's words, and the plan that picks the open tasks belonging on a
// day, orders them, collects the day's busy time (blocks and calendar events)
// and lays them out with `DaySchedule::place` on the 08:00-18:00 grid.
//
// The pure half lives here: the plan and its sentence. Writing it is one call of
// `Store::placeBlocks(plan.blocks, plan.calendarSpans)` by the application; when
// that refuses, the sentence is `dayChangedText()`.
//
// `plan` reads the store on the main thread; the rest is pure.

#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/CalendarEntry.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro::TalkDaySchedule {

// The whole message, lower-cased and trimmed of white space and punctuation,
// is a request to plan the day ("plan my day", "please place all of my tasks for
// today on the day planner!", "schedule them and agent-held tasks").
bool isDayScheduleRequest(const QString& text);

// The sort key of a due: a timed due its moment, an untimed one the start of the
// day after (after that day's timed tasks), no due the distant future.
Instant dueSortKey(const TaskItem& task, const CivilCalendar& calendar);
// Where a candidate stands in the day's order: higher priority first, then the
// earlier due key, the smaller dayOrder, the earlier position in the store's task
// list. Made once per task, so sorting does no calendar arithmetic.
struct DayTaskRank {
    int priority = 0;
    Instant due;
    double dayOrder = 0;
    qsizetype position = 0;
    friend bool operator<(const DayTaskRank& a, const DayTaskRank& b) {
        if (a.priority != b.priority)
            return a.priority < b.priority;
        if (a.due != b.due)
            return a.due < b.due;
        if (a.dayOrder != b.dayOrder)
            return a.dayOrder < b.dayOrder;
        return a.position < b.position;
    }
};
DayTaskRank dayTaskRank(const TaskItem& task, qsizetype position, const CivilCalendar& calendar);
// The minute of `minutes` on the planned day as the locale writes a time.
QString plannerTimeText(std::int64_t minutes, Instant dayStart, const CivilCalendar& calendar);

struct Request {
    bool includeAgentTasks = false;        // the owner asked to include Kiv's tasks
    std::optional<QList<QUuid>> taskIDs;   // exactly these tasks; none: those due by the day
    std::optional<Instant> day;            // none: today
};

struct Plan {
    QList<QUuid> placed;      // the tasks that got a block, in block order
    QList<QUuid> considered;  // every candidate, in placement order
    QString message;
    QList<DayBlock> blocks;          // to write, all or nothing
    QList<DaySpan> calendarSpans;    // the events' busy minutes, for the write's check
};

// The plan and its sentence. `entries`: the calendar's events of the day
// (none when the integration is off). Changes nothing.
Plan plan(const Request& request, const TalkToolContext& context, const QList<CalendarEntry>& entries);

// "The day changed. Please ask me to plan it again."
const QString& dayChangedText();

}  // namespace qiro::TalkDaySchedule
