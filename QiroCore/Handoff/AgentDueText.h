#pragma once
// A due as the hand-off server reads it: a timed due is its UTC instant
// ("2025-03-14T18:00:00Z", no fractions); a day without a time is the owner's
// calendar day ("2025-03-14"), not the UTC date, which is a day early east of UTC.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Model/Due.h"

#include <QString>

namespace qiro {

QString agentDueString(const Due& due, const CivilCalendar& calendar);

}  // namespace qiro
