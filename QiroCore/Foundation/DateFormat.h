#pragma once
// Dates as words in the collation locale (text::collationLocale), written in the
// zone of the calendar the date belongs to, never the process's zone.

#include "QiroCore/Foundation/CivilCalendar.h"

#include <QString>

namespace qiro {

// `skeleton` is an ICU pattern skeleton ("yMMMd" -> "Mar 5, 2026" in en_US,
// "EEEEMMMdy" -> "Wednesday, Mar 5, 2026"); `fallbackPattern` is used when the
// locale has no best pattern for it. Falls back to the ISO day when ICU fails.
QString formatDate(Instant t, const CivilCalendar& calendar, const char16_t* skeleton, const char16_t* fallbackPattern);

}  // namespace qiro
