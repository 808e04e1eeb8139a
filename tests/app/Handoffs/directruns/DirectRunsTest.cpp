// Whole direct runs over a real store and model, with OpenRouter and Ollama as
// scripted servers on 127.0.0.1: the finishes, the owner's words during a
// step, taking back during a billed request, failures, the turn and spending
// limits, starting again, and the waits (reveal on the manual clock, a
// running task-chat exchange).

#include "app/support/ModelRig.h"
#include "app/support/OwnerSaid.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TaskToolReference.h"
#include "Qiro/Talk/TalkTools.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Handoffs/DirectRuns.h"
#include "Qiro/Handoffs/ResumeDirectRuns.h"
#include "Qiro/Model/HandoffRunWiring.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/RouterHandoffRuns.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/Store.h"
#include "support/FakeHttpServer.h"
#include "support/TaskRunner.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <QUrl>

namespace qiro::test {
namespace {

constexpr const char* kChat = "/api/v1/chat/completions";
constexpr const char* kOllamaChat = "/api/chat";
const QString kTitle = QStringLiteral("Plan a Lisbon trip");

const QByteArray kResearchReply = R"({"choices":[{"finish_reason":"stop","message":{"content":"Lisbon is mild in May [1].",
  "annotations":[{"type":"url_citation","url_citation":{"url":"https://visit.org/may","title":"Visit"}}]}}],
  "usage":{"cost":0.0012,"server_tool_use_details":{"web_search_requests":1}}})";

QByteArray routerReply(const std::string& content, const std::string& usage = R"({"cost":0.0008})") {
    std::string body = R"({"id":"gen-1","choices":[{"finish_reason":"stop","message":{"role":"assistant","content":)" +
                       nlohmann::json(content).dump() + "}}]";
    if (!usage.empty())
        body += R"(,"usage":)" + usage;
    return QByteArray::fromStdString(body + "}");
}

QByteArray ollamaReply(const std::string& content) {
    return QByteArray::fromStdString(R"({"model":"llama3.2","message":{"role":"assistant","content":)" +
                                     nlohmann::json(content).dump() + R"(},"done":true})");
}

const std::string kReady = R"({"kind":"ready","text":"Go in May [1].","options":[],"suggested":0})";
const std::string kDone = R"({"kind":"done","text":"Booked.","options":[],"suggested":0})";

class DirectRunsTest : public ::testing::Test {
protected:
    FakeHttpServer server;
    FakeHttpServer ollama;
    std::optional<QString> key = QStringLiteral("sk-or-test");
    std::unique_ptr<ModelRig> rig;
    QUuid task;

    void SetUp() override {
        ModelRig::Options options;
        options.modelHandoffState = true;
        options.talk.routerKey = [this] { return key; };
        options.talk.routerClient = OpenRouterClient(server.url(QLatin1String(kChat)));
        options.talk.localClient = OllamaClient(ollama.url(QString()), 120);
        adjust(options);
        rig = std::make_unique<ModelRig>(std::move(options));
        task = rig->addTask(kTitle);
    }
    // What a fixture built on this one changes of the model's options.
    virtual void adjust(ModelRig::Options&) {}
    AppModel& model() { return *rig->model; }
    Store& store() { return *rig->store; }
    DirectRuns& runs() { return dynamic_cast<DirectRuns&>(*dynamic_cast<RouterHandoffRuns&>(model().handoffRuns()).directRuns()); }
    std::optional<HandoffDraft> draft() const { return rig->model->handoffs()->handoffDraft(task); }
    DirectRun run() const { return *rig->task(task).directRun(); }
    QList<Comment> comments() const { return rig->store->comments(task); }

    // The task handed off as the hand-off entry does: a working draft, then the run.
    void handOff(const std::function<void(HandoffDraft&)>& adjust = {},
                 std::optional<QString> words = std::nullopt) {
        HandoffDraft d(rig->task(task).description(), QString(), model().uptime());
        d.isSample = false;
        if (adjust)
            adjust(d);
        model().handoffs()->storeHandoffDraft(task, d);
        model().handoffRuns().startDirectRun(task, words);
    }
    // Research already done for the title: only the outcome request goes out.
    static void withResearch(HandoffDraft& d) {
        OpenRouterResearch research;
        research.text = QStringLiteral("Earlier research.");
        research.sources.append(OpenRouterSource(QUrl(QStringLiteral("https://s1.org/")), QStringLiteral("S1")));
        d.research = research;
        d.researchTitle = kTitle;
    }
    // Research with nothing to fall back on: an unreadable answer is a failure.
    static void withBlankResearch(HandoffDraft& d) {
        withResearch(d);
        d.research->text.clear();
    }
    void finish() { ASSERT_TRUE(spinUntil([&] { return !runs().hasJob(task); }, 10000)) << "the run did not end"; }
    void requests(const char* path, int n) {
        ASSERT_TRUE(spinUntil([&] { return server.requestCount(path) >= n; }, 10000));
    }
    Json lastInput() const {
        const Json body = parseJson(server.requests().last().body.toStdString());
        return parseJson(body.at("messages")[1].at("content").get<std::string>());
    }
};

// MARK: Finishing

TEST_F(DirectRunsTest, AnOpenRouterRunResearchesFinishesAndPaysItsWay) {
    rig->addComment(task, QStringLiteral("Prefer trains"));
    server.script(kChat, FakeHttpReply::json(200, kResearchReply));
    server.script(kChat, FakeHttpReply::json(200, routerReply(kReady)));
    handOff({}, QStringLiteral("Two people"));
    EXPECT_TRUE(runs().hasJob(task));
    EXPECT_EQ(run().state, DirectRun::State::working);
    EXPECT_EQ(run().pendingOwnerWords, QStringLiteral("Two people"));
    finish();

    ASSERT_EQ(server.requestCount(kChat), 2) << "research, then the outcome";
    const Json input = lastInput();
    EXPECT_EQ(input.at("answer"), Json("Two people"));
    EXPECT_EQ(input.at("comments"), Json("Owner: Prefer trains"));
    ASSERT_TRUE(draft());
    EXPECT_TRUE(draft()->awaitsOwner());
    EXPECT_EQ(draft()->localTurns, 1);
    ASSERT_TRUE(draft()->used);
    EXPECT_EQ(draft()->used->route, ContextReceipt::Route::openRouter);
    const TaskItem done = rig->task(task);
    ASSERT_TRUE(done.result());
    ASSERT_TRUE(done.result()->sources);
    EXPECT_EQ(done.result()->sources->size(), 1) << "OpenRouter's sources reach the result";
    EXPECT_EQ(run().state, DirectRun::State::waiting);
    EXPECT_EQ(run().spentMicros, 2000) << "research 1,200 + outcome 800";
    EXPECT_EQ(run().heldOrZero(), 0);
    EXPECT_EQ(run().searches, 1);
    EXPECT_EQ(runs().jobCount(), 0);
}

TEST_F(DirectRunsTest, ALocalRunSendsNoSourcesAndNamesItsModel) {
    key.reset();
    model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    ollama.script(kOllamaChat, FakeHttpReply::json(200, ollamaReply(kDone)));
    handOff();
    EXPECT_EQ(run().mode, DirectRun::Mode::localModel);
    EXPECT_EQ(run().model, QStringLiteral("llama3.2"));
    finish();
    EXPECT_EQ(ollama.requestCount(kOllamaChat), 1);
    EXPECT_EQ(server.requestCount(kChat), 0);
    EXPECT_FALSE(draft()) << "done ends the hand-off";
    const TaskItem done = rig->task(task);
    ASSERT_TRUE(done.result());
    EXPECT_FALSE(done.result()->sources && !done.result()->sources->isEmpty());
    EXPECT_EQ(run().state, DirectRun::State::finished);
    EXPECT_FALSE(run().spentMicros) << "the local route spends nothing";
}

TEST_F(DirectRunsTest, TaskChangesAreAppliedWithTheTurnsWordsAndHandTheTaskBack) {
    server.script(kChat, FakeHttpReply::json(
                             200, routerReply(R"({"kind":"tools","text":"Task change","options":[],"suggested":0,"operations":[{"action":"taskPriority","scope":"named","target":"Plan a Lisbon trip","number":1}],"selection":"all","index":0})")));
    handOff(withResearch, QStringLiteral("make it priority 1"));
    finish();
    EXPECT_EQ(rig->task(task).priority(), Priority::p1) << "the tools acted on the owner's words";
    EXPECT_FALSE(draft());
    const TaskItem done = rig->task(task);
    ASSERT_TRUE(done.result() && done.result()->handoff);
    EXPECT_EQ(*done.result()->handoff, AgentHandoff::Outcome::yours(QStringLiteral("The task changes are in the Record.")));
    EXPECT_FALSE(done.result()->sources && !done.result()->sources->isEmpty()) << "the reply's own sources are not used";
}

// The outcome request reads the task's context layers as they are now and the
// subtasks its chat's latest reply listed.
TEST_F(DirectRunsTest, TheOutcomeRequestReadsTheContextAndWhatTheChatListed) {
    store().setAboutMe(QStringLiteral("I travel light."));
    store().update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("Window seat")); });
    const QUuid hotel = rig->addTask(QStringLiteral("Book the hotel"), task);
    rig->addTask(QStringLiteral("Pack"), task);
    store().addComment(QStringLiteral("Two steps are left."), task, std::nullopt, Comment::Author::agent);
    const QUuid listing = comments().last().id;
    model().talk()->modifyArchive([&](TalkArchive& a) {
        a.taskToolReferences = QMap<QUuid, TaskToolReference>{{task, TaskToolReference{listing, {hotel}}}};
    });
    server.script(kChat, FakeHttpReply::json(200, routerReply(kReady)));
    handOff(withResearch);
    finish();

    ASSERT_EQ(server.requestCount(kChat), 1);
    const Json input = lastInput();
    EXPECT_EQ(input.at("notes"), Json("Window seat"));
    EXPECT_EQ(input.at("about"), Json("I travel light."));
    ASSERT_TRUE(input.contains("task"));
    const Json payload = parseJson(input.at("task").get<std::string>());
    EXPECT_EQ(payload.at("referencedSubtasks"), Json::array({"Book the hotel"})) << payload.dump();
    ASSERT_TRUE(draft() && draft()->used);
    EXPECT_EQ(draft()->used->layers.size(), 2) << "about me and the description were read";
}

// MARK: The owner during a step

TEST_F(DirectRunsTest, OwnerWordsDuringAStepRepeatTheTurnWithThem) {
    FakeHttpReply slow = FakeHttpReply::json(200, kResearchReply);
    slow.held = true;
    server.script(kChat, slow);
    server.script(kChat, FakeHttpReply::json(200, routerReply(kReady)));
    handOff();
    requests(kChat, 1);
    store().addComment(QStringLiteral("Use the blue paint"), task, std::nullopt, Comment::Author::user);
    server.release();
    finish();

    // The research was kept and handed in again: no second research request.
    ASSERT_EQ(server.requestCount(kChat), 2);
    EXPECT_EQ(lastInput().at("answer"), Json("Use the blue paint"));
    EXPECT_EQ(draft()->localTurns, 2) << "the interrupted turn counts";
    EXPECT_EQ(run().spentMicros, 2000) << "the interrupted research was still paid for";
    EXPECT_EQ(run().heldOrZero(), 0);
    EXPECT_TRUE(draft()->awaitsOwner());
}

TEST_F(DirectRunsTest, ATitleChangedDuringALocalStepRepeatsItWithEmptyWords) {
    key.reset();
    model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    FakeHttpReply slow = FakeHttpReply::json(200, ollamaReply(kDone));
    slow.held = true;
    ollama.script(kOllamaChat, slow);
    ollama.script(kOllamaChat, FakeHttpReply::json(200, ollamaReply(kDone)));
    handOff();
    ASSERT_TRUE(spinUntil([&] { return ollama.requestCount(kOllamaChat) == 1; }, 10000));
    store().update(task, [](TaskItem& t) { t.setContent(QStringLiteral("Plan a Porto trip")); });
    ollama.release();
    finish();
    ASSERT_EQ(ollama.requestCount(kOllamaChat), 2);
    const auto inputOf = [this](int i) {
        const Json body = parseJson(ollama.requests().at(i).body.toStdString());
        return parseJson(body.at("messages")[1].at("content").get<std::string>());
    };
    EXPECT_FALSE(inputOf(0).contains("answer")) << "no words: no answer";
    EXPECT_EQ(inputOf(1).at("answer"), Json("")) << "repeated for the title alone: an empty answer";
    EXPECT_EQ(inputOf(1).at("title"), Json("Plan a Porto trip"));
    EXPECT_EQ(rig->task(task).result()->handoff, AgentHandoff::Outcome::done());
}

TEST_F(DirectRunsTest, AStaleRunsBilledReplyIsChargedAndRecordsNothing) {
    FakeHttpReply slow = FakeHttpReply::json(200, routerReply(kReady, R"({"cost":0.0009})"));
    slow.held = true;
    server.script(kChat, slow);
    handOff(withResearch);
    requests(kChat, 1);
    EXPECT_EQ(run().heldOrZero(), 70'000) << "the outcome request is held for";
    // The hand-off is replaced under the run (a new token); its request goes on.
    HandoffDraft replaced(rig->task(task).description(), QString(), model().uptime());
    replaced.isSample = false;
    model().handoffs()->storeHandoffDraft(task, replaced);
    server.release();
    ASSERT_TRUE(spinUntil([&] { return run().spentOrZero() > 0; }, 10000)) << "the billed reply is charged";
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(run().spentMicros, 900);
    EXPECT_EQ(run().heldOrZero(), 0);
    EXPECT_FALSE(rig->task(task).result()) << "nothing is recorded for a stale run";
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::Working>(draft()->flow.state()));
}

// The request went out: the provider may bill it although the owner took the
// task back, so its hold stays set aside.
TEST_F(DirectRunsTest, TakingBackDuringARequestKeepsItsHoldSetAside) {
    FakeHttpReply slow = FakeHttpReply::json(200, routerReply(kReady));
    slow.held = true;
    server.script(kChat, slow);
    handOff(withResearch);
    requests(kChat, 1);
    model().handoffs()->takeBackHandoff(task, false);
    EXPECT_FALSE(runs().hasJob(task));
    server.release();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(run().heldOrZero(), 70'000) << "the cancelled request's hold stays";
    EXPECT_FALSE(rig->task(task).result());
    EXPECT_EQ(comments().last().body, QStringLiteral("Took it back"));
}

TEST_F(DirectRunsTest, ANewHandoffEndsTheOldRunWithoutTouchingTheNewJob) {
    FakeHttpReply slow = FakeHttpReply::json(200, routerReply(kReady));
    slow.held = true;
    server.script(kChat, slow);
    handOff(withResearch);
    requests(kChat, 1);
    server.script(kChat, FakeHttpReply::json(200, routerReply(kDone)));
    handOff(withResearch);  // a new draft, a new token, a new job
    EXPECT_EQ(runs().jobCount(), 1);
    finish();
    server.release();
    ASSERT_TRUE(spinUntil([&] { return server.openConnections() == 0; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(rig->task(task).result()->handoff, AgentHandoff::Outcome::done()) << "the new run's outcome stands";
    EXPECT_EQ(run().heldOrZero(), 70'000) << "the old run's request went out: its hold stays set aside";
}

// MARK: Failures and limits

TEST_F(DirectRunsTest, AFailedTurnIsReportedOnceWithItsSentence) {
    struct Case {
        const char* name;
        FakeHttpReply reply;
        OpenRouterFailure failure;
        std::int64_t held = 0;  // a request that went out unanswered may still be billed
    };
    const Case cases[] = {
        {"401", FakeHttpReply::json(401, R"({"error":{"message":"no"}})"), OpenRouterFailure::authentication},
        {"402", FakeHttpReply::json(402, R"({"error":{"message":"no credit"}})"), OpenRouterFailure::credits},
        {"403", FakeHttpReply::json(403, R"({"error":{"message":"no"}})"), OpenRouterFailure::unavailable},
        {"malformed", FakeHttpReply::json(200, routerReply("no outcome here")), OpenRouterFailure::malformed},
        {"closed", FakeHttpReply::of(FakeHttpReply::Kind::closeWithoutReply), OpenRouterFailure::network, 70'000},
    };
    for (const Case& c : cases) {
        task = rig->addTask(kTitle);
        server.script(kChat, c.reply);
        handOff(withBlankResearch);
        finish();
        const TaskItem done = rig->task(task);
        ASSERT_TRUE(done.result()) << c.name;
        EXPECT_EQ(done.result()->handoffFailure, c.failure) << c.name;
        int said = 0;
        for (const Comment& comment : comments())
            said += comment.body.startsWith(sentence(c.failure)) ? 1 : 0;
        EXPECT_EQ(said, 1) << c.name << ": reported once";
        EXPECT_EQ(run().heldOrZero(), c.held) << c.name << ": the hold left behind";
        EXPECT_FALSE(draft()) << c.name;
    }
    // A refused connection: nothing was answered, nothing stays held.
    task = rig->addTask(kTitle);
    server.stopListening();
    handOff(withBlankResearch);
    finish();
    EXPECT_EQ(rig->task(task).result()->handoffFailure, OpenRouterFailure::network);
    EXPECT_EQ(run().heldOrZero(), 0);
}

TEST_F(DirectRunsTest, TheOllamaFailuresSpeakTheirOwnSentence) {
    key.reset();
    model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    ollama.script(kOllamaChat, FakeHttpReply::json(200, ollamaReply("not an outcome")));
    handOff();
    finish();
    EXPECT_EQ(rig->task(task).result()->handoff,
              AgentHandoff::Outcome::yours(QStringLiteral("I couldn't read the reply. Please try again.")));
    task = rig->addTask(kTitle);
    ollama.stopListening();
    handOff();
    finish();
    EXPECT_EQ(rig->task(task).result()->handoff,
              AgentHandoff::Outcome::yours(QStringLiteral("Ollama isn't running. Start it, then try again.")));
}

TEST_F(DirectRunsTest, TheFiftiethTurnNeverStarts) {
    server.script(kChat, FakeHttpReply::json(200, routerReply(kReady)));
    handOff([](HandoffDraft& d) {
        withResearch(d);
        d.localTurns = 49;
    });
    finish();
    EXPECT_EQ(server.requestCount(kChat), 1) << "the 50th turn runs";
    EXPECT_EQ(draft()->localTurns, 50);

    task = rig->addTask(kTitle);
    handOff([](HandoffDraft& d) {
        withResearch(d);
        d.localTurns = 50;
    });
    finish();
    EXPECT_EQ(server.requestCount(kChat), 1) << "the 51st does not";
    EXPECT_EQ(rig->task(task).result()->handoff,
              AgentHandoff::Outcome::yours(QStringLiteral("This task reached its turn limit.")));
}

// Every way an outcome request can end, against the run's account: a reported
// cost is charged and its hold goes; a reply without a believable cost keeps
// its hold, set aside in case it is billed, and so does a request that went
// out and got no reply (the provider may still bill it); a refused request
// (no cost: free) and one that never went out give their hold back. Nothing
// overflows.
TEST_F(DirectRunsTest, EachWayARequestEndsSettlesOrKeepsItsHold) {
    struct Case {
        const char* name;
        FakeHttpReply reply;
        std::int64_t held, spent;  // after the request, from 1,000 spent and 5,000 held
    };
    const Case cases[] = {
        {"a cost", FakeHttpReply::json(200, routerReply(kReady)), 5'000, 1'800},
        {"no cost", FakeHttpReply::json(200, routerReply(kReady, "")), 75'000, 1'000},
        {"a negative cost", FakeHttpReply::json(200, routerReply(kReady, R"({"cost":-0.01})")), 75'000, 1'000},
        {"a cost past belief", FakeHttpReply::json(200, routerReply(kReady, R"({"cost":1e308})")), 75'000, 1'000},
        {"the largest cost believed", FakeHttpReply::json(200, routerReply(kReady, R"({"cost":999.999999})")),
         5'000, 1'000 + 999'999'999},
        {"a refusal", FakeHttpReply::json(500, R"({"error":{"message":"down"}})"), 5'000, 1'000},
        {"no reply", FakeHttpReply::of(FakeHttpReply::Kind::closeWithoutReply), 75'000, 1'000},
    };
    for (const Case& c : cases) {
        task = rig->addTask(kTitle);
        store().update(task, [](TaskItem& t) {
            DirectRun before(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
            before.state = DirectRun::State::finished;
            before.spentMicros = 1'000;
            before.heldMicros = 5'000;
            t.setDirectRun(before);
        });
        server.script(kChat, c.reply);
        handOff(withResearch);
        finish();
        EXPECT_EQ(server.requests().last().path, QByteArray(kChat)) << c.name;
        EXPECT_EQ(run().heldOrZero(), c.held) << c.name;
        EXPECT_EQ(run().spentOrZero(), c.spent) << c.name;
    }

    // No connection: nothing went out, so nothing can be billed.
    task = rig->addTask(kTitle);
    store().update(task, [](TaskItem& t) {
        DirectRun before(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
        before.state = DirectRun::State::finished;
        before.heldMicros = 5'000;
        t.setDirectRun(before);
    });
    const int sent = server.requestCount(kChat);
    server.stopListening();
    handOff(withResearch);
    finish();
    EXPECT_EQ(server.requestCount(kChat), sent);
    EXPECT_EQ(run().heldOrZero(), 5'000) << "no connection";
}

// The refusal at the limit says what was spent and what is only set aside:
// seven replies without a cost hold 490,000 of the $0.50 while $0.003 was
// spent, and the eighth request is refused before anything is sent.
TEST_F(DirectRunsTest, TheSpendingLimitSaysWhatWasSpentAndWhatIsSetAside) {
    struct Case {
        const char* name;
        std::int64_t spent, held;
        const char* reason;
        const char* backWithYou;
    };
    const Case cases[] = {
        {"held, hardly spent", 3'000, 490'000,
         "Close to this task's $0.50 limit: under $0.01 spent, $0.49 set aside in case earlier tries are billed.",
         "Back with you · Close to this task's $0.50 limit: under $0.01 spent, $0.49 set aside in case earlier tries "
         "are billed"},
        {"spent, nothing held", 450'000, 0, "Close to this task's $0.50 limit: $0.45 spent.",
         "Back with you · Close to this task's $0.50 limit: $0.45 spent"},
        {"all spent", 500'000, 0, "I've used this task's $0.50 limit.", "Back with you · Used this task's $0.50 limit"},
        {"more than all spent", 999'999'999, 70'000, "I've used this task's $0.50 limit.",
         "Back with you · Used this task's $0.50 limit"},
    };
    for (const Case& c : cases) {
        task = rig->addTask(kTitle);
        store().update(task, [&c](TaskItem& t) {
            DirectRun before(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
            before.state = DirectRun::State::finished;
            before.spentMicros = c.spent;
            before.heldMicros = c.held;
            t.setDirectRun(before);
        });
        const int sent = server.requestCount(kChat);
        handOff(withResearch);
        finish();
        EXPECT_EQ(server.requestCount(kChat), sent) << c.name << ": nothing is sent";
        EXPECT_TRUE(run().atLimit.value_or(false)) << c.name;
        EXPECT_EQ(rig->task(task).result()->handoff, AgentHandoff::Outcome::yours(QString::fromUtf8(c.reason))) << c.name;
        EXPECT_EQ(rig->task(task).result()->note, QString::fromUtf8(c.backWithYou)) << c.name;
        EXPECT_EQ(run().spentMicros, c.spent) << c.name << ": carried from the finished run";
        EXPECT_EQ(run().heldOrZero(), c.held) << c.name;
    }

    // Seven outcome requests whose replies report no cost: each hold stays.
    task = rig->addTask(kTitle);
    store().update(task, [](TaskItem& t) {
        DirectRun before(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
        before.state = DirectRun::State::finished;
        before.spentMicros = 3'000;
        t.setDirectRun(before);
    });
    for (int i = 0; i < 7; ++i) {
        server.script(kChat, FakeHttpReply::json(200, routerReply(kReady, "")));
        handOff(withResearch);
        finish();
        model().handoffs()->storeHandoffDraft(task, std::nullopt);
    }
    EXPECT_EQ(run().heldOrZero(), 490'000);
    handOff(withResearch);
    finish();
    EXPECT_EQ(rig->task(task).result()->handoff,
              AgentHandoff::Outcome::yours(QString::fromUtf8(cases[0].reason)));
}

// MARK: Starting again

TEST_F(DirectRunsTest, AStartContinuesOrReplacesTheRunRecord) {
    struct Case {
        const char* name;
        DirectRun::Mode mode;
        DirectRun::State state;
        bool continued;
    };
    const Case cases[] = {
        {"a paused OpenRouter run continues", DirectRun::Mode::openRouter, DirectRun::State::paused, true},
        {"a finished run is replaced", DirectRun::Mode::openRouter, DirectRun::State::finished, false},
        {"a stopped run is replaced", DirectRun::Mode::openRouter, DirectRun::State::stopped, false},
        {"a working local run is replaced", DirectRun::Mode::localModel, DirectRun::State::working, false},
    };
    server.script(kChat, FakeHttpReply::of(FakeHttpReply::Kind::hang));
    for (const Case& c : cases) {
        task = rig->addTask(kTitle);
        const QUuid oldID = QUuid::createUuid();
        store().update(task, [&](TaskItem& t) {
            DirectRun old(oldID, t.id(), c.mode,
                          c.mode == DirectRun::Mode::localModel ? std::optional<QString>(QStringLiteral("m")) : std::nullopt);
            old.state = c.state;
            old.spentMicros = 1'000;
            old.heldMicros = 2'000;
            old.limitMicros = 900'000;
            old.searches = 3;
            old.partialText = QStringLiteral("old words");
            old.atLimit = true;
            t.setDirectRun(old);
        });
        handOff([](HandoffDraft& d) {
            withResearch(d);
            d.localTurns = 7;
        }, QStringLiteral("go on"));
        const DirectRun now = run();
        EXPECT_EQ(now.id == oldID, c.continued) << c.name;
        EXPECT_EQ(now.mode, DirectRun::Mode::openRouter) << c.name;
        EXPECT_FALSE(now.model) << c.name;
        EXPECT_EQ(now.state, DirectRun::State::working) << c.name;
        EXPECT_EQ(now.turns, 7) << c.name;
        EXPECT_EQ(now.pendingOwnerWords, QStringLiteral("go on")) << c.name;
        EXPECT_FALSE(now.atLimit) << c.name;
        EXPECT_EQ(now.spentMicros, 1'000) << c.name;
        EXPECT_EQ(now.limitMicros, 900'000) << c.name;
        EXPECT_EQ(now.searches, 3) << c.name;
        EXPECT_EQ(now.partialText.has_value(), c.continued) << c.name;
        model().handoffs()->takeBackHandoff(task, true);
    }
}

TEST_F(DirectRunsTest, WithoutADraftOrWhenSavesFailNothingIsSent) {
    model().handoffRuns().startDirectRun(task, std::nullopt);
    EXPECT_FALSE(runs().hasJob(task));
    EXPECT_FALSE(rig->task(task).directRun()) << "nothing is written without a draft";

    // A hold that cannot be saved goes back, and the run waits paused.
    rig->disk->failNextSaves(1);
    handOff(withResearch);
    finish();
    EXPECT_EQ(server.requestCount(kChat), 0);
    EXPECT_TRUE(draft()->isPaused);
    EXPECT_EQ(run().heldOrZero(), 0) << "a hold that was not saved is not kept";

    // A local run is saved at its launch; when that fails no job starts.
    task = rig->addTask(kTitle);
    key.reset();
    model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    rig->disk->failNextSaves(1);
    handOff();
    EXPECT_FALSE(runs().hasJob(task));
    EXPECT_TRUE(draft()->isPaused);
    EXPECT_EQ(run().state, DirectRun::State::working) << "the run stays written";
    EXPECT_EQ(ollama.requestCount(kOllamaChat), 0);
}

TEST_F(DirectRunsTest, AnInterruptedRunResumesWhereItStoppedOnceItsRouteIsBack) {
    key.reset();
    model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    QUuid runID;
    store().update(task, [&runID](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::localModel, QStringLiteral("llama3.2"));
        run.turns = 6;
        run.pendingOwnerWords = QStringLiteral("Tuesday works");
        runID = run.id;
        t.setDirectRun(run);
    });
    resumeDirectRuns(directRunInputs(model()));  // the launch: paused, nothing runs
    ASSERT_TRUE(draft() && draft()->isPaused);
    EXPECT_EQ(run().state, DirectRun::State::paused);

    // Another local model is chosen now: the task waits for its own.
    model().preferences()->setLocalModelName(QStringLiteral("mistral"));
    resumeDirectRun(directRunInputs(model()), task);
    EXPECT_EQ(model().handoffs()->pendingConnectionTask(), task);
    EXPECT_FALSE(runs().hasJob(task));

    // Its model is back: the waiting task resumes (it is not taken back).
    ollama.script(kOllamaChat, FakeHttpReply::json(200, ollamaReply(kDone)));
    model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    model().handoffs()->routerKeyChanged();
    EXPECT_EQ(run().id, runID) << "the same run continues";
    finish();
    ASSERT_EQ(ollama.requestCount(kOllamaChat), 1);
    const Json body = parseJson(ollama.requests().last().body.toStdString());
    const Json input = parseJson(body.at("messages")[1].at("content").get<std::string>());
    EXPECT_EQ(input.at("answer"), Json("Tuesday works"));
    EXPECT_EQ(rig->task(task).result()->handoff, AgentHandoff::Outcome::done());
    EXPECT_EQ(run().turns, 7);
}

// The owner's words to a paused run resume it with them.
TEST_F(DirectRunsTest, TheOwnersWordsResumeAPausedRun) {
    key.reset();
    model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    store().update(task, [](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::localModel, QStringLiteral("llama3.2"));
        run.turns = 3;
        t.setDirectRun(run);
    });
    resumeDirectRuns(directRunInputs(model()));
    ASSERT_TRUE(draft() && draft()->isPaused);
    EXPECT_FALSE(runs().hasJob(task));

    ollama.script(kOllamaChat, FakeHttpReply::json(200, ollamaReply(kDone)));
    passWordsToHandoff(taskChatInputs(model()), QStringLiteral("Go ahead with Tuesday"), task);
    EXPECT_TRUE(runs().hasJob(task));
    finish();
    ASSERT_EQ(ollama.requestCount(kOllamaChat), 1);
    const Json body = parseJson(ollama.requests().last().body.toStdString());
    const Json input = parseJson(body.at("messages")[1].at("content").get<std::string>());
    EXPECT_EQ(input.at("answer"), Json("Go ahead with Tuesday"));
    EXPECT_EQ(rig->task(task).result()->handoff, AgentHandoff::Outcome::done());
    EXPECT_EQ(run().turns, 4);
}

// MARK: Undo of Kiv's change

// Kiv's words to a hand-off that waited on the owner set its run going again;
// undoing them stops that job at once and puts the waiting draft back, and
// the reply that comes after records nothing.
TEST_F(DirectRunsTest, UndoingWordsKivPassedOnStopsTheRunTheyStarted) {
    key.reset();
    model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    FakeHttpReply slow = FakeHttpReply::json(200, ollamaReply(kReady));
    slow.held = true;
    ollama.script(kOllamaChat, slow);
    HandoffDraft waiting(kTitle, QString(), model().uptime());
    waiting.isSample = false;
    waiting.flow = AgentHandoff(AgentHandoff::Finished{
        AgentHandoff::Outcome::ready(QStringLiteral("Send"), QStringLiteral("Go in May."))});
    model().handoffs()->storeHandoffDraft(task, waiting);

    // Kiv relays the words as a model reply would, the owner having said yes.
    TalkTools& tools = *talkDispatcher(model());
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.origin = TalkIntent::Origin::modelReply;
    intent.operations = {TalkOperation(AppCommandRegistry::Action::agent_message, TalkOperation::Scope::named, kTitle,
                                       QStringLiteral("Make it shorter"))};
    tools.applyToolCalls(intent, ownerSaid(model(), QStringLiteral("tell Kiv to make it shorter")), true,
                         std::nullopt, false, nullptr, std::nullopt);
    // The reply comes once the step's write ends.
    ASSERT_TRUE(spinUntil([&] { return !model().talk()->archive().messages.isEmpty(); }, 10000));
    const TalkMessage relayed = model().talk()->archive().messages.last();
    ASSERT_TRUE(relayed.effect) << relayed.text.toStdString();
    ASSERT_TRUE(spinUntil([&] { return ollama.requestCount(kOllamaChat) >= 1; }, 10000));
    ASSERT_TRUE(runs().hasJob(task));

    ASSERT_TRUE(tools.undoMessage(relayed.id));
    EXPECT_FALSE(runs().hasJob(task)) << "the undone words' run is stopped";
    ASSERT_TRUE(draft());
    EXPECT_TRUE(draft()->awaitsOwner()) << "the draft waits on the owner again";

    ollama.release();
    ASSERT_TRUE(spinUntil([&] { return ollama.openConnections() == 0; }, 10000));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(runs().hasJob(task));
    EXPECT_FALSE(rig->task(task).result()) << "the stopped run records nothing";
}

// MARK: The conversation's line

// The conversation's views are saved to a file here.
class DirectRunsSavedTest : public DirectRunsTest {
protected:
    QTemporaryDir folder;
    QString views() const { return folder.filePath(QStringLiteral("store.views.json")); }
    void adjust(ModelRig::Options& options) override { options.viewsFile = views(); }
    QByteArray savedTalk() const {
        QFile file(views() + QStringLiteral(".talk.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A reply's task changes reach the conversation as one line, saved with its
// lines, whose one Undo takes them all back.
TEST_F(DirectRunsSavedTest, AReplysChangesAreOneSavedLineWithOneUndo) {
    server.script(kChat, FakeHttpReply::json(
                             200, routerReply(R"({"kind":"tools","text":"Task changes","options":[],"suggested":0,"operations":[{"action":"taskPriority","scope":"named","target":"Plan a Lisbon trip","number":1},{"action":"taskRename","scope":"named","target":"Plan a Lisbon trip","value":"Plan a Porto trip"}],"selection":"all","index":0})")));
    handOff(withResearch, QStringLiteral("make it priority 1 and rename it to Plan a Porto trip"));
    finish();
    ASSERT_EQ(rig->task(task).priority(), Priority::p1);
    ASSERT_EQ(rig->task(task).content(), QStringLiteral("Plan a Porto trip"));
    const TalkMessage line = model().talk()->archive().messages.last();
    ASSERT_TRUE(line.effect);
    EXPECT_EQ(line.tasks, QList<QUuid>{task});
    const QByteArray lineID = line.id.toString(QUuid::WithoutBraces).toLower().toUtf8();
    ASSERT_TRUE(spinUntil([&] { return savedTalk().toLower().contains(lineID); }))
        << "the conversation's new line is saved";

    ASSERT_TRUE(talkDispatcher(model())->undoMessage(line.id));
    EXPECT_EQ(rig->task(task).priority(), Priority::p4) << "the line's Undo takes back both changes";
    EXPECT_EQ(rig->task(task).content(), kTitle);
    model().preferences()->finish();
}

// MARK: Waits

TEST_F(DirectRunsTest, AReplyWaitsForTheRevealAndForTheTaskChat) {
    server.script(kChat, FakeHttpReply::json(200, routerReply(kReady)));
    const CancelToken chat;
    const quint64 exchange = model().taskChatSession().startJob(task, chat);
    handOff([this](HandoffDraft& d) {
        withResearch(d);
        d.revealAfter = model().uptime() + 3;
    });
    requests(kChat, 1);
    ASSERT_TRUE(spinUntil([&] { return server.openConnections() == 0; }, 10000));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(draft()->localTurns, 0) << "the reply waits for the wake";
    rig->advance(2.9);
    QCoreApplication::processEvents();
    EXPECT_EQ(draft()->localTurns, 0);
    rig->advance(0.2);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(draft()->localTurns, 0) << "then it waits for the task chat";
    EXPECT_TRUE(runs().hasJob(task));
    model().taskChatSession().finishJob(task, exchange);
    finish();
    EXPECT_TRUE(draft()->awaitsOwner());
}

}  // namespace
}  // namespace qiro::test
