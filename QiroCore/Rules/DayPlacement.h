#pragma once
// Where blocks may stand on the day plan: the 08:00-18:00 window on a 15-minute
// grid, blocks 15 to 600 minutes long, never overlapping what is taken.
//
// Every rule takes `taken`, the spans the result must not overlap (blocks and
// calendar events, any order). Taken spans are first clamped to the day
// [0, 1440): an event that began the evening before or runs past midnight
// reserves only its part of this day, and a span written across midnight
// (end before start) reserves both ends of the day. Rounding to the grid uses
// floor division, so minutes before the day (negative) round correctly too.
//
// Pure functions; any thread. The day grid, the store, the assistant's day tools
// and the day schedule all place through these, so they agree.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QList>
#include <cstdint>
#include <optional>

namespace qiro::DayPlacement {

inline constexpr std::int64_t dayStart = 480;       // 08:00, first minute of the grid
inline constexpr std::int64_t dayEnd = 1080;        // 18:00, end of the grid
inline constexpr std::int64_t step = 15;            // grid step in minutes
inline constexpr std::int64_t defaultLength = 30;   // a block drawn by a click
inline constexpr double hourHeight = 72.0;          // points per hour on the grid
inline constexpr std::int64_t minutesPerDay = 1440; // the clamp applied to taken spans

// Grid multiples by floor division: correct for negative minutes as well.
std::int64_t floorToStep(std::int64_t minutes);
std::int64_t ceilToStep(std::int64_t minutes);

// In the window, on the grid, at least one step long, overlapping nothing taken.
bool fits(const DaySpan& span, const QList<DaySpan>& taken);

// The nearest multiple of 15, halves away from zero (7.5 -> 15, -7.5 -> -15).
// Values beyond a trillion minutes saturate; NaN gives 0.
std::int64_t snap(double minutes);

// The free span of `length` whose start is closest to snap(preferredStart); the
// earlier of two equally close wins. None when the length is not 15 to 600 in
// steps of 15, or nothing is free. The one rule for putting a block where it
// best fits.
std::optional<DaySpan> firstFreeSpan(std::int64_t length, const QList<DaySpan>& taken, double preferredStart);

// The same rule with the preferred start before the taken spans.
inline std::optional<DaySpan> nearestFreeSpan(std::int64_t length, double near, const QList<DaySpan>& taken) {
    return firstFreeSpan(length, taken, near);
}

// The earliest free span of `length` starting at or after `from` (rounded up to
// the grid, at least 08:00), scanning forward in steps. None as for firstFreeSpan.
std::optional<DaySpan> earliestFreeSpanFrom(std::int64_t length, const QList<DaySpan>& taken, double from);

// The block drawn by pressing at `anchor` and dragging to `pointer` (or a click,
// `useDefaultLength`, giving 30 minutes). None when the press is on a taken span
// or the result does not fit; neighbours cut the block short instead, and the
// block always stops at 08:00 and 18:00, also when a neighbour lies outside them.
std::optional<DaySpan> drawnSpan(double anchor, double pointer, bool useDefaultLength, const QList<DaySpan>& taken);

// The block with its end dragged to `pointer`: kept before the next taken start
// and 18:00, and never shorter than 15 minutes. The start never moves and the
// result is not checked with `fits`.
DaySpan resizedSpan(const DaySpan& span, double pointer, const QList<DaySpan>& taken);

// The wall-clock minute of `t` counted from midnight of `day`'s date in the
// calendar: 09:30 on that day is 570 (also on DST days), 23:30 the evening before
// is -30, 00:15 the day after is 1455. Seconds are dropped (floor).
std::int64_t minuteOfDay(Instant t, Instant day, const CivilCalendar& calendar);

// The instant of a minute of `day` (floor division, so -30 is 23:30 the day
// before); a wall time skipped by DST resolves to the next valid time.
Instant instantOfMinute(std::int64_t minute, Instant day, const CivilCalendar& calendar);

// The part of [start, end) that lies on `day`, in minutes clamped to [0, 1440];
// a partial last minute counts as taken. None when nothing of it is on the day.
std::optional<DaySpan> spanOnDay(Instant start, Instant end, Instant day, const CivilCalendar& calendar);

}  // namespace qiro::DayPlacement
