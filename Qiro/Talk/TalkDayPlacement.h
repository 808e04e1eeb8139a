#pragma once
// The assistant's day schedule written to the day plan: the open tasks that
// belong on a day placed around its blocks and the calendar's events, all or
// nothing. The plan itself is TalkDaySchedule's; this loads the day's
// calendar entries, writes the plan's blocks and words the outcome.
//
// Main thread only.

#include "QiroCore/Assistant/TalkDaySchedule.h"

namespace qiro {

struct TalkReadReach;
class CalendarIntegration;
class Store;
class TalkHandoffRoute;

namespace TalkDayPlacement {

struct Placement {
    QList<QUuid> placed;
    QList<QUuid> considered;
    QString message;
};

// Plans the day; with `apply`, writes the blocks. Throws TalkToolFailure
// ("The day changed. Please ask me to plan it again.") when the store refuses
// the blocks; nothing is written then. `reading` resolves the day's tasks;
// the blocks go to `store`.
Placement placeDayTasks(Store& store, const TalkReadReach& reading, const TalkHandoffRoute& handoffs,
                        CalendarIntegration& calendar, const TalkDaySchedule::Request& request, bool apply);

}  // namespace TalkDayPlacement

}  // namespace qiro
