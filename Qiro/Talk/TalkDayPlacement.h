#pragma once
// The assistant's day schedule written to the day plan: the open tasks that
// belong on a day placed around its blocks and the calendar's events, all or
// nothing. The plan itself is TalkDaySchedule's; this loads the day's
// calendar entries, writes the plan's blocks and words the outcome.
//
// Main thread only.

#include "QiroCore/Assistant/TalkDaySchedule.h"

namespace qiro {

struct TalkReach;
class CalendarIntegration;
class TalkHandoffRoute;

namespace TalkDayPlacement {

struct Placement {
    QList<QUuid> placed;
    QList<QUuid> considered;
    QString message;
};

// Plans the day; with `apply`, writes the blocks. Throws TalkToolFailure
// ("The day changed. Please ask me to plan it again.") when the store refuses
// the blocks; nothing is written then.
Placement placeDayTasks(const TalkReach& reach, const TalkHandoffRoute& handoffs, CalendarIntegration& calendar,
                        const TalkDaySchedule::Request& request, bool apply);

}  // namespace TalkDayPlacement

}  // namespace qiro
