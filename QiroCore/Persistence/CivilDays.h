#pragma once
// Dates to civil day numbers and back, for the store file's date-only columns.
//
// A civil day number counts whole days from 2001-01-01 to a date's year, month
// and day in the store calendar's time zone: 2001-01-01 is 0, 2000-12-31 is -1,
// 1970-01-01 is -11323. It says nothing about the zone it was written in, so a
// date-only value read back in another zone keeps its calendar date. The day's
// start is the first instant of that date in the zone current at reading.
//
// Both directions are cached for the life of the object.
// Not thread-safe: one object per thread.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Persistence/Cell.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace qiro {

class CivilDays {
public:
    // Only the calendar's time zone is used.
    explicit CivilDays(const CivilCalendar& storeCalendar);

    // Throws qiro::Error for a date that is not a finite number.
    std::int64_t dayNumber(Instant date);
    Instant dayStart(std::int64_t dayNumber);

    // Null for an absent date or one exactly at the start of its day; else a real
    // with the seconds from that start to the date.
    Cell offsetCell(const std::optional<Instant>& date);
    // The date rebuilt from a day number and its offset (absent counts as 0).
    Instant date(std::int64_t dayNumber, std::optional<double> offset) {
        return dayStart(dayNumber).adding(offset.value_or(0));
    }

    std::size_t cachedValues() const { return m_numbers.size() + m_dates.size(); }

private:
    CivilCalendar m_local;
    std::unordered_map<double, std::int64_t> m_numbers;
    std::unordered_map<std::int64_t, Instant> m_dates;
};

}  // namespace qiro
