// Task outcome answers to replies, and the finishing stage of the OpenRouter
// request (fallback to the research, cleaning, sources and cost sums).

#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/ModelClients/OutcomeFinishing.h"

#include <gtest/gtest.h>

using namespace qiro;
using Outcome = AgentHandoff::Outcome;

namespace {

const CivilCalendar kCalendar(QStringLiteral("Europe/Berlin"));
const Instant kNow{800'000'000};

class OutcomeParsingTest : public ::testing::Test {
protected:
    OpenRouterReply parse(const std::string& answer) {
        return OpenRouterClient::parseOutcome(QString::fromStdString(answer), kNow, kCalendar);
    }
    std::optional<OpenRouterFailure> failureOf(const std::string& answer) {
        try {
            parse(answer);
            return std::nullopt;
        } catch (const OpenRouterError& e) {
            return e.failure();
        }
    }
};

TEST_F(OutcomeParsingTest, KindsBecomeOutcomes) {
    EXPECT_EQ(parse(R"({"kind":"done","text":"Done.","options":[],"suggested":0})").outcome, Outcome::done());
    const OpenRouterReply ready = parse(R"({"kind":"ready","text":"  Draft\nbelow  ","options":[],"suggested":0})");
    EXPECT_EQ(ready.outcome, Outcome::ready(QStringLiteral("Review"), QStringLiteral("  Draft\nbelow  ")));
    EXPECT_EQ(ready.text, QStringLiteral("  Draft\nbelow  ")) << "the text stays as answered";
    const OpenRouterReply yours = parse(R"({"kind":"yours","text":"\n\nI can't book.\nMore","options":[],"suggested":0})");
    EXPECT_EQ(yours.outcome, Outcome::yours(QStringLiteral("I can't book.")));
    EXPECT_EQ(yours.text, QStringLiteral("\n\nI can't book.\nMore"));
    for (const OpenRouterReply& r : {ready, yours}) {
        EXPECT_TRUE(r.sources.isEmpty());
        EXPECT_FALSE(r.searches || r.costMicros || r.outcomeCostMicros || r.taskIntent);
    }
}

TEST_F(OutcomeParsingTest, RefusedAnswers) {
    const std::string text8000 = std::string(8000, 'x');
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {
        {"not JSON", "kind: done"},
        {"an array", "[]"},
        {"an unknown key", R"({"kind":"done","text":"t","options":[],"suggested":0,"extra":1})"},
        {"no kind", R"({"text":"t","options":[],"suggested":0})"},
        {"kind not text", R"({"kind":1,"text":"t","options":[],"suggested":0})"},
        {"unknown kind", R"({"kind":"Done","text":"t","options":[],"suggested":0})"},
        {"suggest is never answered", R"({"kind":"suggest","text":"t","options":[],"suggested":0})"},
        {"no text", R"({"kind":"done","options":[],"suggested":0})"},
        {"blank text", R"({"kind":"done","text":" \n\t ","options":[],"suggested":0})"},
        {"text of 8,001 characters", R"({"kind":"done","text":")" + text8000 + R"(x","options":[],"suggested":0})"},
        {"no options", R"({"kind":"done","text":"t","suggested":0})"},
        {"options not texts", R"({"kind":"done","text":"t","options":[1],"suggested":0})"},
        {"no suggested, even for done", R"({"kind":"done","text":"t","options":[]})"},
        {"suggested as text", R"({"kind":"done","text":"t","options":[],"suggested":"0"})"},
        {"suggested with a fraction", R"({"kind":"done","text":"t","options":[],"suggested":0.5})"},
        {"question suggesting past the end", R"({"kind":"question","text":"q?","options":["a","b"],"suggested":2})"},
        {"question suggesting below zero", R"({"kind":"question","text":"q?","options":["a","b"],"suggested":-1})"},
        {"tools without operations", R"({"kind":"tools","text":"t","options":[],"suggested":0,"operations":[]})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.answer), OpenRouterFailure::malformed) << c.name;
    EXPECT_EQ(failureOf(R"({"kind":"done","text":")" + text8000 + R"(","options":[],"suggested":0})"), std::nullopt);
    EXPECT_EQ(failureOf(R"({"kind":"done","text":"t","options":[],"suggested":1.0})"), std::nullopt);
}

TEST_F(OutcomeParsingTest, QuestionsOfferAtMostThreeDistinctOptions) {
    const struct {
        const char* name;
        const char* answer;
        Outcome outcome;
    } cases[] = {
        {"trimmed duplicates and blanks go", R"({"kind":"question","text":"Which?","options":["A"," A ","","B"],"suggested":1})",
         Outcome::question({QStringLiteral("Which?"), {QStringLiteral("A"), QStringLiteral("B")}, 0})},
        {"the suggested fifth takes the third place",
         R"({"kind":"question","text":"Which?","options":["a","b","c","d","e"],"suggested":4})",
         Outcome::question({QStringLiteral("Which?"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("e")}, 2})},
        {"one option hands the task back", R"({"kind":"question","text":"Only one?\nmore","options":["a"],"suggested":0})",
         Outcome::yours(QStringLiteral("Only one?"))},
        {"a blank suggestion hands the task back", R"({"kind":"question","text":"Q","options":["a","b"," "],"suggested":2})",
         Outcome::yours(QStringLiteral("Q"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.answer).outcome, c.outcome) << c.name;

    const std::string longOption(201, 'o');
    EXPECT_EQ(parse(R"({"kind":"question","text":"Q","options":["a",")" + longOption + R"(","b"],"suggested":0})").outcome,
              Outcome::question({QStringLiteral("Q"), {QStringLiteral("a"), QStringLiteral("b")}, 0}))
        << "an option over 200 characters is left out";
}

TEST_F(OutcomeParsingTest, ToolsDecodeTheirMembersAsAnIntentFromTheModel) {
    const OpenRouterReply reply = parse(
        R"({"kind":"tools","text":"Task change","options":[],"suggested":0,"operations":[{"action":"taskCreate","scope":"named","target":"Buy milk","value":""}],"selection":"all","index":0})");
    EXPECT_EQ(reply.outcome, Outcome::yours(QStringLiteral("Task change")));
    EXPECT_EQ(reply.text, QStringLiteral("Task change"));
    ASSERT_TRUE(reply.taskIntent.has_value());
    EXPECT_EQ(reply.taskIntent->kind, TalkIntent::Kind::tools);
    ASSERT_EQ(reply.taskIntent->operations.size(), 1);
    EXPECT_EQ(reply.taskIntent->operations[0].action, AppCommandRegistry::Action::taskCreate);
    EXPECT_EQ(reply.taskIntent->operations[0].target, QStringLiteral("Buy milk"));
    EXPECT_EQ(reply.taskIntent->origin, TalkIntent::Origin::modelReply) << "decoded from a model, so never permission";

    // The decoder's own refusal passes through unchanged, never as `malformed`.
    try {
        parse(R"({"kind":"tools","text":"t","options":[],"suggested":0,"operations":[{"action":"noSuchAction","scope":"named","target":"x","value":""}],"selection":"all","index":0})");
        FAIL() << "an unknown action was accepted";
    } catch (const OpenRouterError& e) {
        FAIL() << "the decoder's failure became " << rawValue(e.failure());
    } catch (const std::exception&) {
    }
}

OpenRouterResearch researched(const QString& text, int sources, std::optional<std::int64_t> cost = 1200) {
    OpenRouterResearch research;
    research.text = text;
    for (int i = 1; i <= sources; ++i)
        research.sources.append(OpenRouterSource(QUrl(QStringLiteral("https://s%1.org/").arg(i)), QStringLiteral("S%1").arg(i)));
    research.searches = 2;
    research.costMicros = cost;
    return research;
}

OpenRouterReply finish(std::optional<QByteArray> answer, std::exception_ptr failure, const OpenRouterResearch& research,
                       std::optional<std::int64_t> outcomeCost) {
    RouterReceipt receipt;
    receipt.record(outcomeCost);
    return finishTaskOutcome(answer, failure, receipt, research, kNow, kCalendar);
}

TEST_F(OutcomeParsingTest, FinishingAddsResearchAndSumsKnownCosts) {
    const QByteArray answer = R"({"kind":"ready","text":"Go in May [1].","options":[],"suggested":0})";
    const OpenRouterReply reply = finish(answer, nullptr, researched(QStringLiteral("r"), 2), 800);
    EXPECT_EQ(reply.outcome, Outcome::ready(QStringLiteral("Review"), QStringLiteral("Go in May [1].")));
    EXPECT_EQ(reply.sources.size(), 2);
    EXPECT_EQ(reply.searches, 2);
    EXPECT_EQ(reply.outcomeCostMicros, 800);
    EXPECT_EQ(reply.costMicros, 2000);

    const OpenRouterReply unknown = finish(answer, nullptr, researched(QStringLiteral("r"), 2, std::nullopt), 800);
    EXPECT_EQ(unknown.costMicros, std::nullopt);
    EXPECT_EQ(unknown.outcomeCostMicros, 800);
    EXPECT_EQ(finish(answer, nullptr, researched(QStringLiteral("r"), 2), std::nullopt).costMicros, std::nullopt);
}

TEST_F(OutcomeParsingTest, FinishingCleansLinksAndCitationsOutOfTheAnswer) {
    const QByteArray answer =
        R"({"kind":"ready","text":"See [the page](https://x.org) [1] [3].\n\nSources:\n[1] https://x.org","options":[],"suggested":0})";
    const OpenRouterReply reply = finish(answer, nullptr, researched(QStringLiteral("r"), 2), 800);
    EXPECT_EQ(reply.text, QStringLiteral("See the page [1]."));
    EXPECT_EQ(reply.outcome, Outcome::ready(QStringLiteral("Review"), QStringLiteral("See the page [1].")));
    EXPECT_EQ(reply.sources.size(), 2) << "sources are put back after the text is replaced";
    EXPECT_EQ(reply.costMicros, 2000);

    const QByteArray onlyLinks = R"({"kind":"done","text":"https://x.org","options":[],"suggested":0})";
    try {
        finish(onlyLinks, nullptr, researched(QStringLiteral("r"), 2), 800);
        FAIL();
    } catch (const OpenRouterError& e) {
        EXPECT_EQ(e.failure(), OpenRouterFailure::malformed);
    }
}

TEST_F(OutcomeParsingTest, UnreadableAnswerFallsBackToTheCleanedResearch) {
    const QString research = QStringLiteral("Lisbon is mild in May [1], see [site](https://a.org) [4].");
    const auto malformedRequest = std::make_exception_ptr(OpenRouterError(OpenRouterFailure::malformed));
    for (const auto& [answer, failure] : {std::pair<std::optional<QByteArray>, std::exception_ptr>{QByteArray("nonsense"), nullptr},
                                          std::pair<std::optional<QByteArray>, std::exception_ptr>{std::nullopt, malformedRequest}}) {
        const OpenRouterReply withSources = finish(answer, failure, researched(research, 2), 800);
        EXPECT_EQ(withSources.outcome,
                  Outcome::ready(QStringLiteral("Review"), QStringLiteral("Lisbon is mild in May [1], see site.")));
        EXPECT_EQ(withSources.sources.size(), 2);
        EXPECT_EQ(withSources.costMicros, 2000);

        const OpenRouterReply noSources = finish(answer, failure, researched(research, 0), 800);
        EXPECT_EQ(noSources.outcome, Outcome::yours(QStringLiteral("Lisbon is mild in May, see site.")));
    }
    try {
        finish(QByteArray("nonsense"), nullptr, researched(QStringLiteral("https://only.link"), 1), 800);
        FAIL();
    } catch (const OpenRouterError& e) {
        EXPECT_EQ(e.failure(), OpenRouterFailure::malformed);
    }
}

TEST_F(OutcomeParsingTest, OtherFailuresPassThroughUnchanged) {
    const auto failures = {std::make_exception_ptr(OpenRouterError(OpenRouterFailure::credits)),
                           std::make_exception_ptr(OpenRouterError(OpenRouterFailure::timeout))};
    for (const std::exception_ptr& failure : failures) {
        try {
            finish(std::nullopt, failure, researched(QStringLiteral("research"), 1), std::nullopt);
            FAIL();
        } catch (const OpenRouterError& e) {
            EXPECT_NE(e.failure(), OpenRouterFailure::malformed);
        }
    }
    EXPECT_THROW(finish(std::nullopt, std::make_exception_ptr(Cancelled()), researched(QStringLiteral("r"), 1), 0),
                 Cancelled);
}

}  // namespace
