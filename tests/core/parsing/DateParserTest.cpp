// The parser's entry: ISO first, then normalisation, "no date", recurrence
// or time-and-day phrases, with the roll-over rules for passed times.

#include "ParsingTestSupport.h"

#include <tuple>

namespace qiro {
namespace {

using testing_support::kZones;
using testing_support::ZonedParser;

struct LocalTime {
    int y, m, d, h, mi;
    double s;
};

struct ParseCase {
    const char* name;
    const char* text;
    LocalTime now;
    const char* expected;  // local date and flags, as ZonedParser::show writes them
};

constexpr LocalTime kWednesday{2025, 3, 12, 15, 0, 0};
constexpr LocalTime kFridayTen{2025, 3, 14, 10, 0, 0};

class Parse : public ::testing::TestWithParam<std::tuple<const char*, ParseCase>> {};

TEST_P(Parse, GivesTheTableAnswer) {
    const auto& [zone, c] = GetParam();
    ZonedParser z(QString::fromLatin1(zone));
    const Instant now = z.local(c.now.y, c.now.m, c.now.d, c.now.h, c.now.mi, c.now.s);
    EXPECT_EQ(z.show(z.parser.parse(QString::fromUtf8(c.text), now)), QString::fromUtf8(c.expected));
}

const ParseCase kParseCases[] = {
    {"NoDueDateWords", "No due date.", kWednesday, "none"},
    {"NoDate", "no date", kWednesday, "none"},
    {"Empty", "   ", kWednesday, "none"},
    {"IsoBeforeNormalisation", "2025-03-04", kWednesday, "2025-03-04 00:00"},
    {"IsoWithStopReadAsCalendarDate", "2025-03-04.", kWednesday, "2025-03-04 00:00"},
    {"EveryRejectedIsNeverADayPhrase", "every blah", kWednesday, "none"},
    {"EverydayIsNoWordEvery", "everyday", kWednesday, "none"},
    {"TimePassedMovesToTomorrow", "9pm", {2025, 3, 12, 21, 30, 0}, "2025-03-13 21:00 time"},
    {"TimeAheadIsToday", "9pm", {2025, 3, 12, 20, 0, 0}, "2025-03-12 21:00 time"},
    {"TimeExactlyNowIsToday", "9pm", {2025, 3, 12, 21, 0, 0}, "2025-03-12 21:00 time"},
    {"Tonight", "tonight", kWednesday, "2025-03-12 20:00 time"},
    {"TonightWithTimeDoesNotRoll", "tonight 9pm", {2025, 3, 12, 22, 0, 0}, "2025-03-12 21:00 time"},
    {"TonightAtBareHour", "tonight at 9", kWednesday, "2025-03-12 09:00 time"},
    {"WeekdayTimePassedRollsAWeek", "friday 9am", kFridayTen, "2025-03-21 09:00 time"},
    {"WeekdayAloneIsToday", "friday", kFridayTen, "2025-03-14 00:00"},
    {"NextWeekdayDoesNotRoll", "next friday 9am", kFridayTen, "2025-03-21 09:00 time"},
    {"ExactDayWinsOverTime", "in 2 hours at 5pm", kWednesday, "2025-03-12 17:00 time"},
    {"TomorrowAtTime", "Tomorrow at 5:30pm", kWednesday, "2025-03-13 17:30 time"},
    {"DateWithTime", "2025-03-04 09:30", kWednesday, "2025-03-04 09:30 time"},
    {"ShortIsoFields", "2025-3-4", kWednesday, "2025-03-04 00:00"},
    {"TimeWithNoDayPhrase", "5pm blah", kWednesday, "none"},
    {"PeriodLeavesUnknownWord", "this afternoon", kWednesday, "none"},
    {"SpanishDayAfterTomorrow", "pasado mañana", kWednesday, "2025-03-14 00:00"},
    {"SpanishMorning", "mañana por la mañana", kWednesday, "2025-03-13 09:00 time"},
    {"SpanishWeekday", "el viernes", kWednesday, "none"},
    {"SpanishWeekdayAlone", "Viernes", kWednesday, "2025-03-14 00:00"},
    {"NumberWords", "in three days", kWednesday, "2025-03-15 00:00"},
    {"Article", "in a week", kWednesday, "2025-03-19 00:00"},
    {"CommaBeforeYear", "jan 5, 2020", kWednesday, "2020-01-05 00:00"},
    {"RecurrenceFirstOccurrence", "every monday at 9am", kWednesday, "2025-03-17 09:00 time recurring"},
    {"RecurrenceWithoutTime", "every other week on tue and thu", kWednesday, "2025-03-13 00:00 recurring"},
    {"HourlyHasTime", "hourly", kWednesday, "2025-03-12 15:00 time recurring"},
    {"DailyAdverb", "daily", kWednesday, "2025-03-12 00:00 recurring"},
    {"RecurrenceWithTextBeforeEvery", "tomorrow every day", kWednesday, "none"},
    {"OverflowingDayCount", "in 99999999999999999999 days", kWednesday, "none"},
    {"OverflowingWeeksTimesSeven", "+1317624576693539401w", kWednesday, "none"},
    {"YearsBeyondTheCalendar", "in 9000 years", kWednesday, "none"},
    {"DaysAcrossBerlinChangeAtTime", "in 20 days", kWednesday, "2025-04-01 00:00"},
};

INSTANTIATE_TEST_SUITE_P(Table, Parse, ::testing::Combine(::testing::ValuesIn(kZones), ::testing::ValuesIn(kParseCases)),
                         [](const auto& info) {
                             std::string zone(std::get<0>(info.param));
                             for (char& c : zone) {
                                 if (c == '/') c = '_';
                             }
                             return zone + "_" + std::get<1>(info.param).name;
                         });

TEST(ParseDst, TimeInTheSpringGapBecomesTheNextValidTime) {
    ZonedParser berlin(QStringLiteral("Europe/Berlin"));
    const Instant now = berlin.local(2025, 3, 12, 15, 0);
    EXPECT_EQ(berlin.show(berlin.parser.parse(QStringLiteral("march 30 2:30am"), now)),
              QStringLiteral("2025-03-30 03:00 time"));
}

TEST(ParseDst, TomorrowAfterTheAutumnChangeStartsAtMidnight) {
    ZonedParser ny(QStringLiteral("America/New_York"));
    const auto parsed = ny.parser.parse(QStringLiteral("tomorrow 9am"), ny.local(2025, 11, 1, 23, 0));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->date.isoString(), QStringLiteral("2025-11-02T14:00:00Z"));  // 09:00 EST
}

TEST(Parse, ReadsTheClockItIsGiven) {
    ZonedParser z(QStringLiteral("UTC"));
    FixedClock clock(z.local(2025, 3, 12, 15, 0));
    EXPECT_EQ(z.show(z.parser.parse(QStringLiteral("tomorrow"), clock)), QStringLiteral("2025-03-13 00:00"));
    clock.advance(24 * 3600);
    EXPECT_EQ(z.show(z.parser.parse(QStringLiteral("tomorrow"), clock)), QStringLiteral("2025-03-14 00:00"));
}

}  // namespace
}  // namespace qiro
