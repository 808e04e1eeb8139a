#pragma once
// Day arithmetic shared by the store's date, roadmap and day-plan operations.
// Every day here is a day of the calendar passed in, which is the store
// calendar: its time zone decides where a day begins, and the words written
// for a day are written in that same zone, so a due and its words never name
// two different days.
//
// Pure functions over values; any thread (each call uses its own calendar
// value; the formatter cache is per thread).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/Due.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QString>

namespace qiro {

struct Snapshot;
struct StoreIndex;

namespace storedays {

// One calendar day as the half-open interval [start, next). An instant lies on
// the day exactly when the interval holds it, so testing many instants costs
// two comparisons each instead of a calendar conversion.
struct DayInterval {
    Instant start;
    Instant next;
    bool contains(Instant t) const { return start <= t && t < next; }
};
DayInterval dayInterval(Instant t, const CivilCalendar& calendar);

// `day`'s date at the wall time (hour, minute, second) that `source` shows. A
// wall time the day skips becomes the first valid time after the gap, and one
// it repeats takes its first occurrence, so 02:30 carried onto a spring-forward
// day in Berlin gives 03:00.
Instant atWallTimeOf(Instant source, Instant day, const CivilCalendar& calendar);

// The due moved to `day`: at its own time of day when it has one (as
// atWallTimeOf), else at the start of that day. A due that does not recur gets
// the new day's words (dayWords); a recurring one keeps its phrase. hasTime and
// isRecurring stay.
Due dueMovedToDay(const Due& due, Instant day, const CivilCalendar& calendar);

// The day of `t` as abbreviated month, day and year in the owner's locale
// ("Mar 5, 2026" in US English), taken in the calendar's zone.
QString dayWords(Instant t, const CivilCalendar& calendar);

// The day of `t` as month/day/year numbers without leading zeros ("3/5/2026"),
// the form the date parser reads back whatever the locale.
QString numericDate(Instant t, const CivilCalendar& calendar);

// Whether the day plan shows a block: a placeholder, or a block whose task
// exists and lies outside the archived projects (the Inbox is never among them).
bool showsBlock(const DayBlock& block, const Snapshot& snapshot, const StoreIndex& index);

}  // namespace storedays
}  // namespace qiro
