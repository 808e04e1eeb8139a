// Civil day numbers: dates to whole days from 2001-01-01 in the store calendar's
// zone, and back to the local midnight that starts a day.

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Persistence/CivilDays.h"

#include <gtest/gtest.h>

#include <limits>

namespace qiro {
namespace {

Instant utcInstant(int year, int month, int day, int hour = 0, int minute = 0) {
    return CivilCalendar(QStringLiteral("UTC")).instant(CivilDate{year, month, day}, hour, minute);
}

TEST(CivilDaysTest, DayNumbersOfKnownDates) {
    struct Case {
        const char* name;
        const char* zone;
        Instant date;
        std::int64_t number;
    } cases[] = {
        {"first instant of 2001 in UTC", "UTC", utcInstant(2001, 1, 1), 0},
        {"last minute of 2001-01-01 in UTC", "UTC", utcInstant(2001, 1, 1, 23, 59), 0},
        {"2001-01-02", "UTC", utcInstant(2001, 1, 2, 12), 1},
        {"2000-12-31", "UTC", utcInstant(2000, 12, 31, 12), -1},
        {"1970-01-01", "UTC", utcInstant(1970, 1, 1), -11323},
        {"2026-12-12", "UTC", utcInstant(2026, 12, 12, 8), 9476},
        // 2001-01-01 00:30 in Berlin is still 2000-12-31 in UTC.
        {"Berlin's 1 January before UTC's", "Europe/Berlin", utcInstant(2000, 12, 31, 23, 30), 0},
        // 23:30 on 9 March in New York is 10 March in UTC.
        {"late evening behind UTC", "America/New_York", utcInstant(2025, 3, 10, 3, 30), 8833},
    };
    for (const Case& c : cases) {
        CivilDays days(CivilCalendar(QString::fromLatin1(c.zone)));
        EXPECT_EQ(days.dayNumber(c.date), c.number) << c.name;
    }
}

TEST(CivilDaysTest, DayStartIsAtOrBeforeTheDateAndTheNextIsAfter) {
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Pacific/Chatham", "Asia/Kolkata"}) {
        CivilDays days(CivilCalendar(QString::fromLatin1(zone)));
        for (double t = 760000000; t < 760000000 + 86400.0 * 400; t += 86400.0 * 3 + 3607.5) {
            const std::int64_t n = days.dayNumber(Instant{t});
            EXPECT_LE(days.dayStart(n), Instant{t}) << zone << " " << t;
            EXPECT_GT(days.dayStart(n + 1), Instant{t}) << zone << " " << t;
        }
    }
}

TEST(CivilDaysTest, DayNumberKeepsTheCalendarDateAcrossZones) {
    const CivilCalendar berlin(QStringLiteral("Europe/Berlin"));
    const CivilCalendar newYork(QStringLiteral("America/New_York"));
    const Instant berlinMidnight = berlin.startOfDay(CivilDate{2025, 3, 10});
    const std::int64_t n = CivilDays(berlin).dayNumber(berlinMidnight);
    const Instant readBack = CivilDays(newYork).dayStart(n);
    EXPECT_EQ(newYork.date(readBack), (CivilDate{2025, 3, 10}));
    EXPECT_EQ(readBack, newYork.startOfDay(CivilDate{2025, 3, 10}));
}

TEST(CivilDaysTest, OffsetCellIsNullAtMidnightAndSecondsOtherwise) {
    const CivilCalendar berlin(QStringLiteral("Europe/Berlin"));
    CivilDays days(berlin);
    const Instant midnight = berlin.startOfDay(CivilDate{2025, 6, 1});
    EXPECT_EQ(days.offsetCell(midnight), Cell::null());
    EXPECT_EQ(days.offsetCell(midnight.adding(21600)), Cell::ofReal(21600));
    EXPECT_EQ(days.offsetCell(std::nullopt), Cell::null());
    EXPECT_EQ(days.date(days.dayNumber(midnight.adding(21600.5)), 21600.5), midnight.adding(21600.5));
}

TEST(CivilDaysTest, DayStartInADaylightSavingGapIsTheFirstInstantOfTheDay) {
    // Santiago skips midnight when summer time begins (2024-09-08 starts at 01:00).
    const CivilCalendar santiago(QStringLiteral("America/Santiago"));
    CivilDays days(santiago);
    const Instant start = days.dayStart(CivilDays(CivilCalendar(QStringLiteral("UTC"))).dayNumber(utcInstant(2024, 9, 8, 12)));
    EXPECT_EQ(santiago.date(start), (CivilDate{2024, 9, 8}));
    EXPECT_EQ(santiago.components(start).hour, 1);
}

TEST(CivilDaysTest, NonFiniteDateAndFarDayNumbersAreRefused) {
    CivilDays days(CivilCalendar(QStringLiteral("UTC")));
    EXPECT_THROW(days.dayNumber(Instant{std::numeric_limits<double>::quiet_NaN()}), qiro::Error);
    EXPECT_THROW(days.dayStart(std::int64_t{1} << 40), qiro::Error);
}

}  // namespace
}  // namespace qiro
