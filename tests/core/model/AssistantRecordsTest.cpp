// Hand-off outcomes and their state, context layers and receipts, note blocks and
// provider failures: behaviour beyond the JSON forms.

#include "ModelTestSupport.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/AgentHandoff.h"
#include "QiroCore/Model/ContextReceipt.h"
#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/KivNoteBlock.h"
#include "QiroCore/Model/OpenRouterFailure.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using modeltest::hashOf;
using Outcome = AgentHandoff::Outcome;
using Question = AgentHandoff::Question;

Question question(int options, std::int64_t suggested) {
    Question q{QStringLiteral("Which one?"), {}, suggested};
    for (int i = 0; i < options; ++i)
        q.options.append(QStringLiteral("option %1").arg(i));
    return q;
}

// MARK: Hand-off

TEST(AgentHandoffOutcome, Texts) {
    struct Case {
        Outcome outcome;
        QString title;
        QString detail;
        std::optional<QString> summary;
    };
    const Case cases[] = {
        {Outcome::ready(QStringLiteral("Send"), QStringLiteral("Draft is ready")), QStringLiteral("Ready for you"),
         QStringLiteral("Draft is ready"), std::nullopt},
        {Outcome::question(question(2, 0)), QStringLiteral("One question"), QStringLiteral("Which one?"), std::nullopt},
        {Outcome::yours(QStringLiteral("needs a signature")), QStringLiteral("This one's yours"),
         QStringLiteral("needs a signature"), QStringLiteral("Back with you · needs a signature")},
        {Outcome::suggest({QStringLiteral("Only one")}), QStringLiteral("Suggested subtasks"),
         QStringLiteral("Suggested 1 subtask"), std::nullopt},
        {Outcome::suggest({QStringLiteral("One"), QStringLiteral("Two")}), QStringLiteral("Suggested subtasks"),
         QStringLiteral("Suggested 2 subtasks"), std::nullopt},
        {Outcome::done(), QStringLiteral("Done"), QStringLiteral("Done."), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.outcome.title(), c.title);
        EXPECT_EQ(c.outcome.detailText(), c.detail);
        EXPECT_EQ(c.outcome.summaryLine(), c.summary);
    }
    EXPECT_EQ(AgentHandoff::backWithYouTitle, QStringLiteral("Back with you"));
}

TEST(AgentHandoffOutcome, EqualityByCaseAndPayload) {
    EXPECT_EQ(Outcome::fromJson(parseJson(writeJson(Outcome::yours(QStringLiteral("r")).toJson()))),
              Outcome::yours(QStringLiteral("r")));
    EXPECT_NE(Outcome::yours(QStringLiteral("r")), Outcome::yours(QStringLiteral("s")));
    EXPECT_NE(Outcome::done(), Outcome::suggest({}));
    EXPECT_NE(Outcome::question(question(2, 0)), Outcome::question(question(2, 1)));
    const Outcome asked = Outcome::question(question(2, 1));
    EXPECT_EQ(hashOf(Outcome::fromJson(parseJson(writeJson(asked.toJson())))), hashOf(asked));
}

TEST(AgentHandoffOutcome, QuestionEncodesUnderItsCaseAndPayloadKey) {
    const Json j = Outcome::question(question(1, 0)).toJson();
    ASSERT_EQ(j.size(), 1u);
    ASSERT_TRUE(j.contains("question"));
    ASSERT_EQ(j["question"].size(), 1u);
    EXPECT_EQ(j["question"]["_0"].size(), 3u);
    EXPECT_EQ(Outcome::fromJson(j), Outcome::question(question(1, 0)));
}

TEST(AgentHandoffState, FinishChecksTheQuestion) {
    struct Case {
        const char* name;
        Question q;
        bool accepted;
    };
    const Case cases[] = {
        {"one option, suggested 1", question(1, 1), false},
        {"one option, suggested 0", question(1, 0), true},
        {"no options", question(0, 0), false},
        {"negative suggestion", question(2, -1), false},
    };
    for (const Case& c : cases) {
        AgentHandoff h;
        EXPECT_EQ(h.finish(Outcome::question(c.q)), c.accepted) << c.name;
        EXPECT_EQ(h.outcome() != nullptr, c.accepted) << c.name;
    }
}

TEST(AgentHandoffState, OnlyWorkingCanFinish) {
    AgentHandoff h;
    h.takeBack();
    EXPECT_FALSE(h.isOpen());
    for (const Outcome& o : {Outcome::done(), Outcome::yours(QStringLiteral("r")), Outcome::suggest({})})
        EXPECT_FALSE(h.finish(o));
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::TakenBack>(h.state()));
}

TEST(AgentHandoffState, ChooseNeedsAValidPosition) {
    AgentHandoff h;
    ASSERT_TRUE(h.finish(Outcome::question(question(2, 0))));
    EXPECT_FALSE(h.choose(2));
    EXPECT_FALSE(h.choose(-1));
    ASSERT_NE(h.outcome(), nullptr);
    EXPECT_NE(h.outcome()->as<Question>(), nullptr);  // the question stays
    EXPECT_TRUE(h.choose(1));
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::Working>(h.state()));
}

TEST(AgentHandoffState, OpennessAndReopen) {
    struct Case {
        Outcome outcome;
        bool open;
    };
    const Case cases[] = {
        {Outcome::ready(QStringLiteral("a"), QStringLiteral("d")), true},
        {Outcome::question(question(1, 0)), true},
        {Outcome::suggest({QStringLiteral("t")}), true},
        {Outcome::yours(QStringLiteral("r")), false},
        {Outcome::done(), false},
    };
    for (const Case& c : cases) {
        AgentHandoff h;
        ASSERT_TRUE(h.finish(c.outcome)) << c.outcome.caseName();
        EXPECT_EQ(h.isOpen(), c.open) << c.outcome.caseName();
        EXPECT_EQ(h.reopen(), c.open) << c.outcome.caseName();
        EXPECT_EQ(std::holds_alternative<AgentHandoff::Working>(h.state()), c.open) << c.outcome.caseName();
    }
    AgentHandoff working;
    EXPECT_TRUE(working.isOpen());
    EXPECT_FALSE(working.reopen());
}

TEST(AgentHandoffState, CompleteAndTakeBackFromAnyState) {
    AgentHandoff h;
    h.takeBack();
    h.complete();
    ASSERT_NE(h.outcome(), nullptr);
    EXPECT_EQ(*h.outcome(), Outcome::done());
    h.takeBack();
    EXPECT_EQ(h, AgentHandoff(AgentHandoff::TakenBack{}));
}

// MARK: Context and receipts

const QUuid kProject(QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"));
const QUuid kTask(QStringLiteral("11111111-2222-4333-8444-555555555555"));

KivContext::Layer layer(KivContext::Kind kind, const QString& name, int sentChars, int characters) {
    return {kind, name, QString(sentChars, QLatin1Char('x')), characters, QStringLiteral("0123456789abcdef")};
}

KivContext fullContext() {
    return KivContext({layer(KivContext::Kind::about, QStringLiteral("About me"), 500, 600),
                       layer(KivContext::Kind::brief, QStringLiteral("Home brief"), 40, 40),
                       layer(KivContext::Kind::notes, QStringLiteral("Description"), 10, 10)});
}

std::vector<KivContext::Kind> kinds(const ContextReceipt& r) {
    std::vector<KivContext::Kind> out;
    for (const auto& l : r.layers)
        out.push_back(l.kind);
    return out;
}

TEST(ContextReceipt, MadeFromAContext) {
    const ContextReceipt r(fullContext(), ContextReceipt::Route::hosted, std::nullopt, kTask, std::nullopt, Instant{9});
    ASSERT_EQ(r.layers.size(), 3);
    EXPECT_EQ(r.layers[0].sent, 500);
    EXPECT_EQ(r.layers[0].characters, 600);
    EXPECT_TRUE(r.layers[0].isClipped());
    EXPECT_FALSE(r.layers[0].source.has_value());
    EXPECT_FALSE(r.layers[1].source.has_value());  // the brief takes the project id passed: none
    EXPECT_EQ(r.layers[2].source, kTask);
    EXPECT_FALSE(r.layers[1].isClipped());
    EXPECT_EQ(r.compiler, 1);
    EXPECT_FALSE(r.searches.has_value());

    const ContextReceipt withProject(fullContext(), ContextReceipt::Route::openRouter, kProject, kTask,
                                     QStringLiteral("m"), Instant{9});
    EXPECT_EQ(withProject.layers[1].source, kProject);
}

TEST(ContextReceipt, SentCountsGraphemes) {
    const QString family = QStringLiteral("👨‍👩‍👧");  // one character of several code points
    const KivContext c({{KivContext::Kind::notes, QStringLiteral("Description"), family + QStringLiteral("ab"), 3,
                         QStringLiteral("f")}});
    const ContextReceipt r(c, ContextReceipt::Route::hosted, std::nullopt, kTask, std::nullopt, Instant{});
    EXPECT_EQ(r.layers[0].sent, 3);
}

TEST(ContextReceipt, RefreshKeepsKindOrder) {
    const KivContext context = fullContext();
    KivContext aboutBrief = context;
    aboutBrief.layers.removeLast();
    ContextReceipt r(aboutBrief, ContextReceipt::Route::hosted, kProject, kTask, std::nullopt, Instant{});
    r.refresh(KivContext::Kind::notes, context, kTask);
    EXPECT_EQ(kinds(r), (std::vector{KivContext::Kind::about, KivContext::Kind::brief, KivContext::Kind::notes}));

    KivContext aboutNotes = context;
    aboutNotes.layers.removeAt(1);
    ContextReceipt r2(aboutNotes, ContextReceipt::Route::hosted, kProject, kTask, std::nullopt, Instant{});
    r2.refresh(KivContext::Kind::brief, context, kProject);
    EXPECT_EQ(kinds(r2), (std::vector{KivContext::Kind::about, KivContext::Kind::brief, KivContext::Kind::notes}));
    EXPECT_EQ(r2.layers[1].source, kProject);

    ContextReceipt r3(context, ContextReceipt::Route::hosted, kProject, kTask, std::nullopt, Instant{5});
    const ContextReceipt before = r3;
    r3.refresh(KivContext::Kind::notes, aboutBrief, kTask);
    EXPECT_EQ(kinds(r3), (std::vector{KivContext::Kind::about, KivContext::Kind::brief}));
    EXPECT_EQ(r3.read, before.read);
}

TEST(ContextReceipt, UsedLine) {
    ContextReceipt r(fullContext(), ContextReceipt::Route::hosted, kProject, kTask, std::nullopt, Instant{});
    r.layers[1].name = QStringLiteral("Home brief");
    r.searches = 2;
    EXPECT_EQ(r.usedLine(), QStringLiteral("Used the description, Home brief, About me and web search"));

    ContextReceipt empty;
    EXPECT_FALSE(empty.usedLine().has_value());
    empty.searches = 3;
    EXPECT_EQ(empty.usedLine(), QStringLiteral("Used web search"));
    empty.searches = 0;
    EXPECT_FALSE(empty.usedLine().has_value());

    ContextReceipt one(KivContext({layer(KivContext::Kind::about, QStringLiteral("About me"), 1, 1)}),
                       ContextReceipt::Route::hosted, std::nullopt, kTask, std::nullopt, Instant{});
    one.searches = 0;
    EXPECT_EQ(one.usedLine(), QStringLiteral("Used About me"));
}

TEST(ContextReceipt, ReadDateTakesPartInEquality) {
    const ContextReceipt a(fullContext(), ContextReceipt::Route::hosted, kProject, kTask, std::nullopt, Instant{1});
    ContextReceipt b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashOf(a), hashOf(b));
    b.read = Instant{1.5};
    EXPECT_NE(a, b);
}

TEST(ContextReceipt, OptionalKeysLeftOutWhenAbsent) {
    const ContextReceipt r(fullContext(), ContextReceipt::Route::hosted, std::nullopt, kTask, std::nullopt, Instant{1});
    const Json j = r.toJson();
    EXPECT_FALSE(j.contains("model"));
    EXPECT_FALSE(j.contains("searches"));
    EXPECT_FALSE(j["layers"][0].contains("source"));
    EXPECT_EQ(ContextReceipt::fromJson(parseJson(writeJson(j))), r);
}

TEST(KivContext, ReplaceText) {
    KivContext c = fullContext();
    c.replaceText(KivContext::Kind::about, QStringLiteral("short"));
    ASSERT_TRUE(c.layer(KivContext::Kind::about));
    EXPECT_EQ(c.text(KivContext::Kind::about), QStringLiteral("short"));
    EXPECT_EQ(c.layer(KivContext::Kind::about)->characters, 600);
    c.replaceText(KivContext::Kind::brief, QString());
    EXPECT_FALSE(c.layer(KivContext::Kind::brief).has_value());
    EXPECT_TRUE(c.text(KivContext::Kind::brief).isEmpty());
    const KivContext before = c;
    c.replaceText(KivContext::Kind::brief, QStringLiteral("new"));  // no such layer any more
    EXPECT_EQ(c, before);
}

// MARK: Note block

TEST(KivNoteBlock, RoundTripsAwkwardText) {
    const KivNoteBlock b(QStringLiteral("first · line\nsecond 𝄞 line"), 42);
    EXPECT_EQ(KivNoteBlock::fromJson(parseJson(writeJson(b.toJson()))), b);
}

TEST(KivNoteBlock, OffsetTakesPartInEqualityAndHash) {
    const KivNoteBlock a(QStringLiteral("notes"), 1);
    const KivNoteBlock b(QStringLiteral("notes"), 2);
    EXPECT_NE(a, b);
    EXPECT_NE(hashOf(a), hashOf(b));
}

TEST(KivNoteBlock, OffsetCountsCharactersNotBytes) {
    // A family emoji and a line feed are two characters, however many code units.
    const QString description = QStringLiteral("👨‍👩‍👧\nnotes");
    EXPECT_EQ(text::graphemeCount(description.left(description.indexOf(QLatin1Char('\n')) + 1)), 2);
}

// MARK: Provider failures

TEST(OpenRouterFailure, RawValuesAndCaseList) {
    ASSERT_EQ(kAllOpenRouterFailures.size(), 7u);
    const char* raws[] = {"authentication", "credits", "timeout", "network", "unavailable", "malformed", "search"};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(rawValue(kAllOpenRouterFailures[i]), raws[i]);
        EXPECT_EQ(openRouterFailureFromRaw(raws[i]), kAllOpenRouterFailures[i]);
    }
    EXPECT_EQ(writeJson(toJson(OpenRouterFailure::unavailable)), "\"unavailable\"");
    EXPECT_THROW(openRouterFailureFromJson(Json("Timeout"), "f"), JsonError);
    EXPECT_THROW(openRouterFailureFromJson(Json(3), "f"), JsonError);
}

TEST(OpenRouterFailure, SentencesAndThrownForm) {
    EXPECT_EQ(sentence(OpenRouterSignInFailure::unreachable), sentence(OpenRouterFailure::network));
    EXPECT_EQ(sentence(OpenRouterFailure::credits), QStringLiteral("OpenRouter needs credits before it can continue."));
    try {
        throw OpenRouterError(OpenRouterFailure::timeout);
    } catch (const Error& e) {
        EXPECT_EQ(e.userMessage(), QStringLiteral("OpenRouter took too long. You can try again."));
    }
}

}  // namespace
}  // namespace qiro
