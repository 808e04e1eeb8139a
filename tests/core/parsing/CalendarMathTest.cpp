// Calendar arithmetic shared by the grammars: weeks from Monday, weekdays,
// n-th weekdays and working days, yearly dates, and times across DST changes.

#include "ParsingTestSupport.h"

namespace qiro {
namespace {

using testing_support::ZonedParser;

class CalendarMath : public ::testing::TestWithParam<const char*> {
protected:
    ZonedParser z{QString::fromLatin1(GetParam())};
    Instant day(int y, int m, int d, int h = 0) const { return z.local(y, m, d, h); }
    QString show(std::optional<Instant> t) const { return z.show(t); }
};

TEST_P(CalendarMath, WeeksStartOnMondayWhateverTheFirstWeekday) {
    EXPECT_EQ(show(z.parser.startOfWeek(day(2025, 3, 16, 18))), QStringLiteral("2025-03-10 00:00"));
    EXPECT_EQ(show(z.parser.startOfWeek(day(2025, 3, 10, 8))), QStringLiteral("2025-03-10 00:00"));
    DateParser sundayFirst{CivilCalendar(QString::fromLatin1(GetParam()), 1)};
    EXPECT_EQ(z.show(sundayFirst.startOfWeek(day(2025, 3, 16, 18))), QStringLiteral("2025-03-10 00:00"));
}

TEST_P(CalendarMath, NextWeekdayCountsTheDayItself) {
    EXPECT_EQ(show(z.parser.nextWeekday(6, day(2025, 3, 15))), QStringLiteral("2025-03-15 00:00"));
    EXPECT_EQ(show(z.parser.nextWeekday(6, day(2025, 3, 16))), QStringLiteral("2025-03-22 00:00"));
    EXPECT_EQ(show(z.parser.nextWorkday(day(2025, 3, 15, 12))), QStringLiteral("2025-03-17 00:00"));
}

TEST_P(CalendarMath, NthWeekdayAndWorkday) {
    EXPECT_EQ(show(z.parser.nthWeekday(5, 2, day(2026, 2, 10))), QStringLiteral("none"));
    EXPECT_EQ(show(z.parser.nthWeekday(-1, 5, day(2025, 3, 1))), QStringLiteral("2025-03-28 00:00"));
    EXPECT_EQ(show(z.parser.nthWeekday(0, 5, day(2025, 3, 1))), QStringLiteral("none"));
    EXPECT_EQ(show(z.parser.nthWorkday(1, day(2025, 3, 20))), QStringLiteral("2025-03-03 00:00"));
    EXPECT_EQ(show(z.parser.nthWorkday(-1, day(2025, 5, 2))), QStringLiteral("2025-05-30 00:00"));
    EXPECT_EQ(show(z.parser.nthWorkday(24, day(2025, 5, 2))), QStringLiteral("none"));
}

TEST_P(CalendarMath, NextAnnualLooksFiveYearsAhead) {
    EXPECT_EQ(show(z.parser.nextAnnual(2, 29, day(2025, 3, 12))), QStringLiteral("2028-02-29 00:00"));
    EXPECT_EQ(show(z.parser.nextAnnual(2, 30, day(2025, 3, 12))), QStringLiteral("none"));
    EXPECT_EQ(show(z.parser.nextAnnual(3, 12, day(2025, 3, 12, 23))), QStringLiteral("2025-03-12 00:00"));
    // 2097 ... 2101 hold no 29 February (2100 is no leap year).
    EXPECT_EQ(show(z.parser.nextAnnual(2, 29, day(2096, 3, 1))), QStringLiteral("none"));
}

TEST_P(CalendarMath, MakeDateRefusesDaysThatDoNotExist) {
    EXPECT_EQ(show(z.parser.makeDate(2025, 4, 31)), QStringLiteral("none"));
    EXPECT_EQ(show(z.parser.makeDate(2025, 13, 1)), QStringLiteral("none"));
    EXPECT_EQ(show(z.parser.makeDate(2025, 2, 28)), QStringLiteral("2025-02-28 00:00"));
    EXPECT_EQ(show(z.parser.makeDate(10000, 1, 1)), QStringLiteral("none"));
}

TEST_P(CalendarMath, AddingMonthsClampsAndWeeksAreSevenDays) {
    EXPECT_EQ(show(z.parser.add(1, Grammar::Unit::month, day(2025, 1, 31))), QStringLiteral("2025-02-28 00:00"));
    EXPECT_EQ(show(z.parser.add(2, Grammar::Unit::week, day(2025, 3, 12, 9))), QStringLiteral("2025-03-26 09:00"));
    EXPECT_EQ(show(z.parser.add(1, Grammar::Unit::year, day(2024, 2, 29))), QStringLiteral("2025-02-28 00:00"));
}

TEST_P(CalendarMath, AddingDaysKeepsTheWallTimeAcrossClockChanges) {
    // Spans both zones' spring changes (New York 9 March, Berlin 30 March).
    EXPECT_EQ(show(z.parser.add(30, Grammar::Unit::day, day(2025, 3, 5, 9))), QStringLiteral("2025-04-04 09:00"));
}

TEST_P(CalendarMath, CountsTooLargeGiveNothing) {
    const Instant d = day(2025, 3, 12);
    EXPECT_FALSE(z.parser.add(std::numeric_limits<long long>::max(), Grammar::Unit::week, d));
    EXPECT_FALSE(z.parser.add(std::numeric_limits<long long>::min(), Grammar::Unit::day, d));
    EXPECT_FALSE(z.parser.add(std::numeric_limits<long long>::max() / 61, Grammar::Unit::minute, d));
    EXPECT_FALSE(z.parser.add(8000 * 12, Grammar::Unit::month, d));
    EXPECT_FALSE(z.parser.at(TimeOfDay{9, 0}, Instant{1e300}));
    EXPECT_FALSE(z.parser.at(TimeOfDay{9, 0}, Instant{std::numeric_limits<double>::quiet_NaN()}));
}

INSTANTIATE_TEST_SUITE_P(Zones, CalendarMath, ::testing::ValuesIn(testing_support::kZones), [](const auto& info) {
    std::string s(info.param);
    for (char& c : s) {
        if (c == '/') c = '_';
    }
    return s;
});

TEST(CalendarMathDst, TimeInTheSpringGapIsTheNextValidTime) {
    ZonedParser berlin(QStringLiteral("Europe/Berlin"));
    const auto t = berlin.parser.at(TimeOfDay{2, 30}, berlin.local(2025, 3, 30));
    EXPECT_EQ(berlin.show(t), QStringLiteral("2025-03-30 03:00"));
    EXPECT_EQ(berlin.show(berlin.parser.at(TimeOfDay{9, 0}, berlin.local(2025, 3, 30))), QStringLiteral("2025-03-30 09:00"));
}

TEST(CalendarMathDst, RepeatedTimeIsTheFirstOccurrence) {
    ZonedParser ny(QStringLiteral("America/New_York"));
    const auto t = ny.parser.at(TimeOfDay{1, 30}, ny.local(2025, 11, 2));
    ASSERT_TRUE(t);
    // 01:30 daylight time (UTC-4), not standard time (UTC-5).
    EXPECT_EQ(t->isoString(), QStringLiteral("2025-11-02T05:30:00Z"));
}

}  // namespace
}  // namespace qiro
