#pragma once
// The texts the chips, the suggestion rows and the notes of field editing
// show: durations ("1 hr 30 min"), reminders ("30 min before", "8:30 AM"),
// relative days ("Today", "Friday", "Mar 15") and the date chip.
//
// Days and times are those of the calendar passed in: the store's calendar,
// so the texts agree with the words its parser reads. Times and dates are
// written in the collation locale. Pure; main thread like the views.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/Due.h"
#include "QiroCore/Model/Reminder.h"
#include "QiroCore/QuickAdd/QuickAddResult.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace qiro::FieldTexts {

// "45 min", "1 hr", "1 hr 30 min".
QString durationText(std::int64_t minutes);
// "Today", "Tomorrow", "Yesterday", a weekday within the coming week,
// else "Mar 15" (with the year when it is not this year's).
QString dayText(Instant date, Instant now, const CivilCalendar& calendar);
// The day text followed by the time when `hasTime`: "Tomorrow 9:00 AM".
QString dayTimeText(Instant date, bool hasTime, Instant now, const CivilCalendar& calendar);
// A relative reminder before a timed due, or an absolute one: its time when
// it falls on the due's day, else its day and time; a relative reminder
// without a timed due: "At the time" or "30 min before".
QString reminderText(const Reminder::Kind& kind, const std::optional<Due>& due, Instant now,
                     const CivilCalendar& calendar);
// Every reminder's text, earliest first, joined by ", ": "8:30 AM, 8:45 AM".
// A relative reminder falls `minutesBefore` before the due; without a due
// the one furthest before comes first.
QString remindersText(QList<Reminder::Kind> kinds, const std::optional<Due>& due, Instant now,
                      const CivilCalendar& calendar);
// The date chip: "Nov 12 – Tomorrow", or whichever part is set.
QString dateText(const std::optional<Due>& due, const std::optional<Instant>& start, Instant now,
                 const CivilCalendar& calendar);
// "Sat", "Mon, Dec 14", "3:00 PM".
QString weekdayText(Instant date, const CivilCalendar& calendar);
QString longDateText(Instant date, const CivilCalendar& calendar);
QString timeText(Instant date, const CivilCalendar& calendar);

}  // namespace qiro::FieldTexts

namespace qiro::FieldTexts {
// "30 min before rings only once the task has a due time." for the first
// relative reminder when the due has no time; none otherwise.
std::optional<QString> reminderDueNote(const QList<Reminder::Kind>& reminders, const std::optional<Due>& due);
}  // namespace qiro::FieldTexts

namespace qiro::FieldTexts {
// The note for fields the store refused: a duration that found no room on
// the day's plan ("1 hr 30 min doesn't fit on that day's calendar (8:00 AM–6:00 PM).")
// or the list of refused fields ("Couldn't set date, start date; the rest is set.").
QString conflictNote(const QList<QuickAddToken::Kind>& refused, const QuickAddResult& parsed, Instant now,
                     const CivilCalendar& calendar);
}  // namespace qiro::FieldTexts
