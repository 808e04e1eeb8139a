// Task outcome stories on both routes, end to end against scripted servers:
// research and its callbacks in order, research handed in, searches without
// sources, the size loop, the research fallback, cost sums, and the local route.

#include "ClientFixture.h"

#include "QiroCore/ModelClients/TaskOutcomeTexts.h"

using namespace qiro;
using namespace qiro::test;
using Outcome = AgentHandoff::Outcome;

namespace {

const QByteArray kResearchReply = R"({"choices":[{"finish_reason":"stop","message":{"content":"Lisbon is mild in May [1]. See https://x.org",
  "annotations":[{"type":"url_citation","url_citation":{"url":"https://visit.org/may","title":"Visit"}}]}}],
  "usage":{"cost":0.0012,"server_tool_use_details":{"web_search_requests":1}}})";

QByteArray outcomeReply(const std::string& answer, const std::string& usage = R"({"cost":0.0008})") {
    return chatReply(answer, usage);
}

class TaskOutcomeTest : public ClientFixture {
protected:
    OpenRouterClient::TaskOutcome request() {
        OpenRouterClient::TaskOutcome r;
        r.fields.title = QStringLiteral("Plan a Lisbon trip");
        r.fields.notes = QStringLiteral("In spring");
        r.key = QStringLiteral("sk-or-k");
        r.model = OpenRouterClient::Model::fast;
        r.hold = [this](std::int64_t micros) -> QCoro::Task<> {
            log << QStringLiteral("hold %1").arg(micros);
            co_return;
        };
        r.observeSpend = [this](std::int64_t spent, bool more, std::int64_t held) -> QCoro::Task<> {
            log << QStringLiteral("spend %1 %2 %3").arg(spent).arg(more ? "more" : "final").arg(held);
            co_return;
        };
        r.researchFinished = [this](const OpenRouterResearch& research) -> QCoro::Task<> {
            log << QStringLiteral("research %1 sources").arg(research.sources.size());
            co_return;
        };
        r.now = [] { return Instant{800'000'000}; };
        r.calendar = CivilCalendar(QStringLiteral("Europe/Berlin"));
        return r;
    }
    static OpenRouterResearch handedIn(int sources, std::optional<std::int64_t> searches = 1) {
        OpenRouterResearch research;
        research.text = QStringLiteral("Earlier research.");
        for (int i = 1; i <= sources; ++i)
            research.sources.append(OpenRouterSource(QUrl(QStringLiteral("https://s%1.org/").arg(i)), QStringLiteral("S%1").arg(i)));
        research.searches = searches;
        research.costMicros = 500;
        return research;
    }
    // The outcome request's body as JSON, and its user input as JSON.
    Json outcomeBody() const { return parseJson(server.requests().last().body.toStdString()); }
    Json outcomeInput() const {
        return parseJson(outcomeBody().at("messages")[1].at("content").get<std::string>());
    }

    QStringList log;
};

TEST_F(TaskOutcomeTest, FreshResearchThenTheOutcomeWithEveryCallbackInOrder) {
    server.script(kChat, FakeHttpReply::json(200, kResearchReply));
    server.script(kChat, FakeHttpReply::json(
                             200, outcomeReply(R"({"kind":"ready","text":"Go in May [1] [2].","options":[],"suggested":0})")));
    const OpenRouterReply reply = runTask(router().taskOutcome(request()));

    const std::int64_t estimate = OpenRouterClient::researchSpendEstimate(QStringLiteral("Plan a Lisbon trip"));
    EXPECT_EQ(log, QStringList({QStringLiteral("hold %1").arg(estimate), QStringLiteral("spend 1200 final %1").arg(estimate),
                                QStringLiteral("research 1 sources"), QStringLiteral("hold 70000"),
                                QStringLiteral("spend 800 final 70000")}));
    EXPECT_EQ(reply.outcome, Outcome::ready(QStringLiteral("Review"), QStringLiteral("Go in May [1].")));
    ASSERT_EQ(reply.sources.size(), 1);
    EXPECT_EQ(reply.sources[0].title, QStringLiteral("Visit"));
    EXPECT_EQ(reply.searches, 1);
    EXPECT_EQ(reply.outcomeCostMicros, 800);
    EXPECT_EQ(reply.costMicros, 2000);

    ASSERT_EQ(server.requestCount(kChat), 2);
    const Json body = outcomeBody();
    EXPECT_EQ(body.at("max_tokens"), Json(1024));
    EXPECT_EQ(body.at("messages")[0].at("content"), Json(taskOutcomeInstructions().toStdString()));
    EXPECT_EQ(body.at("response_format").at("json_schema").at("schema").at("required").size(), 4u);
    EXPECT_FALSE(body.contains("session_id"));
    const Json input = outcomeInput();
    EXPECT_EQ(input.at("research"), Json("Lisbon is mild in May [1]. See https://x.org")) << "research goes in uncleaned";
    EXPECT_EQ(input.at("sources"), parseJson(R"([{"index":1,"title":"Visit"}])"));
    EXPECT_EQ(input.at("answer"), Json(""));
}

TEST_F(TaskOutcomeTest, ResearchHandedInSkipsResearchAndItsCallbacks) {
    server.script(kChat, FakeHttpReply::json(200, outcomeReply(R"({"kind":"done","text":"Done.","options":[],"suggested":0})")));
    OpenRouterClient::TaskOutcome r = request();
    r.research = handedIn(2);
    r.model = OpenRouterClient::Model::strong;
    const OpenRouterReply reply = runTask(router().taskOutcome(r));
    EXPECT_EQ(server.requestCount(kChat), 1);
    EXPECT_EQ(log, QStringList({QStringLiteral("hold 150000"), QStringLiteral("spend 800 final 150000")}));
    EXPECT_EQ(reply.outcome, Outcome::done());
    EXPECT_EQ(reply.costMicros, 1300);
    EXPECT_EQ(outcomeBody().at("model"), Json("anthropic/claude-sonnet-5.5"));
}

TEST_F(TaskOutcomeTest, SearchesWithoutSourcesAnswerWithoutAModel) {
    OpenRouterClient::TaskOutcome r = request();
    r.research = handedIn(0, 2);
    const OpenRouterReply reply = runTask(router().taskOutcome(r));
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_TRUE(log.isEmpty()) << "no outcome hold either";
    const QString words = QStringLiteral("Search returned no sources I could verify.");
    EXPECT_EQ(reply.outcome, Outcome::yours(words));
    EXPECT_EQ(reply.text, words);
    EXPECT_EQ(reply.searches, 2);
    EXPECT_EQ(reply.costMicros, 500);
    EXPECT_EQ(reply.outcomeCostMicros, 0);

    // No searches reported and no sources: the model is asked.
    server.script(kChat, FakeHttpReply::json(200, outcomeReply(R"({"kind":"done","text":"Done.","options":[],"suggested":0})")));
    r.research = handedIn(0, std::nullopt);
    runTask(router().taskOutcome(r));
    EXPECT_EQ(server.requestCount(kChat), 1);
}

TEST_F(TaskOutcomeTest, UnreadableAnswerFallsBackToTheResearch) {
    server.script(kChat, FakeHttpReply::json(200, kResearchReply));
    server.script(kChat, FakeHttpReply::json(
                             200, R"({"choices":[{"finish_reason":"length","message":{"content":"{\"kind\":"}}],"usage":{"cost":0.0008}})"));
    const OpenRouterReply reply = runTask(router().taskOutcome(request()));
    EXPECT_EQ(reply.outcome, Outcome::ready(QStringLiteral("Review"), QStringLiteral("Lisbon is mild in May [1]. See")));
    EXPECT_EQ(reply.sources.size(), 1);
    EXPECT_EQ(reply.costMicros, 2000) << "the refused answer's cost still counts";
}

TEST_F(TaskOutcomeTest, RefusalsOtherThanUnreadablePassThrough) {
    server.script(kChat, FakeHttpReply::json(402, R"({"error":{"message":"no credit"}})"));
    OpenRouterClient::TaskOutcome r = request();
    r.research = handedIn(1);
    EXPECT_EQ(routerFailure(router().taskOutcome(r)), OpenRouterFailure::credits);
    EXPECT_EQ(log.last(), QStringLiteral("spend 0 final 70000")) << "a refused request settles as free";
}

TEST_F(TaskOutcomeTest, WithTaskToolsTheInputIsCappedAt32000BytesAndTheSchemaGrows) {
    server.script(kChat, FakeHttpReply::json(
                             200, outcomeReply(R"({"kind":"tools","text":"Task change","options":[],"suggested":0,"operations":[{"action":"taskCreate","scope":"named","target":"Buy milk","value":""}],"selection":"all","index":0})")));
    OpenRouterClient::TaskOutcome r = request();
    r.research = handedIn(1);
    r.fields.comments = QString(8000, u'c');
    r.fields.notes = QString(16'000, u'n');
    r.fields.brief = QString(8000, u'b');
    r.tools = OpenRouterTaskTools{QString(8000, u't'), QStringLiteral("TASK CHAT RULES")};
    const OpenRouterReply reply = runTask(router().taskOutcome(r));

    const Json body = outcomeBody();
    const std::string input = body.at("messages")[1].at("content").get<std::string>();
    EXPECT_LE(input.size(), 32'000u);
    const Json parsed = parseJson(input);
    EXPECT_LT(parsed.value("comments", std::string()).size(), 8000u);
    EXPECT_EQ(parsed.at("task").get<std::string>().size(), 8000u);
    const std::string system = body.at("messages")[0].at("content").get<std::string>();
    EXPECT_TRUE(QString::fromStdString(system).endsWith(taskToolsParagraph()));
    EXPECT_NE(system.find("TASK CHAT RULES"), std::string::npos);
    EXPECT_EQ(body.at("response_format").at("json_schema").at("schema").at("required").size(), 7u);
    EXPECT_EQ(reply.outcome, Outcome::yours(QStringLiteral("Task change")));
    ASSERT_TRUE(reply.taskIntent.has_value());
    EXPECT_EQ(reply.taskIntent->operations.size(), 1);
}

TEST_F(TaskOutcomeTest, OutcomeRequestWaits20SecondsThroughTheHandoffSession) {
    server.script(kChat, FakeHttpReply::of(FakeHttpReply::Kind::hang));
    OpenRouterClient::TaskOutcome r = request();
    r.research = handedIn(1);
    EXPECT_EQ(failureAtDeadline<OpenRouterError>(router().taskOutcome(r), 20), OpenRouterFailure::timeout);
    EXPECT_EQ(log, QStringList{QStringLiteral("hold 70000")}) << "no spend is observed without a reply";
}

TEST_F(TaskOutcomeTest, HoldErrorEndsTheRequestBeforeAnythingIsSent) {
    OpenRouterClient::TaskOutcome r = request();
    r.hold = [](std::int64_t) -> QCoro::Task<> {
        throw std::runtime_error("over the task's limit");
        co_return;
    };
    EXPECT_THROW(runTask(router().taskOutcome(r)), std::runtime_error);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(TaskOutcomeTest, CancelledDuringResearchEndsAsCancellation) {
    FakeHttpReply held = FakeHttpReply::json(200, kResearchReply);
    held.held = true;
    server.script(kChat, held);
    CancelToken source;
    BackgroundTask<OpenRouterReply> task(router().taskOutcome(request(), source));
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 1; }));
    source.cancel();
    EXPECT_THROW(task.finish(), Cancelled);
    EXPECT_EQ(log.size(), 1) << "only the research hold ran";
}

// The local route.

const QByteArray kLocalReady = R"({"done":true,"message":{"role":"assistant","content":"{\"kind\":\"ready\",\"text\":\"Draft\",\"options\":[],\"suggested\":0}"}})";

TEST_F(TaskOutcomeTest, LocalRouteSendsTheHelperTextAndPlainSchema) {
    server.script("/api/chat", FakeHttpReply::json(200, kLocalReady));
    TaskOutcomeFields fields;
    fields.title = QStringLiteral("Write a note");
    fields.comments = QStringLiteral("Keep it short");
    fields.answer = QString();
    const OpenRouterReply reply = runTask(ollama().taskOutcome(fields, QStringLiteral("llama3.2:3b"), std::nullopt,
                                                               [] { return Instant{}; }, CivilCalendar()));
    EXPECT_EQ(reply.outcome, Outcome::ready(QStringLiteral("Review"), QStringLiteral("Draft")));
    EXPECT_FALSE(reply.costMicros || reply.outcomeCostMicros || reply.searches);
    const Json body = parseJson(server.requests().last().body.toStdString());
    EXPECT_EQ(body.at("messages")[0].at("content"), Json(textOnlyTaskHelperInstructions().toStdString()));
    EXPECT_EQ(body.at("messages")[1].at("content"),
              Json(R"({"title":"Write a note","notes":"","comments":"Keep it short","answer":""})"));
    EXPECT_EQ(body.at("options").at("num_predict"), Json(1024));
    EXPECT_EQ(body.at("format").at("required").size(), 4u);
}

TEST_F(TaskOutcomeTest, LocalRouteWithTaskTools) {
    server.script("/api/chat", FakeHttpReply::json(200, kLocalReady));
    TaskOutcomeFields fields;
    fields.title = QStringLiteral("t");
    runTask(ollama().taskOutcome(fields, QStringLiteral("m"), OpenRouterTaskTools{QStringLiteral("{\"id\":1}"), QStringLiteral("RULES")},
                                 [] { return Instant{}; }, CivilCalendar()));
    const Json body = parseJson(server.requests().last().body.toStdString());
    EXPECT_TRUE(QString::fromStdString(body.at("messages")[0].at("content").get<std::string>()).endsWith(taskToolsParagraph()));
    EXPECT_EQ(body.at("format").at("required").size(), 7u);
    EXPECT_EQ(parseJson(body.at("messages")[1].at("content").get<std::string>()).at("task"), Json("{\"id\":1}"));
}

TEST_F(TaskOutcomeTest, LocalAnswerThatIsNoOutcomeIsUnusable) {
    TaskOutcomeFields fields;
    fields.title = QStringLiteral("t");
    const auto run = [&] {
        return ollamaFailure(ollama().taskOutcome(fields, QStringLiteral("m"), std::nullopt, [] { return Instant{}; },
                                                  CivilCalendar()));
    };
    server.script("/api/chat", FakeHttpReply::json(200, R"({"done":true,"message":{"content":"Sure! Here you go."}})"));
    EXPECT_EQ(run(), OllamaClient::Failure::unusable);
    server.script("/api/chat",
                  FakeHttpReply::json(200, R"({"done":true,"message":{"content":"{\"kind\":\"tools\",\"text\":\"t\",\"options\":[],\"suggested\":0,\"operations\":[{\"action\":\"noSuchAction\",\"scope\":\"named\",\"target\":\"x\",\"value\":\"\"}],\"selection\":\"all\",\"index\":0}"}})"));
    EXPECT_EQ(run(), OllamaClient::Failure::unusable) << "an intent the decoder refuses is unusable on this route";
    server.script("/api/chat", FakeHttpReply::of(FakeHttpReply::Kind::closeWithoutReply));
    EXPECT_EQ(run(), OllamaClient::Failure::notRunning);
}

}  // namespace
