// Recurrence phrases: "every", the from-completion mark, the time of day and
// the "starting", "until"/"ending" and "for" modifiers.

#include "ParsingTestSupport.h"

#include <tuple>

namespace qiro {
namespace {

using testing_support::kZones;
using testing_support::ZonedParser;

QString showRecurrence(const ZonedParser& z, const std::optional<Recurrence>& r) {
    if (!r) return QStringLiteral("none");
    QString out = describe(r->rule);
    if (r->fromCompletion) out += QStringLiteral(" from completion");
    if (r->time) {
        out += QStringLiteral(" at %1:%2").arg(r->time->hour, 2, 10, QLatin1Char('0')).arg(r->time->minute, 2, 10, QLatin1Char('0'));
    }
    if (r->start) out += QStringLiteral(" starting ") + z.show(*r->start);
    if (r->end) out += QStringLiteral(" ending ") + z.show(*r->end);
    return out;
}

struct PhraseCase {
    const char* name;
    const char* text;  // as typed: normalised by the test
    const char* expected;
};

class RecurrencePhrase : public ::testing::TestWithParam<std::tuple<const char*, PhraseCase>> {};

TEST_P(RecurrencePhrase, ReadsTheRecurrence) {
    const auto& [zone, c] = GetParam();
    ZonedParser z(QString::fromLatin1(zone));
    const Instant now = z.local(2025, 3, 12, 15, 0);
    const auto r = z.parser.parseRecurrence(DateParser::normalize(QString::fromUtf8(c.text)), now);
    EXPECT_EQ(showRecurrence(z, r), QString::fromUtf8(c.expected));
}

const PhraseCase kPhraseCases[] = {
    {"EveryAlone", "every", "none"},
    {"EveryTimeIsDaily", "every 9am", "interval(day, 1) at 09:00"},
    {"TextBeforeEvery", "tomorrow every day", "none"},
    {"FromCompletion", "every! 2 weeks", "interval(week, 2) from completion"},
    {"AfterIsOrdinary", "after 2 weeks", "interval(week, 2)"},
    {"StartingUntil", "every monday starting tomorrow until fri",
     "weekdays({1}, every 1 weeks) starting 2025-03-13 00:00 ending 2025-03-14 23:59:59"},
    {"ForCountsFromToday", "every day for 2 weeks", "interval(day, 1) ending 2025-03-26 00:00"},
    {"ForAcrossBerlinClockChange", "every day for 3 weeks", "interval(day, 1) ending 2025-04-02 00:00"},
    {"ForCountsFromEarlierStart", "every day starting mon for 2 weeks",
     "interval(day, 1) starting 2025-03-17 00:00 ending 2025-03-31 00:00"},
    {"ForBeforeStartCountsFromToday", "every day for 2 weeks starting mon",
     "interval(day, 1) starting 2025-03-17 00:00 ending 2025-03-26 00:00"},
    {"AndEndingIsOneModifier", "every day starting mon and ending fri",
     "interval(day, 1) starting 2025-03-17 00:00 ending 2025-03-14 23:59:59"},
    {"TimeBeforeFor", "every monday at 9am for 2 weeks", "weekdays({1}, every 1 weeks) at 09:00 ending 2025-03-26 00:00"},
    {"TimeAfterForSpoilsTheLength", "every monday for 2 weeks at 9am", "none"},
    {"ForWithoutALength", "every monday for work", "none"},
    {"UntilWithoutValue", "every day until", "none"},
    {"StartingUnknownDay", "every day starting blah", "none"},
    {"OfEveryMonth", "15th of every month", "list(days {15}, weekdays {})"},
    {"FirstMondayOfEveryMonth", "first monday of every month", "none"},
    {"LastDayOfEveryMonth", "last day of every month", "lastDay(any month)"},
    {"ForLengthTooLargeToRead", "every day for 99999999999999999999 days", "none"},
    {"ForLengthOverflowsInWeeks", "every day for 9223372036854775807 weeks", "none"},
    {"ForLengthBeyondTheCalendar", "every day for 9000 years", "none"},
    {"WeeklyAdverbWithTime", "weekly at 10:30", "interval(week, 1) at 10:30"},
    {"SpanishWeekday", "every lunes", "weekdays({1}, every 1 weeks)"},
};

INSTANTIATE_TEST_SUITE_P(Table, RecurrencePhrase,
                         ::testing::Combine(::testing::ValuesIn(kZones), ::testing::ValuesIn(kPhraseCases)),
                         [](const auto& info) {
                             std::string zone(std::get<0>(info.param));
                             for (char& c : zone) {
                                 if (c == '/') c = '_';
                             }
                             return zone + "_" + std::get<1>(info.param).name;
                         });

TEST(RecurrencePhrase, StartInTheMonthOfAPastYearMovesToItsNextFirstDay) {
    ZonedParser z(QStringLiteral("Europe/Berlin"));
    const auto r = z.parser.parseRecurrence(QStringLiteral("every mondays in march"), z.local(2026, 5, 10, 12, 0));
    ASSERT_TRUE(r);
    EXPECT_EQ(z.show(r->start), QStringLiteral("2027-03-01 00:00"));
}

}  // namespace
}  // namespace qiro
