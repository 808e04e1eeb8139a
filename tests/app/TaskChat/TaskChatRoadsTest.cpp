// The road of a task-chat message over a real store, model and dispatcher,
// with OpenRouter and Ollama as scripted servers on 127.0.0.1 and a fake
// hand-off link: which road answers, the notices, one exchange per task,
// landing by kind, and what the task's and the turn's accounts hold.

#include "app/support/ModelRig.h"
#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/Preferences/Preferences.h"

#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "support/FakeHttpServer.h"
#include "support/TaskRunner.h"
#include "Qiro/HandoffState/HandoffDraft.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <QUrl>

namespace qiro::test {
namespace {

constexpr const char* kChat = "/api/v1/chat/completions";

// Hand-offs go to an enrolled server whose link exists.
struct ServerRuns final : HandoffRuns {
    HandoffRoute route() const override {
        HandoffRoute route;
        route.cloudHandoffs = true;
        route.openRouterConnected = true;
        route.hasAgentLink = true;
        return route;
    }
    bool sendsHandoffsToServer() const override { return true; }
};

// Hand-offs that go to a connected server, recording what the owner's words reach.
struct RecordingServerRuns final : HandoffRuns {
    HandoffRoute route() const override {
        HandoffRoute r;
        r.cloudHandoffs = true;
        r.openRouterConnected = true;
        r.hasAgentLink = true;
        return r;
    }
    bool sendsHandoffsToServer() const override { return true; }
    void commentOnHandoff(const QUuid&, const QString& words) override { comments << words; }
    void answerHandoff(const QUuid&, const QString& words) override { answers << words; }
    using HandoffRuns::answerHandoff;
    QStringList comments;
    QStringList answers;
};

QByteArray intentJson(const Json& intent) {
    return QByteArray::fromStdString(writeJson(intent));
}

QByteArray chatIntent(const QString& reply) {
    Json j = Json::object();
    j["kind"] = "chat";
    j["reply"] = reply.toStdString();
    return intentJson(j);
}

QByteArray findTasksIntent() {
    Json j = Json::object();
    j["kind"] = "tools";
    j["read"] = "find_tasks";
    j["status"] = "any";
    j["text"] = "zzz-nothing";
    return intentJson(j);
}

QByteArray routerReply(const QByteArray& content, const std::string& usage = {}) {
    std::string body = R"({"id":"gen-1","choices":[{"finish_reason":"stop","message":{"role":"assistant","content":)" +
                       nlohmann::json(content.toStdString()).dump() + "}}]";
    if (!usage.empty())
        body += R"(,"usage":)" + usage;
    return QByteArray::fromStdString(body + "}");
}

struct Route {
    std::optional<QString> key;
    bool online = true;
};

class TaskChatRoads : public ::testing::Test {
protected:
    FakeHttpServer server;
    Route route;
    std::shared_ptr<TalkTurnSpend> lastSpend;
    std::function<QCoro::Task<QByteArray>(QString, CancelToken)> link;
    std::unique_ptr<ModelRig> rig;
    QUuid task;

    void start(const std::function<void(ModelRig::Options&)>& adjust = {}) {
        ModelRig::Options options;
        options.modelHandoffState = true;
        options.talk.routerKey = [this] { return route.key; };
        options.talk.routerOnline = [this] { return route.online; };
        options.talk.routerClient = OpenRouterClient(server.url(QLatin1String(kChat)));
        options.talk.stepHook = [this](TalkStep step, std::shared_ptr<TalkTurnSpend> spend) {
            lastSpend = spend;
            return step;
        };
        if (adjust)
            adjust(options);
        rig = std::make_unique<ModelRig>(std::move(options));
        task = rig->addTask(QStringLiteral("Paint the fence"));
    }
    AppModel& model() { return *rig->model; }
    Store& store() { return *rig->store; }
    QList<Comment> comments() const { return rig->store->comments(task); }
    QStringList bodies() const {
        QStringList out;
        for (const Comment& c : comments())
            out << c.body;
        return out;
    }
    // The words sent; a change's reply is posted once its write ends.
    void send(const QString& words) {
        model().taskDetail()->sendTaskChat(words, task.toString(QUuid::WithoutBraces));
        ASSERT_TRUE(spinUntil([&] { return !talkDispatcher(model())->awaitsWrite(); }, 10000));
    }
    void finish() {
        ASSERT_TRUE(spinUntil([&] { return !model().taskChatSession().hasJob(task); }, 10000))
            << "the exchange did not end";
    }
    Comment last() const { return comments().last(); }
};

// MARK: Local roads

TEST_F(TaskChatRoads, LocalRoadsAnswerWithoutAModel) {
    start();  // no key, no local model, no link
    rig->addTask(QStringLiteral("Buy paint"), task);
    const QUuid done = rig->addTask(QStringLiteral("Sand"), task);
    rig->addTask(QStringLiteral("Call Sam"), task);
    store().complete(done);

    struct Case {
        const char* words;
        const char* reply;  // nullptr: no answer
        bool system;
    };
    const Case cases[] = {
        {"Please change this to priority 2, thanks!", "Changed to priority 2.", false},
        {"undo", "Undone.", false},
        {"undo that!", "There's nothing here to undo.", false},
        {"What's left?", "2 of 3 subtasks left: Buy paint, Call Sam.", false},
        {"called the plumber, waiting", nullptr, false},
        {"what should I do next?", "Connect Kiv first: type /settings in Talk to open the connection cards. Your words are saved here.", true},
    };
    for (const Case& c : cases) {
        const qsizetype before = comments().size();
        send(QString::fromUtf8(c.words));
        const QList<Comment> now = comments();
        ASSERT_GE(now.size(), before + 1) << c.words;
        EXPECT_EQ(now.at(before).body, QString::fromUtf8(c.words)) << "the owner's words come first";
        EXPECT_EQ(now.at(before).author, Comment::Author::user);
        if (!c.reply) {
            EXPECT_EQ(now.size(), before + 1) << c.words;
            continue;
        }
        ASSERT_EQ(now.size(), before + 2) << c.words;
        EXPECT_EQ(now.last().body, QString::fromUtf8(c.reply)) << c.words;
        EXPECT_EQ(now.last().author, Comment::Author::agent);
        EXPECT_EQ(now.last().system.value_or(false), c.system) << c.words;
        if (QByteArrayView(c.words).startsWith("Please change")) {
            EXPECT_EQ(rig->task(task).priority(), Priority::p2);
        }
        if (QByteArrayView(c.words) == "undo") {
            EXPECT_EQ(rig->task(task).priority(), Priority::p4) << "Undo put the priority back";
        }
    }
    EXPECT_FALSE(model().taskChatSession().hasJob(task));
    EXPECT_FALSE(model().talk()->redoTask == std::nullopt) << "the Redo is handed to the conversation";
}

TEST_F(TaskChatRoads, TheChatsOwnUndoControlAndAWaitingChange) {
    start();
    send(QStringLiteral("mark it as done"));
    const Comment reply = last();
    EXPECT_EQ(reply.body, QStringLiteral("Marked done."));
    EXPECT_TRUE(rig->task(task).isCompleted());
    const QString id = reply.id.toString(QUuid::WithoutBraces);
    ASSERT_TRUE(model().taskDetail()->canUndoTaskChatChange(QUuid::fromString(id)));
    model().taskDetail()->undoTaskChatChange(id);
    EXPECT_FALSE(rig->task(task).isCompleted());
    EXPECT_EQ(last().body, QStringLiteral("Undone."));
    EXPECT_FALSE(model().taskDetail()->hasTaskChatUndo(QUuid::fromString(id)));
}

TEST_F(TaskChatRoads, NoticesWhenNotReachable) {
    route.key = QStringLiteral("sk-or-test");
    route.online = false;
    start();
    send(QStringLiteral("why is this late?"));
    EXPECT_EQ(last().body, QStringLiteral("You're offline. Your words are saved here."));
    EXPECT_TRUE(last().system.value_or(false));
    EXPECT_EQ(server.requestCount(kChat), 0);
}

// MARK: The exchange

TEST_F(TaskChatRoads, AnOwnKeyExchangeLandsTheReplyCutTo600) {
    route.key = QStringLiteral("sk-or-test");
    start();
    const QString longReply = QString(700, u'a');
    server.script(kChat, FakeHttpReply::json(200, routerReply(chatIntent(longReply), R"({"cost":0.001})")));
    send(QStringLiteral("what's the plan?"));
    EXPECT_TRUE(model().taskDetail()->isTaskChatReading(task)) << "Kiv is reading";
    finish();
    EXPECT_FALSE(model().taskDetail()->isTaskChatReading(task));
    EXPECT_EQ(last().body, QString(600, u'a'));
    EXPECT_FALSE(last().system.value_or(false));
    ASSERT_EQ(server.requestCount(kChat), 1);
    const Json body = parseJson(server.requests()[0].body.toStdString());
    const std::string system = body["messages"][0]["content"][0]["text"];
    EXPECT_TRUE(QString::fromStdString(system).endsWith(QStringLiteral("When unsure, use reply=''.")));
    const Json input = parseJson(body["messages"][1]["content"].get<std::string>());
    EXPECT_EQ(input["message"], "what's the plan?");
    EXPECT_EQ(input["history"].size(), 0u) << "the message is not its own history";
    EXPECT_EQ(input["task"]["title"], "Paint the fence");
    EXPECT_EQ(input["steering"], false);
    ASSERT_TRUE(lastSpend);
    EXPECT_EQ(lastSpend->spent(), 1000);
    EXPECT_EQ(lastSpend->held(), 0);
}

TEST_F(TaskChatRoads, ProviderFailuresPostTheirNotice) {
    struct Case {
        const char* name;
        FakeHttpReply reply;
        const char* notice;
    };
    const Case cases[] = {
        {"out of credit", FakeHttpReply::json(402, R"({"error":{"message":"no credit"}})"),
         "OpenRouter is out of credit. Your words are saved here."},
        {"server error", FakeHttpReply::json(500, R"({"error":{"message":"down"}})"),
         "Kiv couldn't answer right now. Your words are saved here."},
    };
    route.key = QStringLiteral("sk-or-test");
    start();
    for (const Case& c : cases) {
        server.script(kChat, c.reply);
        send(QStringLiteral("what now?"));
        finish();
        EXPECT_EQ(last().body, QString::fromUtf8(c.notice)) << c.name;
        EXPECT_TRUE(last().system.value_or(false)) << c.name;
    }
}

TEST_F(TaskChatRoads, OllamaNotRunning) {
    FakeHttpServer ollama;
    const QUrl base = ollama.url(QString());
    ollama.stopListening();
    start([&](ModelRig::Options& options) { options.talk.localClient = OllamaClient(base, 30); });
    model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    send(QStringLiteral("what now?"));
    finish();
    EXPECT_EQ(last().body, QStringLiteral("Ollama isn't running. Your words are saved here."));
    ASSERT_TRUE(lastSpend);
    EXPECT_EQ(lastSpend->held() + lastSpend->spent(), 0) << "the local route reserves nothing";
}

TEST_F(TaskChatRoads, ANewerMessageCancelsTheRunningExchange) {
    route.key = QStringLiteral("sk-or-test");
    start();
    FakeHttpReply held = FakeHttpReply::json(200, routerReply(chatIntent(QStringLiteral("First answer"))));
    held.held = true;
    server.script(kChat, held);
    send(QStringLiteral("what's first?"));
    ASSERT_TRUE(spinUntil([&] { return server.requestCount(kChat) == 1; }, 10000));
    server.script(kChat, FakeHttpReply::json(200, routerReply(chatIntent(QStringLiteral("Second answer")))));
    send(QStringLiteral("what's second?"));
    finish();
    server.release();
    // The first reply arrives after its exchange was cancelled.
    ASSERT_TRUE(spinUntil([&] { return server.openConnections() == 0; }, 10000));
    QCoreApplication::processEvents();
    const QStringList all = bodies();
    EXPECT_TRUE(all.contains(QStringLiteral("Second answer")));
    EXPECT_FALSE(all.contains(QStringLiteral("First answer"))) << "a cancelled exchange posts nothing";
    EXPECT_FALSE(model().taskDetail()->isTaskChatReading(task));
}

TEST_F(TaskChatRoads, LandingByKind) {
    route.key = QStringLiteral("sk-or-test");
    start();
    Json create = Json::object();
    create["kind"] = "create";
    server.script(kChat, FakeHttpReply::json(200, routerReply(intentJson(create))));
    send(QStringLiteral("what about a new one?"));
    finish();
    EXPECT_EQ(last().body, QStringLiteral("That sounds like a new task. Add it from Talk."));
    const qsizetype before = comments().size();
    server.script(kChat, FakeHttpReply::json(200, routerReply(chatIntent(QString()))));
    send(QStringLiteral("what, nothing?"));
    finish();
    EXPECT_EQ(comments().size(), before + 1) << "an empty chat reply posts nothing";
}

// MARK: Spend

TEST_F(TaskChatRoads, FailedRequestsGiveTheirHoldBack) {
    route.key = QStringLiteral("sk-or-test");
    start();
    store().update(task, [](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
        run.state = DirectRun::State::finished;
        t.setDirectRun(run);
    });
    for (int i = 0; i < 8; ++i) {
        server.script(kChat, FakeHttpReply::json(500, R"({"error":{"message":"down"}})"));
        send(QStringLiteral("what now %1?").arg(i));
        finish();
    }
    EXPECT_EQ(rig->task(task).directRun()->heldOrZero(), 0) << "nothing held for requests that failed";
    server.script(kChat, FakeHttpReply::json(200, routerReply(chatIntent(QStringLiteral("Here.")), R"({"cost":0.002})")));
    send(QStringLiteral("and now?"));
    finish();
    EXPECT_EQ(server.requestCount(kChat), 9) << "the next request is sent";
    EXPECT_EQ(last().body, QStringLiteral("Here."));
    EXPECT_EQ(rig->task(task).directRun()->spentOrZero(), 2000);
    EXPECT_EQ(rig->task(task).directRun()->heldOrZero(), 0);
}

// A request that went out and got no reply may still be billed: the task's
// hold stays set aside. One that never went out (no connection) gives it back.
TEST_F(TaskChatRoads, ARequestWithoutAReplyKeepsTheTasksHoldUnlessNothingWentOut) {
    route.key = QStringLiteral("sk-or-test");
    start();
    store().update(task, [](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
        run.state = DirectRun::State::finished;
        t.setDirectRun(run);
    });
    server.script(kChat, FakeHttpReply::of(FakeHttpReply::Kind::closeWithoutReply));
    send(QStringLiteral("what now?"));
    finish();
    EXPECT_EQ(server.requestCount(kChat), 1);
    const std::int64_t held = rig->task(task).directRun()->heldOrZero();
    EXPECT_GT(held, 0) << "the dropped request's hold stays";

    server.stopListening();
    send(QStringLiteral("and now?"));
    finish();
    EXPECT_EQ(server.requestCount(kChat), 1);
    EXPECT_EQ(rig->task(task).directRun()->heldOrZero(), held) << "no connection: nothing more held";
}

TEST_F(TaskChatRoads, TheTasksLimitStopsTheOwnKeyRoute) {
    route.key = QStringLiteral("sk-or-test");
    start();
    store().update(task, [](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
        run.state = DirectRun::State::finished;
        run.spentMicros = 480'000;
        t.setDirectRun(run);
    });
    send(QStringLiteral("what now?"));
    finish();
    EXPECT_EQ(last().body, QStringLiteral("Close to this task's $0.50 limit: $0.48 spent."))
        << "what was spent, not a limit used up";
    EXPECT_EQ(server.requestCount(kChat), 0) << "a refused step sends nothing";
    EXPECT_TRUE(rig->task(task).directRun()->atLimit.value_or(false));
}

// The hand-off server reports no cost: what its steps reserved stays held for
// the rest of the exchange, so one of large steps meets the cap before its
// sixth step, and the refusal says nothing was spent and what is set aside.
TEST_F(TaskChatRoads, AHostedExchangeOfLargeStepsMeetsTheCap) {
    int calls = 0;
    start([&](ModelRig::Options& options) {
        options.runs = std::make_shared<ServerRuns>();
        options.talk.link = [&](QString, CancelToken) -> QCoro::Task<QByteArray> {
            ++calls;
            co_return calls < 6 ? findTasksIntent() : chatIntent(QStringLiteral("Looked six times."));
        };
    });
    // Thirty long subtask titles make every step's estimate over 100,000.
    for (int i = 0; i < 30; ++i)
        rig->addTask(QString(2'800, QChar(u'a' + i % 26)), task);
    send(QStringLiteral("what's in here?"));
    finish();
    EXPECT_LT(calls, 6);
    ASSERT_TRUE(lastSpend);
    EXPECT_GE(lastSpend->held(), calls * 100'000) << "every answered step keeps its hold";
    EXPECT_EQ(lastSpend->spent(), 0);
    EXPECT_EQ(last().body, QStringLiteral("Close to this task's $0.50 limit: $0.00 spent, $") +
                               QString::number(double(lastSpend->held()) / 1'000'000.0, 'f', 2) +
                               QStringLiteral(" set aside in case earlier tries are billed."));
}

}  // namespace
}  // namespace qiro::test

namespace qiro::test {
namespace {

TEST_F(TaskChatRoads, TheSteeringRoadWhileAHandOffIsOpen) {
    start();  // not connected
    HandoffDraft draft(QString(), QString(), 0);  // working
    model().rows()->handoffState().setDraft(task, draft);
    QList<QString> passed;
    QObject::connect(&model().taskChatSession(), &TaskChatSession::wordsForHandoff,
                     [&](const QString& words, const QUuid&) { passed << words; });

    send(QStringLiteral("make it priority 2"));
    EXPECT_EQ(last().body, QStringLiteral("Changed to priority 2.")) << "a local task edit runs";
    EXPECT_EQ(rig->task(task).priority(), Priority::p2);

    rig->addTask(QStringLiteral("Sand"), task);
    send(QStringLiteral("what's left?"));
    EXPECT_EQ(last().body,
              QStringLiteral("Connect Kiv first: type /settings in Talk to open the connection cards. Your words are saved here."))
        << "no quick answers here: the question goes to the model";

    const qsizetype before = comments().size();
    send(QStringLiteral("called the plumber, waiting"));
    EXPECT_EQ(comments().size(), before + 1) << "kept as the owner's comment, no answer";
    EXPECT_EQ(last().author, Comment::Author::user);
    EXPECT_EQ(passed, QList<QString>{QStringLiteral("called the plumber, waiting")}) << "handed to the hand-off";
}

}  // namespace
}  // namespace qiro::test

namespace qiro::test {
namespace {

TEST_F(TaskChatRoads, SteeringNotesReachTheRunningHandOff) {
    auto runs = std::make_shared<RecordingServerRuns>();
    start([&](ModelRig::Options& options) { options.runs = runs; });
    model().rows()->handoffState().setDraft(task, HandoffDraft(QString(), QString(), 0));  // working on the server
    send(QStringLiteral("called the plumber, waiting"));
    EXPECT_EQ(runs->comments, QStringList{QStringLiteral("called the plumber, waiting")});
    EXPECT_EQ(last().author, Comment::Author::user) << "no comment of its own";

    // A working direct run keeps the words for its next step.
    store().update(task, [](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
        run.pendingOwnerWords = QStringLiteral("use the blue paint");
        t.setDirectRun(run);
    });
    const qsizetype before = comments().size();
    send(QStringLiteral("the shed too"));
    EXPECT_EQ(rig->task(task).directRun()->pendingOwnerWords, QStringLiteral("use the blue paint\n\nthe shed too"));
    EXPECT_EQ(comments().size(), before + 1);

    // Taken back: the words stay a plain comment.
    model().rows()->handoffState().setDraft(task, std::nullopt);
    store().update(task, [](TaskItem& t) { t.setDirectRun(std::nullopt); });
    const qsizetype sent = runs->comments.size();
    send(QStringLiteral("never mind"));
    EXPECT_EQ(runs->comments.size(), sent);
}

}  // namespace
}  // namespace qiro::test
