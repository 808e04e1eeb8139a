#include "QiroCore/Persistence/CivilDays.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Persistence/SQLiteError.h"

#include <cmath>

namespace qiro {

namespace {

// CivilDate::dayNumber counts from 1970-01-01; the store counts from 2001-01-01.
constexpr std::int64_t kDaysFrom1970To2001 = 11323;
// About 27,000 years either side of 2001: further than any date the program
// writes, and well inside what the calendar can form.
constexpr std::int64_t kLargestDayNumber = 10'000'000;

}  // namespace

CivilDays::CivilDays(const CivilCalendar& storeCalendar) : m_local(storeCalendar.timeZoneId()) {}

std::int64_t CivilDays::dayNumber(Instant date) {
    const auto found = m_numbers.find(date.secondsSince2001);
    if (found != m_numbers.end()) return found->second;
    if (!std::isfinite(date.secondsSince2001))
        throw Error(QStringLiteral("A date in the store is not a valid date, so it can't be saved."),
                    QStringLiteral("non-finite date-only value"));
    const std::int64_t number = m_local.date(date).dayNumber() - kDaysFrom1970To2001;
    m_numbers.emplace(date.secondsSince2001, number);
    return number;
}

Instant CivilDays::dayStart(std::int64_t dayNumber) {
    const auto found = m_dates.find(dayNumber);
    if (found != m_dates.end()) return found->second;
    if (dayNumber > kLargestDayNumber || dayNumber < -kLargestDayNumber)
        throw CorruptDataError(QStringLiteral("civil day number %1 out of range").arg(dayNumber));
    const Instant start = m_local.startOfDay(CivilDate::fromDayNumber(dayNumber + kDaysFrom1970To2001));
    m_dates.emplace(dayNumber, start);
    return start;
}

Cell CivilDays::offsetCell(const std::optional<Instant>& date) {
    if (!date) return Cell::null();
    const Instant start = dayStart(dayNumber(*date));
    if (start == *date) return Cell::null();
    return Cell::ofReal(date->secondsSince(start));
}

}  // namespace qiro
