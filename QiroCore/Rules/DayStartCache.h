#pragma once
// Start-of-day lookups for many instants with one calendar conversion per
// distinct day: each day met is remembered as its interval [start, next start),
// and later instants inside a known interval are answered by a binary search.
// Rules that take the start of day of every task use it so a page of 100,000
// tasks costs a few hundred calendar conversions instead of 100,000.
//
// Borrows the calendar; lives for one rule call on one thread.

#include "QiroCore/Foundation/CivilCalendar.h"

#include <vector>

namespace qiro {

class DayStartCache {
public:
    explicit DayStartCache(const CivilCalendar& calendar) : m_calendar(calendar) {}

    // The same value as calendar.startOfDay(t).
    Instant startOfDay(Instant t);

private:
    struct Day {
        double start;
        double next;
    };
    const CivilCalendar& m_calendar;
    std::vector<Day> m_days;  // sorted by start, disjoint
    std::size_t m_last = 0;   // the day of the previous answer, tried first
};

}  // namespace qiro
