// The structured chat request against a scripted OpenRouter: the body on the
// wire, the reply stage in its order, the status table, and every way a request
// can end without a reply.

#include "ClientFixture.h"

using namespace qiro;
using namespace qiro::test;

namespace {

OpenRouterClient::Chat routerChat(const QString& key = QStringLiteral("sk-or-v1-secret")) {
    OpenRouterClient::Chat c;
    c.input = QStringLiteral("Plan my week \"now\" / then");
    c.instructions = QStringLiteral("You are Kiv.\nAnswer in JSON.");
    c.schema = kSchema;
    c.model = OpenRouterClient::Model::fast;
    c.key = key;
    return c;
}

class RespondTest : public ClientFixture {
protected:
    // Runs `respond` and records the reply stage's calls in order.
    std::optional<OpenRouterFailure> respondRecording(OpenRouterClient::Chat c, QByteArray* content = nullptr) {
        c.reportCost = [this](std::optional<std::int64_t> m) { events << "report " + show(m); };
        c.settleCost = [this](std::optional<std::int64_t> m) -> QCoro::Task<> {
            events << "settle " + show(m);
            co_return;
        };
        c.observeReply = [this](const QString& text) { events << "observe " + text; };
        try {
            const QByteArray out = runTask(router().respond(c));
            if (content)
                *content = out;
            return std::nullopt;
        } catch (const OpenRouterError& e) {
            return e.failure();
        }
    }
    static QString show(std::optional<std::int64_t> m) { return m ? QString::number(*m) : QStringLiteral("none"); }

    QStringList events;
};

TEST_F(RespondTest, BodiesOnTheWireMatchTheGoldenFiles) {
    server.script(kChat, FakeHttpReply::json(200, chatReply("{}")));
    const struct {
        const char* file;
        std::function<void(OpenRouterClient::Chat&)> setup;
    } cases[] = {
        {"respond_plain.json", [](OpenRouterClient::Chat& c) { c.maxTokens = 4096; }},
        {"respond_note_without_session.json",
         [](OpenRouterClient::Chat& c) { c.note = QStringLiteral("dropped without a session"); }},
        {"respond_session.json", [](OpenRouterClient::Chat& c) { c.sessionID = QStringLiteral("talk-7"); }},
        {"respond_session_note.json",
         [](OpenRouterClient::Chat& c) {
             c.model = OpenRouterClient::Model::strong;
             c.maxTokens = 500;
             c.sessionID = QStringLiteral("talk-7");
             c.note = QStringLiteral("Step 2 of 6.");
         }},
    };
    for (const auto& c : cases) {
        OpenRouterClient::Chat request = routerChat();
        c.setup(request);
        runTask(router().respond(request));
        const FakeHttpRequest& seen = server.requests().last();
        EXPECT_EQ(seen.body, golden(QString::fromLatin1(c.file))) << c.file;
        EXPECT_EQ(seen.body, OpenRouterClient::chatBody(request)) << c.file;
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.header("Content-Type"), QByteArray("application/json"));
        EXPECT_EQ(seen.header("Authorization"), QByteArray("Bearer sk-or-v1-secret"));
    }
}

TEST_F(RespondTest, MaxTokensAreClampedOrTakenFromTheModel) {
    const struct {
        OpenRouterClient::Model model;
        std::optional<int> asked;
        int sent;
    } cases[] = {
        {OpenRouterClient::Model::fast, 500, 1024},    {OpenRouterClient::Model::fast, 10'000, 4096},
        {OpenRouterClient::Model::fast, 2000, 2000},   {OpenRouterClient::Model::fast, std::nullopt, 1024},
        {OpenRouterClient::Model::strong, std::nullopt, 4096}, {OpenRouterClient::Model::strong, 1024, 1024},
    };
    for (const auto& c : cases) {
        OpenRouterClient::Chat request = routerChat();
        request.model = c.model;
        request.maxTokens = c.asked;
        const Json body = parseJson(OpenRouterClient::chatBody(request).toStdString());
        EXPECT_EQ(body.at("max_tokens"), Json(c.sent));
        EXPECT_TRUE(body.at("max_tokens").is_number_integer());
    }
}

TEST_F(RespondTest, KeyIsSentExactlyAsGiven) {
    server.script(kChat, FakeHttpReply::json(200, chatReply("{}")));
    runTask(router().respond(routerChat(QStringLiteral("  sk-or-spaced "))));
    EXPECT_EQ(server.requests().last().header("Authorization"), QByteArray("Bearer   sk-or-spaced"))
        << "the fake trims header values; the key's own leading spaces remain";
}

TEST_F(RespondTest, SchemaThatIsNotJsonThrowsBeforeAnythingIsSent) {
    OpenRouterClient::Chat request = routerChat();
    request.schema = "{not json";
    EXPECT_THROW(runTask(router().respond(request)), JsonError);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(RespondTest, ReplyStageRunsInOrderAndReturnsTheContent) {
    server.script(kChat, FakeHttpReply::json(200, chatReply(R"({"kind":"a"})", R"({"cost":0.0012345})")));
    QByteArray content;
    EXPECT_EQ(respondRecording(routerChat(), &content), std::nullopt);
    EXPECT_EQ(content, R"({"kind":"a"})");
    EXPECT_EQ(events, QStringList({QStringLiteral("report 1235"), QStringLiteral("settle 1235"),
                                   QStringLiteral("observe {\"kind\":\"a\"}")}));
}

TEST_F(RespondTest, CostIsAbsentOnSuccessAndZeroOnRefusalWhenNotReported) {
    const struct {
        int status;
        QByteArray body;
        const char* cost;
        std::optional<OpenRouterFailure> failure;
    } cases[] = {
        {200, chatReply("{}"), "none", std::nullopt},
        {404, "{}", "0", OpenRouterFailure::unavailable},
        {404, R"({"usage":{"cost":0.002}})", "2000", OpenRouterFailure::unavailable},
        {200, "not json", "none", OpenRouterFailure::malformed},
    };
    for (const auto& c : cases) {
        events.clear();
        server.script(kChat, FakeHttpReply::json(c.status, c.body));
        EXPECT_EQ(respondRecording(routerChat()), c.failure) << c.status;
        ASSERT_GE(events.size(), 2);
        EXPECT_EQ(events[0], QStringLiteral("report ") + QLatin1String(c.cost)) << c.status;
        EXPECT_EQ(events[1], QStringLiteral("settle ") + QLatin1String(c.cost)) << c.status;
    }
}

TEST_F(RespondTest, StatusTable) {
    const std::pair<int, OpenRouterFailure> cases[] = {
        {401, OpenRouterFailure::authentication},
        {403, OpenRouterFailure::unavailable},  // a refusal of the request, not of the key
        {402, OpenRouterFailure::credits},       {408, OpenRouterFailure::timeout},
        {504, OpenRouterFailure::timeout},       {429, OpenRouterFailure::unavailable},
        {500, OpenRouterFailure::unavailable},   {400, OpenRouterFailure::unavailable},
        {404, OpenRouterFailure::unavailable},   {302, OpenRouterFailure::unavailable},
    };
    for (const auto& [status, failure] : cases) {
        server.script(kChat, FakeHttpReply::json(status, R"({"error":{"message":"no"}})"));
        EXPECT_EQ(routerFailure(router().respond(routerChat())), failure) << status;
    }
}

TEST_F(RespondTest, RedirectIsNotFollowed) {
    server.script(kChat, FakeHttpReply::redirect(302, server.url(QStringLiteral("/elsewhere")).toEncoded()));
    server.script("/elsewhere", FakeHttpReply::json(200, chatReply("{}")));
    EXPECT_EQ(routerFailure(router().respond(routerChat())), OpenRouterFailure::unavailable);
    EXPECT_EQ(server.requestCount("/elsewhere"), 0);
}

TEST_F(RespondTest, ObserverSeesTheTextOfARefusedReply) {
    server.script(kChat,
                  FakeHttpReply::json(200, R"({"choices":[{"finish_reason":"length","message":{"content":"cut off"}}]})"));
    EXPECT_EQ(respondRecording(routerChat()), OpenRouterFailure::malformed);
    EXPECT_EQ(events.last(), QStringLiteral("observe cut off"));
}

TEST_F(RespondTest, SettleErrorEndsTheRequestBeforeTheStatusIsRead) {
    server.script(kChat, FakeHttpReply::json(401, "{}"));
    OpenRouterClient::Chat request = routerChat();
    request.settleCost = [](std::optional<std::int64_t>) -> QCoro::Task<> {
        throw std::runtime_error("account closed");
        co_return;
    };
    EXPECT_THROW(
        {
            try {
                runTask(router().respond(request));
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "account closed");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(RespondTest, OversizedBodiesAreMalformedWithoutACost) {
    for (const qint64 size : {qint64{128'001}, qint64{20'000'000}}) {
        events.clear();
        FakeHttpReply big = FakeHttpReply::json(200, {});
        big.generatedBodyBytes = size;
        server.script(kChat, big);
        EXPECT_EQ(respondRecording(routerChat()), OpenRouterFailure::malformed) << size;
        EXPECT_EQ(events.value(0), QStringLiteral("report none")) << size;
    }
}

TEST_F(RespondTest, TransportFailuresCallNoCostCallback) {
    using Kind = FakeHttpReply::Kind;
    const std::pair<FakeHttpReply, OpenRouterFailure> cases[] = {
        {FakeHttpReply::of(Kind::closeWithoutReply), OpenRouterFailure::network},
        {[] {
             FakeHttpReply r = FakeHttpReply::of(Kind::raw);
             r.body = "garbage\r\n\r\n";
             return r;
         }(),
         OpenRouterFailure::network},
    };
    for (const auto& [reply, failure] : cases) {
        events.clear();
        server.script(kChat, reply);
        EXPECT_EQ(respondRecording(routerChat()), failure);
        EXPECT_TRUE(events.isEmpty()) << events.join(u',').toStdString();
    }
}

TEST_F(RespondTest, ChatIsSentOnceEvenWhenTheServerDropsIt) {
    server.script(kChat, FakeHttpReply::of(FakeHttpReply::Kind::closeWithoutReply));
    EXPECT_EQ(routerFailure(router().respond(routerChat())), OpenRouterFailure::network);
    EXPECT_EQ(server.requestCount(kChat), 1) << "a chat costs money: it is never sent twice";
}

TEST_F(RespondTest, TimeOutComesFromTheRequestOrTheClient) {
    server.script(kChat, FakeHttpReply::of(FakeHttpReply::Kind::hang));
    // Given a time-out: the hand-off session (120 s for this client) with that
    // time-out, so 60 s are waited although the client's own is 30.
    {
        OpenRouterClient::Chat request = routerChat();
        request.timeout = 60;
        request.settleCost = [this](std::optional<std::int64_t>) -> QCoro::Task<> {
            events << QStringLiteral("settle");
            co_return;
        };
        EXPECT_EQ(failureAtDeadline<OpenRouterError>(router().respond(request), 60), OpenRouterFailure::timeout);
    }
    // None given: the client's own time-out.
    EXPECT_EQ(failureAtDeadline<OpenRouterError>(router(45).respond(routerChat()), 45), OpenRouterFailure::timeout);
    EXPECT_TRUE(events.isEmpty()) << "no cost after a time-out";
}

TEST_F(RespondTest, HandoffSessionTimeOutFollowsTheClientTimeOut) {
    EXPECT_EQ(router(30).handoffTimeout(), 120);
    EXPECT_EQ(router(10).handoffTimeout(), 10);
    EXPECT_EQ(router(45).handoffTimeout(), 45);
}

TEST_F(RespondTest, CancellingMidRequestIsCancellationWithoutCost) {
    FakeHttpReply held = FakeHttpReply::json(200, chatReply("{}", R"({"cost":0.01})"));
    held.held = true;
    server.script(kChat, held);
    CancelToken source;
    OpenRouterClient::Chat request = routerChat();
    request.reportCost = [this](std::optional<std::int64_t>) { events << QStringLiteral("report"); };
    BackgroundTask<QByteArray> task(router().respond(request, source));
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 1; }));
    source.cancel();
    EXPECT_THROW(task.finish(), Cancelled);
    server.release();
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(RespondTest, EndpointOutsideOpenRouterAndLoopbackSendsNothing) {
    for (const char* url : {"https://openrouter.example/api/v1/chat/completions", "http://localhost:1/x"}) {
        OpenRouterClient client{QUrl(QString::fromLatin1(url))};
        EXPECT_EQ(routerFailure(client.respond(routerChat())), OpenRouterFailure::network) << url;
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

}  // namespace
