// Calendar arithmetic shared by the date grammars and the recurrence rules:
// adding units, weeks that start on Monday, the next weekday or working day,
// the n-th weekday or working day of a month, the next yearly date and a time
// of day on a day. All of it happens in the parser's calendar (its time zone);
// days are handled as civil dates and turned into instants at the end.

#include "QiroCore/Parsing/DateParser.h"

#include "QiroCore/Parsing/CheckedNumber.h"

#include <cmath>

namespace qiro {

namespace {

// Instants this far from 2001 lie outside years 1 ... 9999 in any time zone;
// they are refused before the calendar sees them.
constexpr double kMaxSeconds = 2.6e11;

}  // namespace

// MARK: Civil helpers

namespace civil {

bool inRange(const CivilDate& d) {
    return d.year >= DateParser::kMinYear && d.year <= DateParser::kMaxYear && d.isValid();
}

int mondayWeekday(const CivilDate& d) {
    const int w = CivilCalendar::weekday(d);  // 1 = Sunday ... 7 = Saturday
    return (w + 5) % 7 + 1;
}

std::optional<CivilDate> addDays(const CivilDate& d, long long n) {
    // Four million days span the whole supported range; anything larger cannot land inside it.
    if (n > 4'000'000 || n < -4'000'000) return std::nullopt;
    const CivilDate r = CivilDate::fromDayNumber(d.dayNumber() + n);
    if (!inRange(r)) return std::nullopt;
    return r;
}

std::optional<CivilDate> addMonths(const CivilDate& d, long long n) {
    if (n > 200'000 || n < -200'000) return std::nullopt;
    const long long total = static_cast<long long>(d.year) * 12 + (d.month - 1) + n;
    const long long year = total >= 0 ? total / 12 : (total - 11) / 12;
    if (year < DateParser::kMinYear || year > DateParser::kMaxYear) return std::nullopt;
    CivilDate r{static_cast<int>(year), static_cast<int>(total - year * 12) + 1, d.day};
    r.day = std::min(r.day, CivilCalendar::daysInMonth(r.year, r.month));
    return r;
}

bool isWorkday(const CivilDate& d) { return mondayWeekday(d) <= 5; }

std::optional<CivilDate> nthWeekday(long long n, int weekday, int year, int month) {
    const int days = CivilCalendar::daysInMonth(year, month);
    if (days == 0 || weekday < 1 || weekday > 7) return std::nullopt;
    const int firstWeekday = mondayWeekday(CivilDate{year, month, 1});
    const int first = 1 + ((weekday - firstWeekday) % 7 + 7) % 7;
    const int count = (days - first) / 7 + 1;
    int day = 0;
    if (n == -1) {
        day = first + (count - 1) * 7;
    } else if (n >= 1 && n <= count) {
        day = first + static_cast<int>(n - 1) * 7;
    } else {
        return std::nullopt;
    }
    return CivilDate{year, month, day};
}

std::optional<CivilDate> nthWorkday(long long n, int year, int month) {
    const int days = CivilCalendar::daysInMonth(year, month);
    if (days == 0) return std::nullopt;
    int kept[31];
    int count = 0;
    int weekday = mondayWeekday(CivilDate{year, month, 1});
    for (int day = 1; day <= days; ++day) {
        if (weekday <= 5) kept[count++] = day;
        weekday = weekday % 7 + 1;
    }
    if (n == -1 && count > 0) return CivilDate{year, month, kept[count - 1]};
    if (n >= 1 && n <= count) return CivilDate{year, month, kept[n - 1]};
    return std::nullopt;
}

std::optional<CivilDate> nextAnnual(int month, int day, const CivilDate& from) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    for (int year = from.year; year <= from.year + 4; ++year) {
        const CivilDate candidate{year, month, day};
        if (!inRange(candidate)) continue;
        if (candidate >= from) return candidate;
    }
    return std::nullopt;
}

}  // namespace civil

// MARK: Calendar access

std::optional<CivilDateTime> DateParser::civilTime(Instant t) const {
    const double s = t.secondsSince2001;
    if (!std::isfinite(s) || std::fabs(s) > kMaxSeconds) return std::nullopt;
    if (!m_memo.hasComponents || m_memo.componentsKey != s) {
        m_memo.components = m_calendar.components(t);
        m_memo.componentsKey = s;
        m_memo.hasComponents = true;
    }
    if (!civil::inRange(m_memo.components.date)) return std::nullopt;
    return m_memo.components;
}

std::optional<CivilDate> DateParser::civilDay(Instant t) const {
    const auto c = civilTime(t);
    if (!c) return std::nullopt;
    return c->date;
}

std::optional<Instant> DateParser::atDay(std::optional<TimeOfDay> time, const CivilDate& day) const {
    if (!civil::inRange(day)) return std::nullopt;
    const int hour = time ? time->hour : 0;
    const int minute = time ? time->minute : 0;
    const int minuteOfDay = hour * 60 + minute;
    const long long dayNumber = day.dayNumber();
    for (const Memo::Start& s : m_memo.starts) {
        if (s.minuteOfDay == minuteOfDay && s.dayNumber == dayNumber) return s.instant;
    }
    const Instant result = m_calendar.instant(day, hour, minute, 0);
    m_memo.starts[m_memo.nextStart] = {dayNumber, minuteOfDay, result};
    m_memo.nextStart = (m_memo.nextStart + 1) % 4;
    return result;
}

std::optional<Instant> DateParser::startOf(const CivilDate& day) const { return atDay(std::nullopt, day); }

std::optional<Instant> DateParser::startOfDay(Instant t) const {
    const auto day = civilDay(t);
    if (!day) return std::nullopt;
    return startOf(*day);
}

// MARK: Operations

std::optional<Instant> DateParser::add(long long n, Grammar::Unit unit, Instant date) const {
    const auto wall = civilTime(date);
    if (!wall) return std::nullopt;
    std::optional<Instant> result;
    std::optional<CivilDate> day;
    switch (unit) {
    case Grammar::Unit::minute:
    case Grammar::Unit::hour: {
        const auto seconds = checked::multiply(n, unit == Grammar::Unit::hour ? 3600 : 60);
        if (!seconds || std::fabs(static_cast<double>(*seconds)) > 2 * kMaxSeconds) return std::nullopt;
        result = date.adding(static_cast<double>(*seconds));
        break;
    }
    case Grammar::Unit::day:
        day = civil::addDays(wall->date, n);
        break;
    case Grammar::Unit::week:
        if (const auto days = checked::multiply(n, 7)) day = civil::addDays(wall->date, *days);
        break;
    case Grammar::Unit::month:
        day = civil::addMonths(wall->date, n);
        break;
    case Grammar::Unit::year:
        if (const auto months = checked::multiply(n, 12)) day = civil::addMonths(wall->date, *months);
        break;
    }
    if (day) {
        // The calendar's own addition: the same wall time on the new day (a
        // time the clocks skip there becomes the next valid one).
        if (wall->hour == 0 && wall->minute == 0 && wall->second == 0) {
            result = startOf(*day);
        } else {
            result = m_calendar.instant(CivilDateTime{*day, wall->hour, wall->minute, wall->second});
        }
    }
    if (!result || !civilDay(*result)) return std::nullopt;
    return result;
}

std::optional<Instant> DateParser::addDays(long long n, Instant date) const { return add(n, Grammar::Unit::day, date); }

std::optional<Instant> DateParser::at(std::optional<TimeOfDay> time, Instant day) const {
    const auto d = civilDay(day);
    if (!d) return std::nullopt;
    return atDay(time, *d);
}

std::optional<Instant> DateParser::makeDate(long long year, long long month, long long day) const {
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    if (year < kMinYear || year > kMaxYear) return std::nullopt;
    const CivilDate d{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
    if (!d.isValid()) return std::nullopt;  // 31 April would roll into May
    return startOf(d);
}

int DateParser::daysInMonth(Instant date) const {
    const CivilDate d = dayComponents(date);
    return CivilCalendar::daysInMonth(d.year, d.month);
}

CivilDate DateParser::dayComponents(Instant date) const {
    if (const auto d = civilDay(date)) return *d;
    return m_calendar.date(date);
}

bool DateParser::isWorkday(Instant date) const {
    const auto d = civilDay(date);
    return d && civil::isWorkday(*d);
}

std::optional<Instant> DateParser::startOfWeek(Instant date) const {
    const auto d = civilDay(date);
    if (!d) return std::nullopt;
    const auto monday = civil::addDays(*d, -(civil::mondayWeekday(*d) - 1));
    if (!monday) return std::nullopt;
    return startOf(*monday);
}

std::optional<Instant> DateParser::nextWeekday(int weekday, Instant date) const {
    const auto d = civilDay(date);
    if (!d || weekday < 1 || weekday > 7) return std::nullopt;
    const int k = civil::mondayWeekday(*d) - 1;
    const auto day = civil::addDays(*d, ((weekday - 1 - k) % 7 + 7) % 7);
    if (!day) return std::nullopt;
    return startOf(*day);
}

std::optional<Instant> DateParser::nextWorkday(Instant date) const {
    auto d = civilDay(date);
    while (d && !civil::isWorkday(*d)) d = civil::addDays(*d, 1);
    if (!d) return std::nullopt;
    return startOf(*d);
}

std::optional<Instant> DateParser::nthWeekday(long long n, int weekday, Instant date) const {
    const auto d = civilDay(date);
    if (!d) return std::nullopt;
    const auto day = civil::nthWeekday(n, weekday, d->year, d->month);
    if (!day) return std::nullopt;
    return startOf(*day);
}

std::optional<Instant> DateParser::nthWorkday(long long n, Instant date) const {
    const auto d = civilDay(date);
    if (!d) return std::nullopt;
    const auto day = civil::nthWorkday(n, d->year, d->month);
    if (!day) return std::nullopt;
    return startOf(*day);
}

std::optional<Instant> DateParser::nextAnnual(int month, int day, Instant date) const {
    const auto d = civilDay(date);
    if (!d) return std::nullopt;
    const auto found = civil::nextAnnual(month, day, *d);
    if (!found) return std::nullopt;
    return startOf(*found);
}

}  // namespace qiro
