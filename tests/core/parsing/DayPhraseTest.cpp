// Day phrases and calendar dates, read on Wednesday 12 March 2025 at 15:00 in
// each test zone (New York has just moved its clocks on, Berlin moves them on
// 30 March, inside several of the answers).

#include "ParsingTestSupport.h"

#include <tuple>

namespace qiro {
namespace {

using testing_support::kZones;
using testing_support::ZonedParser;

struct DayCase {
    const char* name;
    const char* text;      // normalised, without a time of day
    const char* expected;  // local "yyyy-mm-dd hh:mm" with " weekly"/" exact", or "none"
};

std::string zoneName(const char* zone) {
    std::string s(zone);
    for (char& c : s) {
        if (c == '/') c = '_';
    }
    return s;
}

class DayPhrase : public ::testing::TestWithParam<std::tuple<const char*, DayCase>> {};

TEST_P(DayPhrase, ReadsTheDay) {
    const auto& [zone, c] = GetParam();
    ZonedParser z(QString::fromLatin1(zone));
    const Instant now = z.local(2025, 3, 12, 15, 0);
    const auto day = z.parser.parseDay(QString::fromUtf8(c.text), now);
    QString shown = z.show(day ? std::optional<Instant>(day->date) : std::nullopt);
    if (day && day->rollsWeekly) shown += QStringLiteral(" weekly");
    if (day && day->exact) shown += QStringLiteral(" exact");
    EXPECT_EQ(shown, QString::fromUtf8(c.expected));
}

const DayCase kDayCases[] = {
    {"Today", "today", "2025-03-12 00:00"},
    {"TomShort", "tom", "2025-03-13 00:00"},
    {"Yesterday", "yesterday", "2025-03-11 00:00"},
    {"NextWeekIsMonday", "next week", "2025-03-17 00:00"},
    {"NextMonth", "next month", "2025-04-12 00:00"},
    {"EndOfMonth", "end of month", "2025-03-31 00:00"},
    {"NextYear", "next year", "2026-01-01 00:00"},
    {"Weekend", "weekend", "2025-03-15 00:00"},
    {"NextWeekend", "next weekend", "2025-03-22 00:00"},
    {"WeekdayIsToday", "weekday", "2025-03-12 00:00"},
    {"NextWeekday", "next weekday", "2025-03-13 00:00"},
    {"Friday", "friday", "2025-03-14 00:00 weekly"},
    {"OnFriday", "on friday", "2025-03-14 00:00 weekly"},
    {"Fridays", "fridays", "2025-03-14 00:00 weekly"},
    {"WednesdayIsToday", "wednesday", "2025-03-12 00:00 weekly"},
    {"NextFridayIsNextWeeks", "next friday", "2025-03-21 00:00"},
    {"NextWednesday", "next wednesday", "2025-03-19 00:00"},
    {"FirstMondayHasPassed", "first monday", "2025-04-07 00:00"},
    {"LastFridayOfThisMonth", "last friday", "2025-03-28 00:00"},
    {"SecondTuesdayOfJune", "2nd tuesday of june", "2025-06-10 00:00"},
    {"LastDayOfFebruary", "last day of february", "2026-02-28 00:00"},
    {"LastDayOfTheMonth", "last day of the month", "2025-03-31 00:00"},
    {"LastWorkdayOfTheMonth", "last workday of the month", "2025-03-31 00:00"},
    {"SecondWorkday", "2nd workday", "2025-04-02 00:00"},
    {"FifthTuesdayOfFebruaryNeverComes", "5th tuesday of february", "none"},
    {"MonthAlone", "march", "2026-03-01 00:00"},
    {"InApril", "in april", "2025-04-01 00:00"},
    {"TheFifth", "the 5th", "2025-04-05 00:00"},
    {"TheThirtyFirst", "the 31st", "2025-03-31 00:00"},
    {"TheZerothIsNoDay", "the 0th", "none"},
    {"BareNumber", "5", "none"},
    {"InThreeDays", "in 3 days", "2025-03-15 00:00"},
    {"PlusOneWeek", "+1w", "2025-03-19 00:00"},
    {"MinusOneDay", "-1d", "2025-03-11 00:00"},
    {"InTwoHoursIsExact", "in 2 hours", "2025-03-12 17:00 exact"},
    {"DaysBeforeFriday", "3 days before friday", "2025-03-11 00:00"},
    {"WeekAfterTheFifth", "1 week after the 5th", "2025-04-12 00:00"},
    {"HoursBeforeADayAreExact", "3 hours before friday", "2025-03-13 21:00 exact"},
    {"NestedOffsets", "1 day before 2 days after friday", "2025-03-15 00:00"},
    {"OffsetFromUnknownDay", "2 days after blah", "none"},
    {"NextWorkdayIsUnknown", "next workday", "none"},
    {"DayAcrossBerlinClockChange", "in 20 days", "2025-04-01 00:00"},
    // Calendar dates.
    {"MonthDayNextYear", "jan 5", "2026-01-05 00:00"},
    {"MonthDayTodayCounts", "march 12", "2025-03-12 00:00"},
    {"MonthDayPassed", "march 11", "2026-03-11 00:00"},
    {"DayOfMonth", "the 5th of april", "2025-04-05 00:00"},
    {"OnMonthDayOrdinal", "on april 5th", "2025-04-05 00:00"},
    {"PastYearKept", "jan 5,2020", "2020-01-05 00:00"},
    {"YearMonthDay", "2026 jan 5", "2026-01-05 00:00"},
    {"YearDayMonth", "2026 5 jan", "2026-01-05 00:00"},
    {"NumericYearFirstSlash", "2026/1/5", "2026-01-05 00:00"},
    {"NumericYearFirstDash", "2026-1-5", "2026-01-05 00:00"},
    {"NumericNoSuchDay", "2026/2/30", "none"},
    {"MonthFirst", "3/4", "2026-03-04 00:00"},
    {"DayFirstWhenNotAMonth", "13/4", "2025-04-13 00:00"},
    {"Christmas", "25/12", "2025-12-25 00:00"},
    {"TwoDigitYear", "3/4/25", "2025-03-04 00:00"},
    {"FourDigitYear", "3/4/2025", "2025-03-04 00:00"},
    {"NextLeapDay", "2/29", "2028-02-29 00:00"},
    {"AprilHasNo31st", "4/31", "none"},
    {"FebruaryThirtiethStopsAtTheFirstPattern", "feb 30", "none"},
    {"SeptFourLetters", "sept 9", "2025-09-09 00:00"},
    {"SpaceBeforeYear", "jan 5 2026", "2026-01-05 00:00"},
    {"OtherScriptDigitsDoNotRead", "jan \u0665", "none"},
};

INSTANTIATE_TEST_SUITE_P(MarchTwelfth, DayPhrase, ::testing::Combine(::testing::ValuesIn(kZones), ::testing::ValuesIn(kDayCases)),
                         [](const auto& info) {
                             return zoneName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

TEST(DayPhrase, OffsetsDeeperThanTheNestingBoundGiveNothing) {
    ZonedParser z(QStringLiteral("UTC"));
    const Instant now = z.local(2025, 3, 12, 15, 0);
    QString text = QStringLiteral("friday");
    for (int i = 0; i < 8; ++i) text = QStringLiteral("1 day after ") + text;
    EXPECT_EQ(z.show(z.parser.dayStart(text, now)), QStringLiteral("2025-03-22 00:00"));
    text = QStringLiteral("1 day after ") + text;
    EXPECT_EQ(z.show(z.parser.dayStart(text, now)), QStringLiteral("none"));
}

TEST(DayPhrase, MinuteOffsetsDropTheSeconds) {
    ZonedParser z(QStringLiteral("Europe/Berlin"));
    const auto day = z.parser.parseDay(QStringLiteral("in 10 min"), z.local(2025, 3, 12, 15, 0, 42.5));
    ASSERT_TRUE(day);
    EXPECT_TRUE(day->exact);
    EXPECT_EQ(z.show(day->date), QStringLiteral("2025-03-12 15:10"));
}

}  // namespace
}  // namespace qiro
