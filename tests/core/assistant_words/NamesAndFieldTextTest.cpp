// The name toolkit and field text normalisation: pure functions of strings.

#include "QiroCore/Assistant/TalkFieldText.h"
#include "QiroCore/Assistant/TalkNames.h"
#include "QiroCore/Assistant/TalkToolFailure.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace TalkNames;

TEST(TalkNames, CourtesyWordsGoFromBothEnds) {
    EXPECT_EQ(stripCourtesyWords(QStringLiteral("please, can you tag it urgent, thanks!")), QStringLiteral("tag it urgent"));
    EXPECT_EQ(stripCourtesyWords(QStringLiteral("Hey kiv, move it to Work.")), QStringLiteral("move it to Work"));
    EXPECT_EQ(stripCourtesyWords(QStringLiteral("please")), QString());
    EXPECT_EQ(stripCourtesyWords(QStringLiteral("  pls could you add milk please?  ")), QStringLiteral("add milk"));
}

TEST(TalkNames, WholeMatchGroupsMarkAbsentGroups) {
    const std::optional<Groups> g =
        wholeMatchGroups(QStringLiteral("(add|remove)\\s+(\\w+)(?:\\s+to\\s+(.+))?"), QStringLiteral("ADD milk"));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->size(), 4);
    EXPECT_EQ((*g)[1], QStringLiteral("ADD"));
    EXPECT_EQ((*g)[2], QStringLiteral("milk"));
    EXPECT_FALSE((*g)[3].has_value());
    EXPECT_FALSE(wholeMatchGroups(QStringLiteral("add"), QStringLiteral("add milk")));
    EXPECT_FALSE(wholeMatchGroups(QStringLiteral("(unclosed"), QStringLiteral("(unclosed")));
}

TEST(TalkNames, CleanNormalisedAndSingular) {
    EXPECT_EQ(cleanName(QStringLiteral("  \"@Errands\"  ")), QStringLiteral("Errands"));
    EXPECT_EQ(cleanName(QStringLiteral("#home")), QStringLiteral("home"));
    EXPECT_EQ(cleanName(QStringLiteral("\u2018kiv's list\u2019")), QStringLiteral("kiv's list"));
    EXPECT_EQ(normalizedName(QStringLiteral("  Deep_Work  Plan")), QStringLiteral("deep work plan"));
    EXPECT_EQ(normalizedName(QStringLiteral("Caf\u00E9")), QStringLiteral("cafe"));
    EXPECT_EQ(normalizedName(QStringLiteral("\uFF37ork")), QStringLiteral("work"));
    const std::pair<const char*, const char*> singulars[] = {
        {"categories", "category"}, {"classes", "class"}, {"boxes", "box"}, {"matches", "match"},
        {"errands", "errand"},      {"bus", "bus"},       {"glass", "glass"}, {"ies", "ies"},
        {"wishes", "wish"},         {"Buzzes", "buzz"},   {"as", "as"},
    };
    for (const auto& [word, singular] : singulars)
        EXPECT_EQ(singularName(QString::fromUtf8(word)), QString::fromUtf8(singular)) << word;
}

TEST(TalkNames, NameWordsInOrderAndWhole) {
    EXPECT_TRUE(containsNameWords(QStringLiteral("Errands"), QStringLiteral("tag it @errands please")));
    EXPECT_FALSE(containsNameWords(QStringLiteral("deep work"), QStringLiteral("work deep")));
    EXPECT_TRUE(containsNameWords(QStringLiteral("deep work"), QStringLiteral("tag it with Deep Work now")));
    EXPECT_FALSE(containsNameWords(QStringLiteral("work"), QStringLiteral("homework")));
    EXPECT_FALSE(containsNameWords(QStringLiteral("?!"), QStringLiteral("?!")));
    EXPECT_TRUE(containsNameWords(QStringLiteral("category"), QStringLiteral("the categories")));
}

TEST(TalkNames, MatchNameExactThenLooseAndAsksWhenSeveral) {
    EXPECT_EQ(matchName(QStringLiteral("errand"), {QStringLiteral("Errands"), QStringLiteral("Home")}),
              QStringLiteral("Errands"));
    EXPECT_EQ(matchName(QStringLiteral("garden"), {QStringLiteral("Work")}), std::nullopt);
    EXPECT_EQ(matchName(QStringLiteral("Errands"), {QStringLiteral("Errand"), QStringLiteral("errands")}),
              QStringLiteral("errands"));  // the exact pass wins before the loose one
    try {
        matchName(QStringLiteral("work"), {QStringLiteral("Work"), QStringLiteral("WORK")});
        FAIL();
    } catch (const TalkToolFailure& failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("Several names match work; which one do you mean?"));
    }
}

TEST(TalkNames, SplitSpokenLists) {
    EXPECT_EQ(splitNameList(QStringLiteral("\"rock and roll\" and jazz, \u2018late night\u2019")),
              (QStringList{QStringLiteral("rock and roll"), QStringLiteral("jazz"), QStringLiteral("late night")}));
    EXPECT_EQ(splitNameList(QStringLiteral("kiv's list, errands")),
              (QStringList{QStringLiteral("kiv's list"), QStringLiteral("errands")}));
    EXPECT_EQ(splitNameList(QStringLiteral("urgent and")), QStringList{QStringLiteral("urgent and")});
    EXPECT_EQ(splitNameList(QStringLiteral("work, , home AND errands")),
              (QStringList{QStringLiteral("work"), QStringLiteral("home"), QStringLiteral("errands")}));
    EXPECT_TRUE(splitNameList(QStringLiteral(" , ")).isEmpty());
}

TEST(FieldText, IsoDaysAndPriorityTokens) {
    using TalkFieldText::normalizeFieldText;
    struct Row {
        const char* in;
        const char* out;
        std::optional<Priority> priority;
    };
    const Row rows[] = {
        {"2026-03-05 p2", "3/5/2026", Priority::p2},
        {"P4, tomorrow 9am", "tomorrow 9am", Priority::p4},
        {"every monday priority 1", "every monday", Priority::p1},
        {"Monday PRIORITY 2", "Monday", Priority::p2},
        {"éP2", "éP2", std::nullopt},
        {"friday p1 p3", "friday", Priority::p1},
        {"p12", "p12", std::nullopt},
        {"top3", "top3", std::nullopt},
        {"p5", "p5", std::nullopt},
        {"2026-3-5", "3/5/2026", std::nullopt},
        {"2026-12-25", "12/25/2026", std::nullopt},
        {"20260305", "20260305", std::nullopt},
        {" tomorrow ", " tomorrow ", std::nullopt},
        {"2026-03-05, P3", "3/5/2026", Priority::p3},
    };
    for (const Row& r : rows) {
        const TalkFieldText::Normalized n = normalizeFieldText(QString::fromUtf8(r.in));
        EXPECT_EQ(n.text, QString::fromUtf8(r.out)) << r.in;
        EXPECT_EQ(n.priority, r.priority) << r.in;
    }
}

}  // namespace
}  // namespace qiro
