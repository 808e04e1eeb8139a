#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/Text.h"

#include <gtest/gtest.h>

using namespace qiro;

namespace {

Instant utc(int y, int mo, int d, int h = 0, int mi = 0) {
    return CivilCalendar("UTC").instant(CivilDate{y, mo, d}, h, mi);
}

QString isoUtc(Instant t) { return t.toDateTime().toString(Qt::ISODate); }

}  // namespace

TEST(CivilDate, DayNumbersRoundTripAndKnowWeekdays) {
    EXPECT_EQ((CivilDate{1970, 1, 1}.dayNumber()), 0);
    EXPECT_EQ((CivilDate{2001, 1, 1}.dayNumber()), 11323);
    EXPECT_EQ((CivilDate{1969, 12, 31}.dayNumber()), -1);
    for (long long n : {-800000LL, -1LL, 0LL, 11016LL, 20000LL, 2932896LL}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(CivilDate::fromDayNumber(n).dayNumber(), n);
    }
    EXPECT_EQ(CivilCalendar::weekday(CivilDate{2025, 3, 14}), 6);  // a Friday
    EXPECT_EQ(CivilCalendar::weekday(CivilDate{2001, 1, 1}), 2);   // a Monday
    EXPECT_TRUE((CivilDate{2024, 2, 29}.isValid()));
    EXPECT_FALSE((CivilDate{2025, 2, 29}.isValid()));
    EXPECT_FALSE((CivilDate{1900, 2, 29}.isValid()));
    EXPECT_TRUE((CivilDate{2000, 2, 29}.isValid()));
}

// Wall times around DST changes: a gap resolves to the next valid time, a repeated
// time to its first occurrence.
TEST(CivilCalendar, DstGapsAndRepeatsResolveByPolicy) {
    struct Case {
        const char* zone;
        CivilDate date;
        int hour, minute;
        const char* expectedUtc;
    };
    const Case cases[] = {
        // Berlin springs forward 2025-03-30 02:00 -> 03:00 (CET -> CEST).
        {"Europe/Berlin", {2025, 3, 30}, 1, 59, "2025-03-30T00:59:00Z"},
        {"Europe/Berlin", {2025, 3, 30}, 2, 30, "2025-03-30T01:00:00Z"},  // gap -> 03:00 CEST
        {"Europe/Berlin", {2025, 3, 30}, 3, 0, "2025-03-30T01:00:00Z"},
        // Berlin falls back 2025-10-26 03:00 -> 02:00; 02:30 happens twice.
        {"Europe/Berlin", {2025, 10, 26}, 2, 30, "2025-10-26T00:30:00Z"},  // first (CEST)
        {"Europe/Berlin", {2025, 10, 26}, 3, 30, "2025-10-26T02:30:00Z"},
        // New York springs forward 2025-03-09 02:00 -> 03:00, falls back 2025-11-02 02:00 -> 01:00.
        {"America/New_York", {2025, 3, 9}, 2, 15, "2025-03-09T07:00:00Z"},  // gap -> 03:00 EDT
        {"America/New_York", {2025, 11, 2}, 1, 30, "2025-11-02T05:30:00Z"},  // first (EDT)
        {"America/New_York", {2025, 11, 2}, 0, 0, "2025-11-02T04:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.date.isoString().toStdString());
        const CivilCalendar cal(c.zone);
        EXPECT_EQ(isoUtc(cal.instant(c.date, c.hour, c.minute)), c.expectedUtc);
    }
}

TEST(CivilCalendar, DayArithmeticKeepsTheWallTimeAcrossDst) {
    const CivilCalendar berlin("Europe/Berlin");
    const Instant before = berlin.instant(CivilDate{2025, 3, 29}, 9, 0);
    const Instant after = berlin.addingDays(before, 1);
    EXPECT_EQ(after.secondsSince(before), 23 * 3600.0);  // the short day
    const CivilDateTime c = berlin.components(after);
    EXPECT_EQ(c.date, (CivilDate{2025, 3, 30}));
    EXPECT_EQ(c.hour, 9);
    // Landing in the gap moves forward, not back.
    const Instant twoThirty = berlin.instant(CivilDate{2025, 3, 29}, 2, 30);
    EXPECT_EQ(berlin.components(berlin.addingDays(twoThirty, 1)).hour, 3);
    EXPECT_EQ(berlin.utcOffsetSeconds(before), 3600);
    EXPECT_EQ(berlin.utcOffsetSeconds(after), 7200);
    // Hours are absolute time.
    EXPECT_EQ(berlin.adding(CalendarUnit::Hour, 24, before)->secondsSince(before), 24 * 3600.0);
}

TEST(CivilCalendar, MonthsClampTheDayAndYearsStayInRange) {
    const CivilCalendar cal("UTC");
    struct Case { CivilDate from; CalendarUnit unit; long long n; CivilDate to; };
    const Case cases[] = {
        {{2025, 1, 31}, CalendarUnit::Month, 1, {2025, 2, 28}},
        {{2024, 1, 31}, CalendarUnit::Month, 1, {2024, 2, 29}},
        {{2025, 3, 31}, CalendarUnit::Month, -1, {2025, 2, 28}},
        {{2025, 12, 15}, CalendarUnit::Month, 1, {2026, 1, 15}},
        {{2025, 1, 15}, CalendarUnit::Month, -13, {2023, 12, 15}},
        {{2024, 2, 29}, CalendarUnit::Year, 1, {2025, 2, 28}},
        {{2025, 3, 14}, CalendarUnit::Week, 2, {2025, 3, 28}},
        {{2025, 3, 1}, CalendarUnit::Day, -1, {2025, 2, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.isoString().toStdString());
        EXPECT_EQ(CivilCalendar::adding(c.unit, c.n, c.from), std::optional<CivilDate>(c.to));
    }
    EXPECT_EQ(CivilCalendar::adding(CalendarUnit::Year, 1LL << 40, CivilDate{2025, 1, 1}), std::nullopt);
    EXPECT_EQ(CivilCalendar::adding(CalendarUnit::Day, -(1LL << 50), CivilDate{2025, 1, 1}), std::nullopt);
    EXPECT_EQ(cal.adding(CalendarUnit::Month, 1LL << 40, utc(2025, 1, 1)), std::nullopt);
}

TEST(CivilCalendar, WeeksStartOnTheChosenWeekday) {
    const CivilDate friday{2025, 3, 14};
    EXPECT_EQ(CivilCalendar::startOfWeek(friday, 1), (CivilDate{2025, 3, 9}));   // Sunday
    EXPECT_EQ(CivilCalendar::startOfWeek(friday, 2), (CivilDate{2025, 3, 10}));  // Monday
    const CivilDate sunday{2025, 3, 16};
    EXPECT_EQ(CivilCalendar::startOfWeek(sunday, 1), sunday);
    EXPECT_EQ(CivilCalendar::startOfWeek(sunday, 2), (CivilDate{2025, 3, 10}));
    const CivilCalendar ny("America/New_York", 2);
    const Instant t = ny.instant(CivilDate{2025, 3, 12}, 18, 0);
    EXPECT_EQ(ny.date(ny.startOfWeek(t)), (CivilDate{2025, 3, 10}));
}

TEST(CivilCalendar, StartOfDayAndDaysBetweenUseTheZonesDay) {
    const CivilCalendar ny("America/New_York");
    const Instant lateEvening = utc(2025, 3, 15, 3, 30);  // 23:30 on the 14th in New York
    EXPECT_EQ(ny.date(lateEvening), (CivilDate{2025, 3, 14}));
    EXPECT_EQ(isoUtc(ny.startOfDay(lateEvening)), "2025-03-14T04:00:00Z");
    EXPECT_EQ(isoUtc(ny.startOfNextDay(lateEvening)), "2025-03-15T04:00:00Z");
    EXPECT_EQ(ny.daysBetween(lateEvening, utc(2025, 3, 15, 12)), 1);
    EXPECT_EQ(ny.daysBetween(utc(2025, 3, 15, 12), lateEvening), -1);
    // The spring-forward day is 23 hours long.
    const Instant s = ny.startOfDay(utc(2025, 3, 9, 12));
    EXPECT_EQ(ny.startOfNextDay(s).secondsSince(s), 23 * 3600.0);
}

TEST(CivilCalendar, ComponentsKeepFractionsAndZonesAreChecked) {
    const CivilCalendar cal("Asia/Kathmandu");
    const Instant t = Instant{763891200.75};
    const CivilDateTime c = cal.components(t);
    EXPECT_EQ(cal.instant(c), t);
    EXPECT_EQ(cal.utcOffsetSeconds(t), 5 * 3600 + 45 * 60);
    EXPECT_TRUE(CivilCalendar::isValidTimeZone("Australia/Lord_Howe"));
    EXPECT_FALSE(CivilCalendar::isValidTimeZone("Mars/Olympus"));
    EXPECT_FALSE(CivilCalendar::isValidTimeZone(""));
    // Copies are independent values.
    CivilCalendar a("Europe/Berlin", 2);
    CivilCalendar b = a;
    b = CivilCalendar("UTC");
    EXPECT_EQ(a.timeZoneId(), "Europe/Berlin");
    EXPECT_EQ(a.firstWeekday(), 2);
    EXPECT_EQ(a.utcOffsetSeconds(utc(2025, 1, 1)), 3600);
}

TEST(DateFormat, WritesTheDayOfTheCalendarsZone) {
    text::setCollationLocale("en_US");
    // 03:30 UTC on the 15th is still the 14th in New York and already the 15th in Kathmandu.
    const Instant t = utc(2025, 3, 15, 3, 30);
    EXPECT_EQ(formatDate(t, CivilCalendar("America/New_York"), u"yMMMd", u"MMM d, y"), "Mar 14, 2025");
    EXPECT_EQ(formatDate(t, CivilCalendar("Asia/Kathmandu"), u"yMMMd", u"MMM d, y"), "Mar 15, 2025");
    EXPECT_EQ(formatDate(t, CivilCalendar("Asia/Kathmandu"), u"EEEEMMMdy", u"EEEE, MMM d, y"),
              "Saturday, Mar 15, 2025");
    // Another locale's patterns and names, and back again.
    text::setCollationLocale("de_DE");
    EXPECT_EQ(formatDate(t, CivilCalendar("Asia/Kathmandu"), u"yMMMd", u"MMM d, y"), "15. März 2025");
    text::setCollationLocale("en_US");
    EXPECT_EQ(formatDate(t, CivilCalendar("Asia/Kathmandu"), u"yMMMd", u"MMM d, y"), "Mar 15, 2025");
}
