// The rule forms of the text after "every".

#include "ParsingTestSupport.h"

namespace qiro {
namespace {

struct RuleCase {
    const char* name;
    const char* text;      // normalised rule text
    const char* expected;  // describe() of the rule, " from <date>" for a start, or "none"
};

class RuleForm : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleForm, ReadsTheRule) {
    const RuleCase& c = GetParam();
    testing_support::ZonedParser z(QStringLiteral("UTC"));
    const auto rule = z.parser.parseRule(QString::fromUtf8(c.text));
    QString shown = QStringLiteral("none");
    if (rule) {
        shown = describe(rule->rule);
        if (rule->start) shown += QStringLiteral(" from ") + z.show(*rule->start);
    }
    EXPECT_EQ(shown, QString::fromUtf8(c.expected));
}

const RuleCase kRuleCases[] = {
    {"EmptyIsDaily", "", "interval(day, 1)"},
    {"OtherWeekday", "other weekday", "workdays(2)"},
    {"ThreeWorkdays", "3 workdays", "workdays(3)"},
    {"Weekday", "weekday", "workdays(1)"},
    {"ZeroWorkdays", "0 workdays", "workdays(0)"},
    {"HugeWorkdayCountFallsBackToOne", "99999999999999999999 workdays", "workdays(1)"},
    {"SecondWorkday", "2nd workday", "nthWorkday(2)"},
    {"LastWeekdayOfMarch", "last weekday of march", "lastWorkday(3)"},
    {"LastWorkdayOfTheMonth", "last workday of the month", "lastWorkday(any month)"},
    {"TwoWeeksOnDays", "2 weeks on mon,thu", "weekdays({1,4}, every 2 weeks)"},
    {"OtherWeekOnDays", "other week on tue and thu", "weekdays({2,4}, every 2 weeks)"},
    {"TwoWeeksAlone", "2 weeks", "interval(week, 2)"},
    {"WeekRhythmTooLarge", "99999999999999999999 weeks on mon", "none"},
    {"FirstMonday", "first monday", "nthWeekday(1, 1, any month)"},
    {"LastFridayInDecember", "last fri in dec", "nthWeekday(-1, 5, 12)"},
    {"WeekdayThenOrdinal", "tuesday 2nd", "nthWeekday(2, 2, any month)"},
    {"OfMonthIsNoMonthName", "first monday of month", "none"},
    {"LastDay", "last day", "lastDay(any month)"},
    {"LastDayOfTheMonth", "last day of the month", "lastDay(any month)"},
    {"LastDayOfFebruary", "last day of feb", "lastDay(2)"},
    {"MondaysInJune", "mondays in june", "weekdays({1}, every 1 weeks) from 2000-06-01 00:00"},
    {"MonthThenDay", "jan 15th", "yearly(1, 15)"},
    {"DayOfMonthName", "15th of january", "yearly(1, 15)"},
    {"NumericMonthFirst", "1/15", "yearly(1, 15)"},
    {"NumericDayFirst", "15/1", "yearly(1, 15)"},
    {"LeapDay", "feb 29", "yearly(2, 29)"},
    {"NoSuchYearlyDay", "feb 30", "none"},
    {"NoSuchNumericDay", "13/14", "none"},
    {"MonthOnTheThirtyFirst", "month on the 31st", "list(days {31}, weekdays {})"},
    {"ThirtyFirstOfTheMonth", "31st of the month", "list(days {31}, weekdays {})"},
    {"MonthOnTooLargeADay", "month on the 45th", "none"},
    {"FortyFifthOfMonth", "45th of month", "list(days {45}, weekdays {})"},
    {"OtherDay", "other day", "interval(day, 2)"},
    {"ZeroDays", "0 days", "none"},
    {"NinetyMinutes", "90 minutes", "interval(minute, 90)"},
    {"SecondWeekReadsAsTwoWeeks", "2nd week", "interval(week, 2)"},
    {"HugeIntervalFallsBackToOne", "99999999999999999999 days", "interval(day, 1)"},
    {"FirstAndFifteenth", "1st and 15th", "list(days {1,15}, weekdays {})"},
    {"WeekdayAndDay", "mon,15th", "list(days {15}, weekdays {1})"},
    {"TwoWeekdays", "mon and wed", "weekdays({1,3}, every 1 weeks)"},
    {"SingleWeekday", "monday", "weekdays({1}, every 1 weeks)"},
    {"PluralWeekday", "mondays", "weekdays({1}, every 1 weeks)"},
    {"OrdinalsBeforeAWeekdayList", "1st and 3rd monday", "none"},
    {"DayBeyondAnyMonth", "the 32nd", "none"},
    {"UnknownWord", "blah", "none"},
};

INSTANTIATE_TEST_SUITE_P(Table, RuleForm, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeekdaySet, SkipsPiecesThatAreNoWeekday) {
    EXPECT_EQ(DateParser::weekdaySet(QStringLiteral("mon,xx and fri")), (WeekdaySet{1, 5}));
    EXPECT_TRUE(DateParser::weekdaySet(QString()).isEmpty());
}

}  // namespace
}  // namespace qiro
