#pragma once
// Two small text operations of the assistant's wording: cleaning the text of an
// assistant message for the owner (task references and ISO days become words,
// stray list numbers and double quotes go), and writing a day relative to now
// ("today", "tomorrow", a weekday, or weekday, month and day). Also the time of
// day in the locale's short style, as the day and reply words write it.
//
// Days are days of the store calendar, passed in: a reply never names a day of
// the process's zone. Locale: the collation locale (text::collationLocale).
//
// Pure functions; any thread (each thread keeps its own formatters).

#include "QiroCore/Foundation/CivilCalendar.h"

#include <QString>

namespace qiro::TalkReplyText {

// "today", "tomorrow", "yesterday", the weekday name ("EEEE") within six days
// either way, else "EEEE, MMMM d"; empty for a key that is no real day.
QString relativeDayName(const QString& dayKey, Instant now, const CivilCalendar& calendar);
// relativeDayName of the moment's day.
QString relativeDayName(Instant moment, Instant now, const CivilCalendar& calendar);
// The same with both days already read from the calendar (`day` is the
// moment's day, `today` now's).
QString relativeDayName(Instant moment, const CivilDate& day, const CivilDate& today, const CivilCalendar& calendar);

// "task-" and two lower-case letters become "that task"; ISO days become
// relative day words (a day that does not exist is dropped); lines holding only
// a list number go; double quotes go; "Yours" becomes "waiting for you";
// trimmed.
QString cleanReplyText(const QString& text, Instant now, const CivilCalendar& calendar);

// The time of day of `moment` in the locale's short time style ("9:30 AM" in
// en_US), in the calendar's zone.
QString timeText(Instant moment, const CivilCalendar& calendar);

}  // namespace qiro::TalkReplyText
