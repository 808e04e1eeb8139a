#pragma once
// The short day text a task row shows for a due: "Today", "Tomorrow",
// "Yesterday", the weekday within the coming week, else "Mar 5" (with the
// year when it is not this year); a due with a time adds the time of day.
// In the calendar's zone. Pure.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/Due.h"

#include <QString>

namespace qiro {

QString rowDueLabel(const Due& due, const CivilCalendar& calendar, Instant now);

}  // namespace qiro
