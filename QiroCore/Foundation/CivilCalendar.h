#pragma once
// Gregorian calendar arithmetic in one time zone with a chosen first weekday,
// backed by ICU. Wall times that do not exist (a DST gap) resolve to the next
// valid time; wall times that occur twice (DST end) resolve to the first.
//
// Weekdays are numbered 1 = Sunday ... 7 = Saturday; `firstWeekday` uses the
// same numbering (1 = weeks start on Sunday, 2 = on Monday).
//
// Threading: a CivilCalendar is a value; copies are independent. One instance
// must not be used from two threads at once (it keeps a mutable ICU calendar).

#include "QiroCore/Foundation/Instant.h"

#include <QString>
#include <compare>
#include <memory>
#include <optional>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace qiro {

struct CivilDate {
    int year = 2001;
    int month = 1;  // 1...12
    int day = 1;    // 1...31
    friend constexpr auto operator<=>(const CivilDate&, const CivilDate&) = default;

    // Days since 1970-01-01 in the proleptic Gregorian calendar (no time zone).
    long long dayNumber() const;
    static CivilDate fromDayNumber(long long days);
    bool isValid() const;  // a real calendar day
    QString isoString() const;  // "2025-03-14"
};

struct CivilDateTime {
    CivilDate date;
    int hour = 0;    // 0...23
    int minute = 0;  // 0...59
    double second = 0;
    friend constexpr auto operator<=>(const CivilDateTime&, const CivilDateTime&) = default;
};

enum class CalendarUnit { Minute, Hour, Day, Week, Month, Year };

class CivilCalendar {
public:
    // An IANA zone id ("Europe/Berlin"); an empty id means the system's zone.
    // An unknown id falls back to UTC (check `isValidTimeZone` first where it matters).
    explicit CivilCalendar(const QString& timeZoneId = {}, int firstWeekday = 1);
    CivilCalendar(const CivilCalendar& other);
    CivilCalendar& operator=(const CivilCalendar& other);
    CivilCalendar(CivilCalendar&&) noexcept;
    CivilCalendar& operator=(CivilCalendar&&) noexcept;
    ~CivilCalendar();

    static bool isValidTimeZone(const QString& timeZoneId);
    static QString systemTimeZoneId();

    const QString& timeZoneId() const { return m_zone; }
    int firstWeekday() const { return m_firstWeekday; }

    CivilDateTime components(Instant t) const;
    CivilDate date(Instant t) const { return components(t).date; }
    int weekday(Instant t) const;           // 1 = Sunday ... 7 = Saturday
    static int weekday(const CivilDate& d);  // same numbering, zone-free
    int utcOffsetSeconds(Instant t) const;

    // The instant of a wall time; gap -> next valid time, repeat -> first.
    Instant instant(const CivilDateTime& wall) const;
    Instant instant(const CivilDate& d, int hour = 0, int minute = 0, double second = 0) const;

    Instant startOfDay(Instant t) const;
    Instant startOfDay(const CivilDate& d) const { return instant(d); }
    Instant startOfNextDay(Instant t) const;
    // Start of the week containing t, by `firstWeekday`.
    Instant startOfWeek(Instant t) const;
    static CivilDate startOfWeek(const CivilDate& d, int firstWeekday);

    // Calendar arithmetic that keeps the wall time (months clamp the day,
    // 31 Jan + 1 month = 28/29 Feb). Minute and Hour units are absolute time.
    // Returns nullopt when the result leaves the representable range.
    std::optional<Instant> adding(CalendarUnit unit, long long amount, Instant t) const;
    Instant addingDays(Instant t, int days) const;
    static std::optional<CivilDate> adding(CalendarUnit unit, long long amount, const CivilDate& d);

    // Whole civil days from the day of a to the day of b (negative when b is earlier).
    long long daysBetween(Instant a, Instant b) const;
    bool isSameDay(Instant a, Instant b) const { return date(a) == date(b); }
    static int daysInMonth(int year, int month);

private:
    icu::Calendar& cal() const;
    QString m_zone;
    int m_firstWeekday = 1;
    mutable std::unique_ptr<icu::Calendar> m_cal;
};

}  // namespace qiro
