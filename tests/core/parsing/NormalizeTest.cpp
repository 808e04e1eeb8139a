// Normalisation: case, Spanish words, number words, articles, adverbs, spacing.

#include "ParsingTestSupport.h"

namespace qiro {
namespace {

struct NormalizeCase {
    const char* name;
    const char* input;
    const char* expected;
};

class Normalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(Normalize, FoldsIntoGrammarForm) {
    const NormalizeCase& c = GetParam();
    EXPECT_EQ(DateParser::normalize(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected));
}

const NormalizeCase kNormalizeCases[] = {
    {"TrimmedAndLowerCased", "  Tomorrow \n", "tomorrow"},
    {"SpanishTomorrow", "Mañana", "tomorrow"},
    {"SpanishDayAfterTomorrow", "pasado mañana", "in 2 days"},
    {"SpanishMorningBeforeTomorrow", "por la mañana", "morning"},
    {"SpanishWeekdays", "lunes miércoles sábado", "monday wednesday saturday"},
    {"SpanishNextWeek", "la próxima semana", "next week"},
    {"SpanishOnlyAsWholeWord", "hoyo", "hoyo"},
    {"ArticleBeforeUnit", "in a day", "in 1 day"},
    {"AnBeforeUnit", "an hour", "1 hour"},
    {"ArticleElsewhereStays", "a friday", "a friday"},
    {"NumberWords", "every two weeks", "every 2 weeks"},
    {"NumberWordsOnlyWhole", "someone tent", "someone tent"},
    {"AdverbWeekly", "weekly", "every week"},
    {"AdverbAnnually", "annually", "every year"},
    {"LeadingEach", "each monday", "every monday"},
    {"LeadingEv", "ev mon", "every mon"},
    {"LeadingAfter", "after 3 days", "every 3 days"},
    {"AfterInsideStays", "2 days after friday", "2 days after friday"},
    {"RepeatedEvery", "every daily", "every day"},
    {"EveryNext", "every next monday", "every monday"},
    {"FinalFullStopAndCase", "No due date.", "no due date"},
    {"CommaSpacing", "mon , 15th", "mon,15th"},
    {"WhiteSpaceRuns", "next\t\tfriday   5pm", "next friday 5pm"},
    {"QuotesRemoved", "\"tomorrow\"", "tomorrow"},
    {"NonBreakingSpaceCollapsed", "next\xC2\xA0" "friday", "next friday"},
};

INSTANTIATE_TEST_SUITE_P(Table, Normalize, ::testing::ValuesIn(kNormalizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
