// Word tables of the grammar: weekdays, months, ordinals and units.

#include "ParsingTestSupport.h"

#include "QiroCore/Parsing/Grammar.h"
#include "QiroCore/Parsing/Regex.h"

namespace qiro {
namespace {

TEST(Grammar, WeekdayNumberReadsTheFirstTwoLetters) {
    const struct {
        const char16_t* word;
        std::optional<int> number;
    } cases[] = {{u"monday", 1}, {u"mo", 1}, {u"tues", 2}, {u"wed", 3}, {u"thurs", 4}, {u"fri", 5},
                 {u"sat.", 6},   {u"sun", 7}, {u"m", std::nullopt}, {u"xx", std::nullopt}, {u"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(Grammar::weekdayNumber(c.word), c.number) << QString::fromUtf16(c.word).toStdString();
}

TEST(Grammar, WeekdayPatternNeedsMoreThanTwoLetters) {
    const Regex whole = Regex::whole(Grammar::weekdayPattern);
    EXPECT_TRUE(whole.hasMatch(u"Monday"));
    EXPECT_TRUE(whole.hasMatch(u"MONDAY"));
    EXPECT_TRUE(whole.hasMatch(u"mondays"));
    EXPECT_TRUE(whole.hasMatch(u"thu's"));
    EXPECT_FALSE(whole.hasMatch(u"mo"));
}

TEST(Grammar, MonthNumberReadsTheFirstThreeLetters) {
    const struct {
        const char16_t* word;
        std::optional<int> number;
    } cases[] = {{u"jan", 1},  {u"february", 2}, {u"sept", 9}, {u"june", 6}, {u"dec.", 12},
                 {u"month", std::nullopt}, {u"ma", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(Grammar::monthNumber(c.word), c.number) << QString::fromUtf16(c.word).toStdString();
}

TEST(Grammar, OrdinalReadsWordsAndLeadingDigits) {
    const struct {
        const char16_t* word;
        std::optional<long long> value;
    } cases[] = {{u"first", 1}, {u"fifth", 5}, {u"last", -1}, {u"21st", 21}, {u"3rd", 3}, {u"0th", 0},
                 {u"tenth", std::nullopt}, {u"th", std::nullopt},
                 // Digits of another script are numeric but do not read as a number.
                 {u"\u0663rd", std::nullopt},
                 {u"99999999999999999999th", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(Grammar::ordinal(c.word), c.value) << QString::fromUtf16(c.word).toStdString();
}

TEST(Grammar, UnitTestsPrefixesInOrder) {
    using U = Grammar::Unit;
    const struct {
        const char16_t* word;
        std::optional<U> unit;
    } cases[] = {{u"mins", U::minute}, {u"minutes", U::minute}, {u"mos", U::month}, {u"months", U::month},
                 {u"h", U::hour},      {u"hrs", U::hour},       {u"d", U::day},     {u"w", U::week},
                 {u"wks", U::week},    {u"y", U::year},         {u"m", std::nullopt}, {u"", std::nullopt},
                 {u"x", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(Grammar::unit(c.word), c.unit) << QString::fromUtf16(c.word).toStdString();
}

}  // namespace
}  // namespace qiro
