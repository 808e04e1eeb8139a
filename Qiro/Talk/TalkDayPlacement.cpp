#include "Qiro/Talk/TalkDayPlacement.h"

#include "Qiro/Talk/TalkReadReach.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Calendar/CalendarIntegration.h"
#include "Qiro/Talk/TalkAppContext.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QThread>

namespace qiro::TalkDayPlacement {

Placement placeDayTasks(Store& store, const TalkReadReach& reading, const TalkHandoffRoute& handoffs,
                        CalendarIntegration& calendar, const TalkDaySchedule::Request& request, bool apply) {
    Q_ASSERT(QThread::currentThread() == reading.talk.thread());
    const CivilCalendar& days = store.calendar();
    const Instant dayStart = days.startOfDay(request.day.value_or(store.now()));
    // Read without moving the day the Today page has loaded.
    const QList<CalendarEntry> entries = calendar.entriesOn(dayStart);

    const TalkToolContext context = talkToolContext(reading, handoffs);
    const TalkDaySchedule::Plan plan = TalkDaySchedule::plan(request, context, entries);
    if (apply && !plan.blocks.isEmpty() && !store.placeBlocks(plan.blocks, plan.calendarSpans))
        talkToolFailure(TalkDaySchedule::dayChangedText());
    return Placement{plan.placed, plan.considered, plan.message};
}

}  // namespace qiro::TalkDayPlacement
