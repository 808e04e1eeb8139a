// Dates of a recurrence: the first occurrence when a phrase is typed, and the
// next due date when a recurring task is completed (with its catch-up).

#include "ParsingTestSupport.h"

#include <random>

namespace qiro {
namespace {

using testing_support::ZonedParser;

class Occurrence : public ::testing::TestWithParam<const char*> {
protected:
    ZonedParser z{QString::fromLatin1(GetParam())};

    QString first(const char* phrase, Instant now) const { return z.show(z.parser.parse(QString::fromUtf8(phrase), now)); }
    QString next(const char* phrase, Instant due, Instant completed) const {
        return z.show(z.parser.nextOccurrence(QString::fromUtf8(phrase), due, completed));
    }
};

TEST_P(Occurrence, SubDayIntervalStartsOnTheNextWholeHour) {
    EXPECT_EQ(first("every 15 min", z.local(2025, 3, 12, 10, 20)), QStringLiteral("2025-03-12 11:00 time recurring"));
    EXPECT_EQ(first("every 15 min", z.local(2025, 3, 12, 10, 0)), QStringLiteral("2025-03-12 10:00 time recurring"));
}

TEST_P(Occurrence, TimedDailyStartsTodayUnlessThePassed) {
    EXPECT_EQ(first("every day at 9am", z.local(2025, 3, 12, 8, 0)), QStringLiteral("2025-03-12 09:00 time recurring"));
    EXPECT_EQ(first("every day at 9am", z.local(2025, 3, 12, 10, 0)), QStringLiteral("2025-03-13 09:00 time recurring"));
    EXPECT_EQ(first("every 3 days at 9am", z.local(2025, 3, 12, 10, 0)), QStringLiteral("2025-03-15 09:00 time recurring"));
}

TEST_P(Occurrence, ReferenceIsInclusive) {
    EXPECT_EQ(first("every monday at 9am", z.local(2025, 3, 10, 9, 0)), QStringLiteral("2025-03-10 09:00 time recurring"));
}

TEST_P(Occurrence, WeekRhythmCountsFromThePreviousDate) {
    EXPECT_EQ(first("every 2 weeks on monday", z.local(2025, 3, 11, 12, 0)), QStringLiteral("2025-03-17 00:00 recurring"));
    EXPECT_EQ(next("every 2 weeks on monday", z.local(2025, 3, 17), z.local(2025, 3, 17, 18, 0)),
              QStringLiteral("2025-03-31 00:00 recurring"));
}

TEST_P(Occurrence, DaysTheMonthLacksFallOnItsLastDay) {
    const auto r = z.parser.parseRecurrence(QStringLiteral("every 31st"), z.local(2025, 1, 1));
    ASSERT_TRUE(r);
    std::optional<Instant> t = z.local(2025, 1, 31);
    QStringList seen;
    for (int i = 0; i < 3 && t; ++i) {
        t = z.parser.occurrenceAfter(*r, *t);
        seen << z.show(t);
    }
    EXPECT_EQ(seen, (QStringList{"2025-02-28 00:00", "2025-03-31 00:00", "2025-04-30 00:00"}));
}

TEST_P(Occurrence, RareDaysAreFoundOrGiveNothing) {
    const Instant now = z.local(2025, 3, 12, 15, 0);
    EXPECT_EQ(first("every feb 29", now), QStringLiteral("2028-02-29 00:00 recurring"));
    EXPECT_EQ(first("every 5th friday", now), QStringLiteral("2025-05-30 00:00 recurring"));
    EXPECT_EQ(next("every 5th friday", z.local(2025, 5, 30), z.local(2025, 5, 30, 9, 0)),
              QStringLiteral("2025-08-29 00:00 recurring"));
    EXPECT_EQ(first("every 0th of the month", now), QStringLiteral("none"));
    // 2097 ... 2103 have no 29 February: more than five years without a match.
    EXPECT_EQ(next("every feb 29", z.local(2096, 2, 29), z.local(2096, 2, 29, 12, 0)), QStringLiteral("none"));
}

// The catch-up cases: a date-only daily task, a timed one, sub-day grids.
TEST_P(Occurrence, CompletingADailyTaskLate) {
    EXPECT_EQ(next("every day", z.local(2025, 3, 10), z.local(2025, 3, 12, 14, 0)), QStringLiteral("2025-03-12 00:00 recurring"));
    EXPECT_EQ(next("every day", z.local(2025, 3, 10), z.local(2025, 3, 9, 14, 0)), QStringLiteral("2025-03-11 00:00 recurring"));
    EXPECT_EQ(next("every day at 9am", z.local(2025, 3, 10, 9, 0), z.local(2025, 3, 12, 10, 0)),
              QStringLiteral("2025-03-13 09:00 time recurring"));
}

TEST_P(Occurrence, SubDayIntervalsStayOnTheGridOrCountFromCompletion) {
    EXPECT_EQ(next("every 2 hours", z.local(2025, 3, 12, 9, 0), z.local(2025, 3, 12, 15, 20)),
              QStringLiteral("2025-03-12 17:00 time recurring"));
    EXPECT_EQ(next("every! 2 hours", z.local(2025, 3, 12, 9, 0), z.local(2025, 3, 12, 15, 20)),
              QStringLiteral("2025-03-12 17:20 time recurring"));
}

TEST_P(Occurrence, FromCompletionCountsFromTheDayOfCompletion) {
    EXPECT_EQ(next("every! 3 days", z.local(2025, 3, 1), z.local(2025, 3, 12, 23, 10)), QStringLiteral("2025-03-15 00:00 recurring"));
    EXPECT_EQ(next("every! 3 days", z.local(2025, 3, 1), z.local(2025, 3, 12, 0, 5)), QStringLiteral("2025-03-15 00:00 recurring"));
}

TEST_P(Occurrence, MonthlyOnThe31stStaysShortAfterFebruary) {
    const auto feb = z.parser.nextOccurrence(QStringLiteral("every month"), z.local(2025, 1, 31), z.local(2025, 1, 31, 8, 0));
    ASSERT_TRUE(feb);
    EXPECT_EQ(z.show(feb->date), QStringLiteral("2025-02-28 00:00"));
    EXPECT_EQ(next("every month", feb->date, feb->date.adding(3600)), QStringLiteral("2025-03-28 00:00 recurring"));
}

TEST_P(Occurrence, SeriesEndsAtItsUntilDay) {
    EXPECT_EQ(next("every day until mar 20", z.local(2025, 3, 20), z.local(2025, 3, 20, 12, 0)), QStringLiteral("none"));
    EXPECT_EQ(next("every day until mar 20", z.local(2025, 3, 18), z.local(2025, 3, 18, 12, 0)),
              QStringLiteral("2025-03-19 00:00 recurring"));
}

TEST_P(Occurrence, StartOfAMonthRuleMovesToTheNextYear) {
    EXPECT_EQ(next("every mondays in march", z.local(2027, 3, 15), z.local(2027, 3, 15, 9, 0)),
              QStringLiteral("2028-03-06 00:00 recurring"));
    EXPECT_EQ(next("every mondays in march", z.local(2027, 3, 1), z.local(2027, 3, 1, 9, 0)),
              QStringLiteral("2027-03-08 00:00 recurring"));
}

TEST_P(Occurrence, DailyTimeAcrossTheSpringChange) {
    // Berlin's 02:30 on 30 March does not exist: that day's occurrence is 03:00.
    const QString expected = QString::fromLatin1(GetParam()) == u"Europe/Berlin" ? QStringLiteral("2025-03-30 03:00 time recurring")
                                                                               : QStringLiteral("2025-03-30 02:30 time recurring");
    EXPECT_EQ(next("every day at 2:30am", z.local(2025, 3, 29, 2, 30), z.local(2025, 3, 29, 8, 0)), expected);
    EXPECT_EQ(next("every day at 2:30am", z.local(2025, 3, 30, 3, 0), z.local(2025, 3, 30, 8, 0)),
              QStringLiteral("2025-03-31 02:30 time recurring"));
}

TEST_P(Occurrence, NotRecurringWordsGiveNothing) {
    EXPECT_EQ(next("tomorrow", z.local(2025, 3, 12), z.local(2025, 3, 12, 9, 0)), QStringLiteral("none"));
    EXPECT_EQ(next("every blah", z.local(2025, 3, 12), z.local(2025, 3, 12, 9, 0)), QStringLiteral("none"));
}

// Regression: the catch-up used to make one pass per missed occurrence, so a
// daily task overdue for decades (or a corrupt due date far in the past) kept
// the caller busy for a very long time. It now jumps over the missed ones.
TEST_P(Occurrence, CatchUpOverDecadesAndCenturiesReturnsTheSameDate) {
    EXPECT_EQ(next("every day", z.local(1990, 1, 1), z.local(2025, 3, 12, 15, 0)), QStringLiteral("2025-03-12 00:00 recurring"));
    EXPECT_EQ(next("every day at 9am", z.local(1990, 1, 1, 9, 0), z.local(2025, 3, 12, 15, 0)),
              QStringLiteral("2025-03-13 09:00 time recurring"));
    EXPECT_EQ(next("every weekday", z.local(1, 1, 3), z.local(9999, 6, 5, 12, 0)), QStringLiteral("9999-06-07 00:00 recurring"));
    EXPECT_EQ(next("every day", z.local(1, 1, 3), z.local(9999, 6, 1, 12, 0)), QStringLiteral("9999-06-01 00:00 recurring"));
    EXPECT_EQ(next("every other week on fri", z.local(1, 1, 5), z.local(9999, 6, 1, 12, 0)), QStringLiteral("9999-06-04 00:00 recurring"));
    EXPECT_EQ(next("every 2nd tuesday", z.local(1, 1, 10), z.local(9999, 6, 1, 12, 0)), QStringLiteral("9999-06-08 00:00 recurring"));
    // On the grid of the due date, here whole UTC minutes (zone offsets of year 1 had seconds).
    const Instant dueInYearOne = testing_support::ZonedParser(QStringLiteral("UTC")).local(1, 1, 3);
    EXPECT_EQ(next("every minute", dueInYearOne, z.local(9999, 6, 1, 12, 0, 30)), QStringLiteral("9999-06-01 12:01 time recurring"));
}

TEST_P(Occurrence, WeekRhythmTooLargeForTheCalendarHasNoNextDate) {
    const Instant now = z.local(2025, 3, 12, 15, 0);
    EXPECT_EQ(first("every 1317624576693539401 weeks on mon", now), QStringLiteral("2025-03-17 00:00 recurring"));
    EXPECT_EQ(next("every 1317624576693539401 weeks on mon", z.local(2025, 3, 17), z.local(2025, 3, 17, 9, 0)),
              QStringLiteral("none"));
    EXPECT_EQ(next("every 1000 weeks on mon", z.local(2025, 3, 17), z.local(2025, 3, 17, 9, 0)),
              QStringLiteral("2044-05-16 00:00 recurring"));
    EXPECT_EQ(next("every 9223372036854775807 workdays", z.local(2025, 3, 17), z.local(2025, 3, 17, 9, 0)), QStringLiteral("none"));
}

// The catch-up with its jumps gives what visiting every missed occurrence
// gives: a naive reference walks them one by one through occurrenceAfter.
std::optional<Instant> naiveNext(const DateParser& parser, const QString& phrase, Instant due, Instant completed) {
    const auto r = parser.parseRecurrence(DateParser::normalize(phrase), due);
    if (!r) return std::nullopt;
    if (r->fromCompletion) return parser.occurrenceAfter(*r, completed);
    Instant after = completed;
    if (!r->hasTime()) after = parser.at(std::nullopt, completed)->adding(-1);
    Instant from = due;
    if (r->isSubDay()) {
        const auto& interval = std::get<Recurrence::Interval>(r->rule);
        const double step = static_cast<double>(interval.count) * (interval.unit == Grammar::Unit::hour ? 3600 : 60);
        from = due.adding(std::max(0.0, std::floor(after.secondsSince(due) / step)) * step);
    }
    for (;;) {
        const auto next = parser.occurrenceAfter(*r, from);
        if (!next || *next > after) return next;
        from = *next;
    }
}

TEST_P(Occurrence, CatchUpMatchesVisitingEveryMissedOccurrence) {
    const char* phrases[] = {
        "every day", "every 3 days at 9am", "every week", "every 2 weeks on mon,thu", "every other week on fri",
        "every 3 weeks on sat and sun", "every weekday", "every 3 workdays", "every 2nd workday", "every last workday",
        "every mon and wed 8:15am", "every 1st and 15th", "every 31st", "every last day", "every 5th friday",
        "every first monday", "every last fri in dec", "every feb 29", "every jan 15th", "every 45th of month",
        "every month", "every 2 months at 18:00", "every year", "every 5 hours", "every 90 minutes",
        "every day until dec 31 2030", "every monday starting jan 5 2020", "every day for 10 years",
        "every! 2 days", "every workday at 7am",
    };
    std::mt19937_64 random(20250312);
    std::uniform_int_distribution<int> phraseIndex(0, std::size(phrases) - 1);
    std::uniform_real_distribution<double> dueSeconds(0, 35.0 * 365 * 86400);
    std::uniform_real_distribution<double> lateBy(-10.0 * 86400, 12.0 * 365 * 86400);
    const Instant base = z.local(1995, 1, 1);
    for (int i = 0; i < 250; ++i) {
        const QString phrase = QString::fromLatin1(phrases[phraseIndex(random)]);
        // Due dates are whole minutes, as typed dates are.
        const Instant due{std::floor(base.adding(dueSeconds(random)).secondsSince2001 / 60) * 60};
        const Instant completed = due.adding(lateBy(random));
        const auto expected = naiveNext(z.parser, phrase, due, completed);
        const auto actual = z.parser.nextOccurrence(phrase, due, completed);
        EXPECT_EQ(z.show(actual ? std::optional<Instant>(actual->date) : std::nullopt), z.show(expected))
            << phrase.toStdString() << " due " << z.show(due).toStdString() << " completed " << z.show(completed).toStdString();
    }
}

// The search for the next matching day jumps over months that cannot match;
// it finds what looking at each of the 1830 days in turn finds.
TEST_P(Occurrence, MatchingDaySearchEqualsLookingAtEveryDay) {
    const char* rules[] = {"mon,thu", "weekday", "1st and 31st", "45th of month", "last day", "last day of feb",
                           "5th friday", "last fri in dec", "2nd workday", "last workday of june", "feb 29", "jan 15th",
                           "first monday", "0th of month", "23rd workday", "mon,15th", "5th monday of feb"};
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> pickRule(0, std::size(rules) - 1);
    std::uniform_int_distribution<int> pickDay(0, 40 * 365);
    const CivilDate origin{1990, 1, 1};
    for (int i = 0; i < 400; ++i) {
        const char* text = rules[pickRule(random)];
        const auto rule = z.parser.parseRule(QString::fromLatin1(text));
        ASSERT_TRUE(rule) << text;
        Recurrence r;
        r.rule = rule->rule;
        if (i % 2) r.time = TimeOfDay{9, 30};
        const Instant from = z.calendar.instant(CivilDate::fromDayNumber(origin.dayNumber() + pickDay(random)), 11, 0);
        const std::optional<Instant> reference = i % 3 == 0 ? std::optional<Instant>(from) : std::nullopt;

        std::optional<Instant> expected;
        Instant day = *z.parser.at(std::nullopt, from);
        for (int k = 0; k < 1830 && !expected; ++k) {
            if (z.parser.dayMatches(r.rule, day)) {
                const auto candidate = z.parser.at(r.time, day);
                if (!reference || *candidate >= *reference) expected = candidate;
            }
            day = *z.parser.addDays(1, day);
        }
        EXPECT_EQ(z.show(z.parser.nextMatchingDay(r, from, reference)), z.show(expected))
            << describe(r.rule).toStdString() << " from " << z.show(from).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, Occurrence, ::testing::ValuesIn(testing_support::kZones), [](const auto& info) {
    std::string s(info.param);
    for (char& c : s) {
        if (c == '/') c = '_';
    }
    return s;
});

}  // namespace
}  // namespace qiro
