#pragma once
// When the owner is free on a day (the read tool "free_time"), and the two day
// rules the other tools share: turning the day words of a tool call into a day
// (`resolveToolDay`), and the earliest minute of a day that can still be
// planned (`earliestPlanMinute`).
//
// Minutes count from midnight of the day in the store calendar; the plannable
// window is 480-1080 on the 15-minute grid. The calendar's events are handed in
// (the integration loads the day first); without them the day plan alone decides.
//
// Reads the store on the main thread; otherwise pure.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Rules/CalendarEntry.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QList>
#include <QString>
#include <optional>

namespace qiro {

class Store;

namespace TalkFreeTime {

// The start of the day the words name in the store calendar: today when empty,
// a "YYYY-MM-DD" day, else the store's date parser's reading (its time
// dropped). Throws TalkToolFailure "Which day should I use?".
Instant resolveToolDay(const QString& words, const Store& store);

// 480 for a day after today, the current minute of today with its fraction,
// 1080 for an earlier day (nothing of it is free).
double earliestPlanMinute(Instant dayStart, Instant now, const CivilCalendar& calendar);

// The busy minutes of one timed calendar entry on the day, clipped to the
// window; none for an all-day entry, one off the day or one outside the window.
std::optional<DaySpan> calendarSpan(const CalendarEntry& entry, Instant dayStart, const CivilCalendar& calendar);

// The spans of the day's blocks, then those of the calendar entries.
QList<DaySpan> takenSpans(Instant dayStart, const Store& store, const QList<CalendarEntry>& entries);

// {"title", "start", "end"} of an entry that overlaps the day (all-day ones
// too), timestamps in UTC with whole seconds and "Z"; none otherwise.
std::optional<Json> calendarEventRow(const CalendarEntry& entry, Instant dayStart, const CivilCalendar& calendar);

// The "free_time" result: {"tool", "day", "free": [{"startMinute",
// "endMinute"}], "calendarEvents", "calendarEnabled"}. Throws what
// resolveToolDay throws.
Json freeTime(const QString& dateWords, const Store& store, const QList<CalendarEntry>& entries, bool calendarEnabled);

// The ISO 8601 form the read tools write: UTC, whole seconds, "Z".
QString timestamp(Instant moment);

}  // namespace TalkFreeTime

}  // namespace qiro
