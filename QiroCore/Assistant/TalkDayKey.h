#pragma once
// The assistant's day key: "YYYY-MM-DD" of a date in the store calendar, with
// a zero-padded four-digit year ("0999-01-01"), and its reverse for due days.
//
// Pure; any thread.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/Due.h"

#include <QString>
#include <optional>

namespace qiro {

QString talkDayKey(Instant date, const CivilCalendar& calendar);
QString talkDayKey(const CivilDate& date);
// None for empty text; an all-day Due on that day whose words are the text.
// Throws OpenRouterError (malformed) when the text names no day.
std::optional<Due> dueFromDayKey(const QString& text, const CivilCalendar& calendar);

}  // namespace qiro
