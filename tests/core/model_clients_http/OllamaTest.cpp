// The local model client against a scripted Ollama: the model list, the chat
// request and its reply checks, the loopback-only rule and the failure mapping.

#include "ClientFixture.h"

using namespace qiro;
using namespace qiro::test;

namespace {

OllamaClient::Chat ollamaChat(int maxTokens = 4096) {
    OllamaClient::Chat c;
    c.input = QStringLiteral("Plan my week");
    c.instructions = QStringLiteral("You are Kiv.");
    c.schema = kSchema;
    c.model = QStringLiteral("llama3.2:3b");
    c.maxTokens = maxTokens;
    return c;
}

QByteArray chatAnswer(const std::string& message, const std::string& done = "true") {
    return QByteArray::fromStdString(R"({"model":"llama3.2:3b","message":)" + message + R"(,"done":)" + done + "}");
}

class OllamaTest : public ClientFixture {};

TEST_F(OllamaTest, ModelListKeepsNamedEntriesInOrder) {
    server.script("/api/tags", FakeHttpReply::json(200, R"({"models":[
        {"name":"llama3.2:3b","size":2019393189,"digest":"x"},
        {},
        {"size":5},
        {"name":7},
        {"name":""},
        {"name":"qwen2.5"},
        {"name":"mistral:7b","size":"big"},
        {"name":"phi:2","size":1.5e3}
    ],"other":1})"));
    const QList<LocalModel> models = runTask(ollama().models());
    const QList<LocalModel> expected{{QStringLiteral("llama3.2:3b"), 2019393189},
                                     {QStringLiteral("qwen2.5"), 0},
                                     {QStringLiteral("mistral:7b"), 0},
                                     {QStringLiteral("phi:2"), 1500}};
    EXPECT_EQ(models, expected);
    EXPECT_EQ(server.requests().last().method, "GET");
    EXPECT_TRUE(server.requests().last().body.isEmpty());
}

TEST_F(OllamaTest, ModelListShapes) {
    const std::pair<const char*, std::optional<OllamaClient::Failure>> cases[] = {
        {R"({"models":[]})", std::nullopt},
        {R"({})", OllamaClient::Failure::unusable},
        {R"({"models":{}})", OllamaClient::Failure::unusable},
        {R"({"models":[{"name":"a"},"b"]})", OllamaClient::Failure::unusable},
        {R"([{"name":"a"}])", OllamaClient::Failure::unusable},
        {"not json", OllamaClient::Failure::unusable},
    };
    for (const auto& [body, failure] : cases) {
        server.script("/api/tags", FakeHttpReply::json(200, body));
        EXPECT_EQ(ollamaFailure(ollama().models()), failure) << body;
    }
}

TEST_F(OllamaTest, ModelListWaitsTwoSecondsWhateverTheClientTimeOut) {
    server.script("/api/tags", FakeHttpReply::of(FakeHttpReply::Kind::hang));
    EXPECT_EQ(failureAtDeadline<OllamaError>(ollama(120).models(), 2.0), OllamaClient::Failure::slow);
}

TEST_F(OllamaTest, ChatBodyMatchesTheGoldenFile) {
    server.script("/api/chat", FakeHttpReply::json(200, chatAnswer(R"({"role":"assistant","content":"{}"})")));
    runTask(ollama().respond(ollamaChat(100)));
    const FakeHttpRequest& seen = server.requests().last();
    EXPECT_EQ(seen.body, golden(QStringLiteral("ollama_chat.json")));
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.header("Content-Type"), QByteArray("application/json"));
    EXPECT_FALSE(seen.header("Authorization").has_value());
}

TEST_F(OllamaTest, NumPredictIsClamped) {
    for (const auto& [asked, sent] : {std::pair{100, 1024}, std::pair{4096, 4096}, std::pair{10'000, 4096},
                                      std::pair{2048, 2048}}) {
        const Json body = parseJson(OllamaClient::chatBody(ollamaChat(asked)).toStdString());
        EXPECT_EQ(body.at("options").at("num_predict"), Json(sent)) << asked;
        EXPECT_TRUE(body.at("options").at("temperature").is_number_integer());
        EXPECT_EQ(body.at("stream"), Json(false));
    }
}

TEST_F(OllamaTest, ChatReplyChecks) {
    const struct {
        const char* name;
        QByteArray body;
        std::optional<OllamaClient::Failure> failure;
    } cases[] = {
        {"finished", chatAnswer(R"({"role":"assistant","content":"{\"kind\":\"a\"}"})"), std::nullopt},
        {"not done", chatAnswer(R"({"content":"x"})", "false"), OllamaClient::Failure::unusable},
        {"done missing", R"({"message":{"content":"x"}})", OllamaClient::Failure::unusable},
        {"done as text", chatAnswer(R"({"content":"x"})", "\"true\""), OllamaClient::Failure::unusable},
        {"tool calls", chatAnswer(R"({"content":"x","tool_calls":[{"f":1}]})"), OllamaClient::Failure::unusable},
        {"empty tool calls", chatAnswer(R"({"content":"x","tool_calls":[]})"), OllamaClient::Failure::unusable},
        {"null tool calls", chatAnswer(R"({"content":"x","tool_calls":null})"), OllamaClient::Failure::unusable},
        {"no message", R"({"done":true})", OllamaClient::Failure::unusable},
        {"content not text", chatAnswer(R"({"content":5})"), OllamaClient::Failure::unusable},
        {"not JSON", "{", OllamaClient::Failure::unusable},
    };
    for (const auto& c : cases) {
        server.script("/api/chat", FakeHttpReply::json(200, c.body));
        QStringList seen;
        OllamaClient::Chat request = ollamaChat();
        request.observeReply = [&](const QString& text) { seen << text; };
        EXPECT_EQ(ollamaFailure(ollama().respond(request)), c.failure) << c.name;
        if (QByteArray(c.name) == "not done" || QByteArray(c.name) == "tool calls") {
            EXPECT_EQ(seen, QStringList{QStringLiteral("x")}) << "the observer sees a refused reply's text";
        }
    }
    server.script("/api/chat", FakeHttpReply::json(200, chatAnswer(R"({"content":"h\u00e9"})")));
    EXPECT_EQ(runTask(ollama().respond(ollamaChat())), QByteArray("h\xc3\xa9"));
}

TEST_F(OllamaTest, StatusesAndBrokenExchanges) {
    using Kind = FakeHttpReply::Kind;
    const QByteArray fine = chatAnswer(R"({"content":"{}"})");
    const struct {
        const char* name;
        FakeHttpReply reply;
        std::optional<OllamaClient::Failure> failure;
    } cases[] = {
        {"404 for a missing model", FakeHttpReply::json(404, R"({"error":"model not found"})"),
         OllamaClient::Failure::unusable},
        {"201 is not 200", FakeHttpReply::json(201, fine), OllamaClient::Failure::unusable},
        {"500", FakeHttpReply::json(500, "{}"), OllamaClient::Failure::unusable},
        {"redirect", FakeHttpReply::redirect(302, "http://127.0.0.1:1/"), OllamaClient::Failure::unusable},
        {"closed", FakeHttpReply::of(Kind::closeWithoutReply), OllamaClient::Failure::notRunning},
        {"cut", [&] { FakeHttpReply r = FakeHttpReply::of(Kind::cutBody); r.body = fine; return r; }(),
         OllamaClient::Failure::notRunning},
    };
    for (const auto& c : cases) {
        server.script("/api/chat", c.reply);
        EXPECT_EQ(ollamaFailure(ollama().respond(ollamaChat())), c.failure) << c.name;
    }
}

TEST_F(OllamaTest, ReplyLimitIsOneMillionBytes) {
    const std::string head = R"({"done":true,"message":{"content":"ok"},"pad":")";
    const std::string tail = "\"}";
    const std::string fill(1'000'000 - head.size() - tail.size(), 'p');
    server.script("/api/chat", FakeHttpReply::json(200, QByteArray::fromStdString(head + fill + tail)));
    EXPECT_EQ(runTask(ollama().respond(ollamaChat())), "ok");
    server.script("/api/chat", FakeHttpReply::json(200, QByteArray::fromStdString(head + fill + "p" + tail)));
    EXPECT_EQ(ollamaFailure(ollama().respond(ollamaChat())), OllamaClient::Failure::unusable);
    FakeHttpReply huge = FakeHttpReply::json(200, {});
    huge.generatedBodyBytes = 20'000'000;
    server.script("/api/chat", huge);
    EXPECT_EQ(ollamaFailure(ollama().respond(ollamaChat())), OllamaClient::Failure::unusable);
}

TEST_F(OllamaTest, NothingLeavesForAHostOtherThan127001) {
    for (const char* base : {"http://localhost:11434", "http://127.0.0.2:11434", "http://[::1]:11434",
                             "http://example.org:11434", "not a url"}) {
        OllamaClient client(QUrl(QString::fromLatin1(base)), 2, services());
        EXPECT_EQ(ollamaFailure(client.models()), OllamaClient::Failure::notRunning) << base;
        EXPECT_EQ(ollamaFailure(client.respond(ollamaChat())), OllamaClient::Failure::notRunning) << base;
    }
    EXPECT_EQ(OllamaClient::defaultBase(), QUrl(QStringLiteral("http://127.0.0.1:11434")));
}

TEST_F(OllamaTest, ServerThatIsNotThereIsNotRunning) {
    const QUrl base = server.url(QString());
    server.stopListening();
    OllamaClient client(base, 2, services());
    EXPECT_EQ(ollamaFailure(client.models()), OllamaClient::Failure::notRunning);
}

TEST_F(OllamaTest, SchemaThatIsNotJsonIsTheReadersError) {
    OllamaClient::Chat request = ollamaChat();
    request.schema = "\"just a string\"";
    EXPECT_THROW(runTask(ollama().respond(request)), JsonError);
    request.schema = "{";
    EXPECT_THROW(runTask(ollama().respond(request)), JsonError);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(OllamaTest, CancellationIsNotAFailure) {
    FakeHttpReply held = FakeHttpReply::json(200, chatAnswer(R"({"content":"{}"})"));
    held.held = true;
    server.script("/api/chat", held);
    CancelToken source;
    BackgroundTask<QByteArray> task(ollama().respond(ollamaChat(), source));
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 1; }));
    source.cancel();
    EXPECT_THROW(task.finish(), Cancelled);
}

}  // namespace
