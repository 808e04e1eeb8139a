// Whole turns over the real step functions: OpenRouter and Ollama as scripted
// servers on 127.0.0.1, and a fake hand-off link. Session id, where the retry
// note goes, what is settled and what stays held.

#include "app/TalkAgentLoop/TalkRig.h"
#include "Qiro/Preferences/Preferences.h"

#include "QiroCore/Handoff/AgentError.h"
#include "support/FakeHttpServer.h"

#include <nlohmann/json.hpp>

namespace qiro::test {
namespace {

// Hand-off runs whose settings send hand-offs to the hand-off server.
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

constexpr const char* kChat = "/api/v1/chat/completions";

QByteArray routerReply(const QByteArray& content, const std::string& usage = {}) {
    std::string body = R"({"id":"gen-1","choices":[{"finish_reason":"stop","message":{"role":"assistant","content":)" +
                       nlohmann::json(content.toStdString()).dump() + "}}]";
    if (!usage.empty())
        body += R"(,"usage":)" + usage;
    return QByteArray::fromStdString(body + "}");
}

QByteArray ollamaReply(const QByteArray& content) {
    return QByteArray::fromStdString(R"({"model":"llama3.2","message":{"role":"assistant","content":)" +
                                     nlohmann::json(content.toStdString()).dump() + R"(},"done":true})");
}

// A rig on the real route steps; the hook only keeps the turn's account.
std::unique_ptr<TalkRig> routeRig(const std::function<void(ModelRig::Options&)>& adjust) {
    auto t = std::make_unique<TalkRig>(adjust);
    TalkRig* raw = t.get();
    t->rig.reset();
    ModelRig::Options options;
    options.talk.tools = t->tools;
    options.talk.routerOnline = [] { return true; };
    options.talk.stepHook = [raw](TalkStep route, std::shared_ptr<TalkTurnSpend> spend) {
        raw->lastSpend = spend;
        return route;
    };
    adjust(options);
    t->rig = std::make_unique<ModelRig>(std::move(options));
    return t;
}

Json bodyOf(const FakeHttpRequest& request) {
    return parseJson(request.body.toStdString());
}

TEST(TalkRoutes, OpenRouterCarriesTheSessionTheNoteAndSettlesCosts) {
    FakeHttpServer server;
    auto t = routeRig([&](ModelRig::Options& options) {
        options.talk.routerKey = [] { return std::optional<QString>(QStringLiteral("sk-or-v1-test")); };
        options.talk.routerClient = OpenRouterClient(server.url(QLatin1String(kChat)));
    });
    t->rig->addTask(QStringLiteral("Write report"));
    server.script(kChat, FakeHttpReply::json(200, routerReply("not json", R"({"cost":0.0015})")));
    server.script(kChat, FakeHttpReply::json(200, routerReply(findTasksReply(), R"({"cost":0.002})")));
    server.script(kChat, FakeHttpReply::json(200, routerReply(chatReply("One task."))));
    t->send(QStringLiteral("tidy up my tasks"));
    ASSERT_EQ(server.requestCount(kChat), 3);
    const Json first = bodyOf(server.requests()[0]);
    const Json second = bodyOf(server.requests()[1]);
    EXPECT_EQ(first["session_id"], t->talk().cacheSession().toStdString());
    EXPECT_EQ(first["max_tokens"], 4096);
    EXPECT_EQ(first["messages"][0]["content"].size(), 1u) << "the instructions alone, cache-marked";
    EXPECT_TRUE(first["messages"][0]["content"][0].contains("cache_control"));
    ASSERT_EQ(second["messages"][0]["content"].size(), 2u) << "the note is the second system part";
    EXPECT_FALSE(second["messages"][0]["content"][1].contains("cache_control"));
    EXPECT_TRUE(QString::fromStdString(second["messages"][0]["content"][1]["text"].get<std::string>())
                    .startsWith(QStringLiteral("Previous reply could not be parsed: ")));
    EXPECT_EQ(t->replies().last().text, QStringLiteral("One task."));
    ASSERT_TRUE(t->lastSpend);
    EXPECT_EQ(t->lastSpend->spent(), 1500 + 2000);
    EXPECT_GE(t->lastSpend->held(), TalkTurnSpend::kMinimumReserve) << "a reply without a cost stays held";
    EXPECT_LT(t->lastSpend->held(), 2 * TalkTurnSpend::kMinimumReserve + 20'000);
    EXPECT_EQ(server.requests()[0].header("authorization"), QByteArray("Bearer sk-or-v1-test"));
}

TEST(TalkRoutes, AnOpenRouterRefusalIsSettledAndReported) {
    FakeHttpServer server;
    auto t = routeRig([&](ModelRig::Options& options) {
        options.talk.routerKey = [] { return std::optional<QString>(QStringLiteral("sk-or-v1-test")); };
        options.talk.routerClient = OpenRouterClient(server.url(QLatin1String(kChat)));
    });
    server.script(kChat, FakeHttpReply::json(402, R"({"error":{"code":402,"message":"no credit"}})"));
    t->send(QStringLiteral("tidy up my tasks"));
    EXPECT_EQ(t->talk().failure().value_or(QString()), QStringLiteral("OpenRouter is out of credit."));
    EXPECT_EQ(t->talk().failureOffer(), TalkState::FailureOffer::settings);
    ASSERT_TRUE(t->lastSpend);
    EXPECT_EQ(t->lastSpend->held() + t->lastSpend->spent(), 0) << "a 4xx settles what it reported (nothing)";
}

TEST(TalkRoutes, OllamaGetsTheNoteAppendedToItsInstructions) {
    FakeHttpServer server;
    auto t = routeRig([&](ModelRig::Options& options) {
        options.talk.routerKey = [] { return std::optional<QString>(); };
        options.talk.localClient = OllamaClient(server.url(QString()), 30);
    });
    t->model().preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    server.script("/api/chat", FakeHttpReply::json(200, ollamaReply("not json")));
    server.script("/api/chat", FakeHttpReply::json(200, ollamaReply(chatReply("Hi"))));
    t->send(QStringLiteral("tidy up my tasks"));
    ASSERT_EQ(server.requestCount("/api/chat"), 2);
    const Json first = bodyOf(server.requests()[0]);
    const Json second = bodyOf(server.requests()[1]);
    EXPECT_EQ(first["model"], "llama3.2");
    const std::string firstSystem = first["messages"][0]["content"];
    const std::string secondSystem = second["messages"][0]["content"];
    EXPECT_TRUE(QString::fromStdString(secondSystem).startsWith(QString::fromStdString(firstSystem) +
                                                              QStringLiteral("\nPrevious reply could not be parsed: ")));
    EXPECT_EQ(t->lastSpend->held() + t->lastSpend->spent(), 0) << "the local route reserves nothing";
    EXPECT_EQ(t->tools->actions.size(), 1);
}

// The hand-off server reports no cost: what each answered step reserved stays
// held for the rest of the turn, so a long hosted turn meets the $0.50 cap,
// and the refusal says nothing was spent and what is set aside. A step that
// got no reply gives its hold back.
TEST(TalkRoutes, AHostedTurnKeepsWhatItsStepsReservedAndMeetsTheCap) {
    QList<Json> sent;
    QList<std::int64_t> heldAfterReply;
    std::shared_ptr<TalkTurnSpend> account;
    auto t = routeRig([&](ModelRig::Options& options) {
        options.talk.routerKey = [] { return std::optional<QString>(); };
        options.runs = std::make_shared<ServerRuns>();
        options.talk.link = [&](QString json, CancelToken) -> QCoro::Task<QByteArray> {
            sent.append(parseJson(json.toStdString()));
            co_return findTasksReply();
        };
        options.talk.stepHook = [&](TalkStep route, std::shared_ptr<TalkTurnSpend> spend) {
            account = spend;
            return TalkStep([&, route](QString input, std::optional<QString> note) -> QCoro::Task<QByteArray> {
                QByteArray reply = co_await route(std::move(input), std::move(note));
                heldAfterReply.append(account->held());
                co_return reply;
            });
        };
    });
    // Each read brings 18 KB: the requests grow to about 90 KB.
    t->tools->readOverride = [](const TalkIntent&) {
        Json payload = Json::object();
        payload["p"] = std::string(18'000, 'x');
        return std::optional<TalkReadTools::ReadResult>({payload, {}});
    };
    t->send(QStringLiteral("tidy up my tasks"));
    ASSERT_FALSE(heldAfterReply.isEmpty());
    ASSERT_LT(sent.size(), 6) << "the cap ends the turn before its sixth step";
    for (qsizetype i = 0; i < heldAfterReply.size(); ++i)
        EXPECT_GE(heldAfterReply[i] - (i ? heldAfterReply[i - 1] : 0), TalkTurnSpend::kMinimumReserve)
            << "step " << i + 1 << " keeps its hold";
    EXPECT_EQ(account->spent(), 0);
    const QString setAside = QString::number(double(account->held()) / 1'000'000.0, 'f', 2);
    EXPECT_EQ(t->replies().last().text, QStringLiteral("Close to this task's $0.50 limit: $0.00 spent, $") + setAside +
                                            QStringLiteral(" set aside in case earlier tries are billed."));
    EXPECT_EQ(sent[0]["sessionID"], t->talk().cacheSession().toStdString());
    EXPECT_TRUE(QString::fromStdString(sent[0]["instructions"].get<std::string>())
                    .startsWith(QStringLiteral("Editable voice preferences:\n")));

    // A hosted step that fails gives its hold back.
    auto failing = routeRig([&](ModelRig::Options& options) {
        options.talk.routerKey = [] { return std::optional<QString>(); };
        options.runs = std::make_shared<ServerRuns>();
        options.talk.link = [](QString, CancelToken) -> QCoro::Task<QByteArray> {
            throw AgentError(AgentError::Code::networkConnectionLost);
            co_return QByteArray();
        };
    });
    failing->send(QStringLiteral("tidy up my tasks"));
    ASSERT_TRUE(failing->lastSpend);
    EXPECT_EQ(failing->lastSpend->held() + failing->lastSpend->spent(), 0);
}

}  // namespace
}  // namespace qiro::test
