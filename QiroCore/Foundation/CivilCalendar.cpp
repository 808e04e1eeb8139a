#include "QiroCore/Foundation/CivilCalendar.h"

#include "QiroCore/Foundation/IcuText.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace qiro {

namespace {

using icutext::toQString;
const auto icuString = icutext::copy;

// Years outside this range are refused by the arithmetic helpers: ICU and the
// stored formats are only meaningful well inside it.
constexpr long long kMinYear = -9999;
constexpr long long kMaxYear = 99999;

}  // namespace

// MARK: CivilDate

long long CivilDate::dayNumber() const {
    // Days from civil, proleptic Gregorian (after H. Hinnant's algorithm).
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long mp = (month + 9) % 12;
    const long long doy = (153 * mp + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilDate::fromDayNumber(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), m, d};
}

bool CivilDate::isValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= CivilCalendar::daysInMonth(year, month);
}

QString CivilDate::isoString() const {
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// MARK: CivilCalendar

CivilCalendar::CivilCalendar(const QString& timeZoneId, int firstWeekday)
    : m_zone(timeZoneId.isEmpty() ? systemTimeZoneId() : timeZoneId),
      m_firstWeekday(firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1) {}

CivilCalendar::CivilCalendar(const CivilCalendar& other) : m_zone(other.m_zone), m_firstWeekday(other.m_firstWeekday) {}

CivilCalendar& CivilCalendar::operator=(const CivilCalendar& other) {
    if (this != &other) {
        m_zone = other.m_zone;
        m_firstWeekday = other.m_firstWeekday;
        m_cal.reset();
    }
    return *this;
}

CivilCalendar::CivilCalendar(CivilCalendar&&) noexcept = default;
CivilCalendar& CivilCalendar::operator=(CivilCalendar&&) noexcept = default;
CivilCalendar::~CivilCalendar() = default;

bool CivilCalendar::isValidTimeZone(const QString& timeZoneId) {
    if (timeZoneId.isEmpty()) return false;
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icuString(timeZoneId)));
    icu::UnicodeString id;
    tz->getID(id);
    return id != icu::UnicodeString(u"Etc/Unknown");
}

QString CivilCalendar::systemTimeZoneId() {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (tz) tz->getID(id);
    QString zone = toQString(id);
    return zone.isEmpty() || zone == QLatin1String("Etc/Unknown") ? QStringLiteral("UTC") : zone;
}

icu::Calendar& CivilCalendar::cal() const {
    if (!m_cal) {
        UErrorCode status = U_ZERO_ERROR;
        icu::TimeZone* tz = icu::TimeZone::createTimeZone(icuString(m_zone));
        auto gc = std::make_unique<icu::GregorianCalendar>(tz, status);  // adopts tz
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            gc = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(u"UTC"), status);
        }
        gc->setGregorianChange(-DBL_MAX, status);  // proleptic, like the day numbers
        gc->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(m_firstWeekday));
        gc->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        gc->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
        gc->setLenient(true);
        m_cal = std::move(gc);
    }
    return *m_cal;
}

CivilDateTime CivilCalendar::components(Instant t) const {
    icu::Calendar& c = cal();
    UErrorCode status = U_ZERO_ERROR;
    const double unix = t.unixSeconds();
    const double wholeSeconds = std::floor(unix);
    c.setTime(wholeSeconds * 1000.0, status);
    CivilDateTime out;
    out.date.year = c.get(UCAL_EXTENDED_YEAR, status);
    out.date.month = c.get(UCAL_MONTH, status) + 1;
    out.date.day = c.get(UCAL_DATE, status);
    out.hour = c.get(UCAL_HOUR_OF_DAY, status);
    out.minute = c.get(UCAL_MINUTE, status);
    out.second = c.get(UCAL_SECOND, status) + (unix - wholeSeconds);
    return out;
}

int CivilCalendar::weekday(Instant t) const { return weekday(date(t)); }

int CivilCalendar::weekday(const CivilDate& d) {
    const long long n = d.dayNumber();
    return static_cast<int>(((n + 4) % 7 + 7) % 7) + 1;  // 1970-01-01 was a Thursday (5)
}

int CivilCalendar::utcOffsetSeconds(Instant t) const {
    icu::Calendar& c = cal();
    UErrorCode status = U_ZERO_ERROR;
    c.setTime(std::floor(t.unixSeconds()) * 1000.0, status);
    return (c.get(UCAL_ZONE_OFFSET, status) + c.get(UCAL_DST_OFFSET, status)) / 1000;
}

Instant CivilCalendar::instant(const CivilDateTime& wall) const {
    icu::Calendar& c = cal();
    UErrorCode status = U_ZERO_ERROR;
    c.clear();
    c.set(UCAL_EXTENDED_YEAR, wall.date.year);
    c.set(UCAL_MONTH, wall.date.month - 1);
    c.set(UCAL_DATE, wall.date.day);
    c.set(UCAL_HOUR_OF_DAY, wall.hour);
    c.set(UCAL_MINUTE, wall.minute);
    const double wholeSecond = std::floor(wall.second);
    c.set(UCAL_SECOND, static_cast<int32_t>(wholeSecond));
    const UDate ms = c.getTime(status);
    if (U_FAILURE(status)) return Instant::fromUnix(0);
    return Instant::fromUnix(ms / 1000.0 + (wall.second - wholeSecond));
}

Instant CivilCalendar::instant(const CivilDate& d, int hour, int minute, double second) const {
    return instant(CivilDateTime{d, hour, minute, second});
}

Instant CivilCalendar::startOfDay(Instant t) const { return instant(date(t)); }

Instant CivilCalendar::startOfNextDay(Instant t) const {
    return instant(CivilDate::fromDayNumber(date(t).dayNumber() + 1));
}

CivilDate CivilCalendar::startOfWeek(const CivilDate& d, int firstWeekday) {
    const int back = (weekday(d) - firstWeekday + 7) % 7;
    return CivilDate::fromDayNumber(d.dayNumber() - back);
}

Instant CivilCalendar::startOfWeek(Instant t) const {
    return instant(startOfWeek(date(t), m_firstWeekday));
}

int CivilCalendar::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<CivilDate> CivilCalendar::adding(CalendarUnit unit, long long amount, const CivilDate& d) {
    constexpr long long kMaxDays = (kMaxYear - kMinYear + 1) * 366;
    switch (unit) {
    case CalendarUnit::Day:
    case CalendarUnit::Week: {
        const long long factor = unit == CalendarUnit::Week ? 7 : 1;
        if (amount > kMaxDays || amount < -kMaxDays) return std::nullopt;
        const CivilDate r = CivilDate::fromDayNumber(d.dayNumber() + amount * factor);
        if (r.year < kMinYear || r.year > kMaxYear) return std::nullopt;
        return r;
    }
    case CalendarUnit::Month:
    case CalendarUnit::Year: {
        const long long months = unit == CalendarUnit::Year ? 12 : 1;
        if (amount > kMaxYear * 12 || amount < -kMaxYear * 12) return std::nullopt;
        const long long total = static_cast<long long>(d.year) * 12 + (d.month - 1) + amount * months;
        const long long y = total >= 0 ? total / 12 : (total - 11) / 12;
        const int m = static_cast<int>(total - y * 12) + 1;
        if (y < kMinYear || y > kMaxYear) return std::nullopt;
        CivilDate r{static_cast<int>(y), m, d.day};
        r.day = std::min(r.day, daysInMonth(r.year, r.month));
        return r;
    }
    case CalendarUnit::Minute:
    case CalendarUnit::Hour:
        return d;  // no date change without a time; callers use the Instant form
    }
    return std::nullopt;
}

std::optional<Instant> CivilCalendar::adding(CalendarUnit unit, long long amount, Instant t) const {
    if (unit == CalendarUnit::Minute || unit == CalendarUnit::Hour) {
        const double seconds = static_cast<double>(amount) * (unit == CalendarUnit::Hour ? 3600.0 : 60.0);
        if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13) return std::nullopt;
        return t.adding(seconds);
    }
    const CivilDateTime c = components(t);
    const std::optional<CivilDate> d = adding(unit, amount, c.date);
    if (!d) return std::nullopt;
    return instant(CivilDateTime{*d, c.hour, c.minute, c.second});
}

Instant CivilCalendar::addingDays(Instant t, int days) const {
    return adding(CalendarUnit::Day, days, t).value_or(t);
}

long long CivilCalendar::daysBetween(Instant a, Instant b) const {
    return date(b).dayNumber() - date(a).dayNumber();
}

}  // namespace qiro
