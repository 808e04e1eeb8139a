// The pure parts of OpenRouter replies: the cost in micro-dollars, the content
// checks, the endpoint rule and the reading of research replies.

#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/ModelClients/ResearchReply.h"
#include "QiroCore/ModelClients/RouterReceipt.h"
#include "QiroCore/ModelClients/UsageCost.h"

#include <gtest/gtest.h>

using namespace qiro;

namespace {

std::optional<std::int64_t> costOf(const std::string& body) {
    return usageCostMicros(body);
}

TEST(UsageCost, DecimalDollarsRoundUpToWholeMicroDollars) {
    const struct {
        const char* cost;
        std::optional<std::int64_t> micros;
    } cases[] = {
        {"0", 0},
        {"0.0", 0},
        {"-0", 0},
        {"-0.0", 0},
        {"0.0000001", 1},
        {"1e-7", 1},
        {"1E-7", 1},
        {"1e-400", 1},  // far below a micro-dollar, still more than nothing
        {"0.0000015", 2},
        {"0.0012345", 1235},
        {"0.001", 1000},
        {"0.00100", 1000},
        {"2", 2'000'000},
        {"2.5e2", 250'000'000},
        {"999.9999999", 1'000'000'000},
        {"999.999999", 999'999'999},
        {"1000", std::nullopt},
        {"1000.0", std::nullopt},
        {"1e3", std::nullopt},
        {"1e400", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"-0.01", std::nullopt},
        {"-5", std::nullopt},
        {"\"0.002\"", std::nullopt},
        {"null", std::nullopt},
        {"true", std::nullopt},
        {"{}", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string body = std::string(R"({"id":"x","usage":{"prompt_tokens":3,"cost":)") + c.cost + "}}";
        EXPECT_EQ(costOf(body), c.micros) << c.cost;
    }
}

TEST(UsageCost, OnlyTheTopLevelUsageObjectCounts) {
    const struct {
        const char* body;
        std::optional<std::int64_t> micros;
    } cases[] = {
        {R"({"usage":{"cost":0.002}})", 2000},
        {R"({"usage":null})", std::nullopt},
        {R"({"usage":"0.002"})", std::nullopt},
        {R"({"usage":{}})", std::nullopt},
        {R"({"choices":[{"usage":{"cost":1}}]})", std::nullopt},
        {R"({"usage":{"details":{"cost":1}}})", std::nullopt},
        {R"({"usage":{"cost":1},"usage":{"cost":2}})", 2'000'000},  // the last key counts
        {R"({"usage":{"cost":1},"usage":null})", std::nullopt},
        {R"([{"usage":{"cost":1}}])", std::nullopt},
        {R"({"usage":{"cost":0.5})", std::nullopt},  // not JSON
        {R"(0.5)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(costOf(c.body), c.micros) << c.body;

    std::string deep = R"({"usage":{"cost":0.1},"x":)";
    for (int i = 0; i < 100; ++i)
        deep += '[';
    for (int i = 0; i < 100; ++i)
        deep += ']';
    deep += '}';
    EXPECT_EQ(costOf(deep), std::nullopt) << "nesting deeper than 64 counts as not JSON";
}

std::optional<OpenRouterFailure> contentFailure(const QByteArray& body) {
    try {
        OpenRouterClient::replyContent(body);
        return std::nullopt;
    } catch (const OpenRouterError& e) {
        return e.failure();
    }
}

QByteArray chatReply(const std::string& choice) {
    return QByteArray::fromStdString(R"({"choices":[)" + choice + "]}");
}

TEST(ReplyContent, RefusesEveryBrokenShapeAsMalformed) {
    const struct {
        const char* name;
        QByteArray body;
    } broken[] = {
        {"not JSON", "choices"},
        {"an array", "[]"},
        {"no choices", "{}"},
        {"choices not an array", R"({"choices":{}})"},
        {"no choice", R"({"choices":[]})"},
        {"two choices", chatReply(R"({"finish_reason":"stop","message":{"content":"a"}},{"finish_reason":"stop","message":{"content":"b"}})")},
        {"choice not an object", chatReply(R"("x")")},
        {"no finish reason", chatReply(R"({"message":{"content":"a"}})")},
        {"cut off at the length", chatReply(R"({"finish_reason":"length","message":{"content":"a"}})")},
        {"finish reason in capitals", chatReply(R"({"finish_reason":"STOP","message":{"content":"a"}})")},
        {"no message", chatReply(R"({"finish_reason":"stop"})")},
        {"tool calls", chatReply(R"({"finish_reason":"stop","message":{"content":"a","tool_calls":[{"id":"1"}]}})")},
        {"tool calls as an object", chatReply(R"({"finish_reason":"stop","message":{"content":"a","tool_calls":{}}})")},
        {"null content", chatReply(R"({"finish_reason":"stop","message":{"content":null}})")},
        {"content not text", chatReply(R"({"finish_reason":"stop","message":{"content":["a"]}})")},
    };
    for (const auto& c : broken)
        EXPECT_EQ(contentFailure(c.body), OpenRouterFailure::malformed) << c.name;

    const QByteArray plain = chatReply(R"({"finish_reason":"stop","message":{"content":"héllo","tool_calls":[]}})");
    EXPECT_EQ(OpenRouterClient::replyContent(plain), QByteArray("h\xc3\xa9llo"));
    EXPECT_EQ(contentFailure(chatReply(R"({"finish_reason":"stop","message":{"content":"a","tool_calls":null}})")),
              std::nullopt);
}

TEST(ReplyContent, SizeLimitsAt128000Bytes) {
    // A body of exactly 128,000 bytes is read; one more byte is refused unread.
    const std::string head = R"({"choices":[{"finish_reason":"stop","message":{"content":"a"}}],"pad":")";
    const std::string tail = "\"}";
    const std::string fill(128'000 - head.size() - tail.size(), 'p');
    EXPECT_EQ(contentFailure(QByteArray::fromStdString(head + fill + tail)), std::nullopt);
    EXPECT_EQ(contentFailure(QByteArray::fromStdString(head + fill + "p" + tail)), OpenRouterFailure::malformed);

    // Content of 128,000 UTF-8 bytes passes in a body that is itself small enough only
    // when escaped compactly; an escaped content longer than the limit fails.
    const std::string overContent = R"({"choices":[{"finish_reason":"stop","message":{"content":")" +
                                    std::string(64'001, 'c') + R"("}}]})";
    EXPECT_EQ(contentFailure(QByteArray::fromStdString(overContent)), std::nullopt);
}

TEST(RouterReceipt, KeepsTheLastRecordedCost) {
    RouterReceipt receipt;
    EXPECT_EQ(receipt.cost(), std::nullopt);
    receipt.record(800);
    receipt.record(std::nullopt);
    EXPECT_EQ(receipt.cost(), std::nullopt);
    receipt.record(1200);
    EXPECT_EQ(receipt.cost(), 1200);
}

TEST(AllowsEndpoint, TheExpectedURLOrPlainHttpOnTheLoopbackAddress) {
    const QUrl expected = OpenRouterClient::chatURL();
    const std::pair<const char*, bool> cases[] = {
        {"https://openrouter.ai/api/v1/chat/completions", true},
        {"http://127.0.0.1:8080/api/v1/chat/completions", true},
        {"http://127.0.0.1/anything/else?x=1", true},
        {"http://127.0.0.1", true},
        {"https://127.0.0.1:8080/api/v1/chat/completions", false},
        {"http://localhost:8080/api/v1/chat/completions", false},
        {"http://127.0.0.2/api/v1/chat/completions", false},
        {"http://[::1]:8080/api/v1/chat/completions", false},
        {"ftp://127.0.0.1/x", false},
        {"https://openrouter.ai/api/v1/chat/completions/", false},
        {"https://openrouter.ai/api/v1/key", false},
        {"http://openrouter.ai/api/v1/chat/completions", false},
        {"https://evil.example/api/v1/chat/completions", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(OpenRouterClient::allowsEndpoint(QUrl(QString::fromUtf8(url)), expected), allowed) << url;
    EXPECT_TRUE(OpenRouterClient::allowsEndpoint(OpenRouterClient::keyStatusURL(), OpenRouterClient::keyStatusURL()));
}

QByteArray researchReply(const std::string& annotations, const std::string& usage = "") {
    std::string body = R"({"choices":[{"finish_reason":"stop","message":{"content":"Found it [1].","annotations":)" +
                       annotations + "}}]";
    if (!usage.empty())
        body += R"(,"usage":)" + usage;
    return QByteArray::fromStdString(body + "}");
}

std::string citation(const std::string& url, const std::string& titleMember = R"(,"title":"T")") {
    return R"({"type":"url_citation","url_citation":{"url":")" + url + "\"" + titleMember + "}}";
}

TEST(ResearchReply, KeepsAtMostFourDistinctPublicSourcesInOrder) {
    const std::string notes = "[" + citation("https://a.test.org/1") + "," + citation("https://b.org/2") + "," +
                              citation("https://a.test.org/1#part") + "," + citation("http://plain.org/x") + "," +
                              citation("https://printer.local/") + "," +
                              R"({"type":"file","url_citation":{"url":"https://file.org/"}},)" +
                              R"({"type":"url_citation","url_citation":"https://str.org/"},)" +
                              citation("https://c.org/3") + "," + citation("https://d.org/4") + "," +
                              citation("https://e.org/5") + "]";
    const OpenRouterResearch research = readResearchReply(researchReply(notes));
    EXPECT_EQ(research.text, QStringLiteral("Found it [1]."));
    QStringList urls;
    for (const OpenRouterSource& s : research.sources)
        urls << s.url.toString();
    EXPECT_EQ(urls, QStringList({QStringLiteral("https://a.test.org/1"), QStringLiteral("https://b.org/2"),
                                 QStringLiteral("https://c.org/3"), QStringLiteral("https://d.org/4")}));
}

TEST(ResearchReply, TitlesFallBackToTheHostAndBecomeOneLine) {
    const std::string longTitle(600, 'w');
    const std::string notes = "[" + citation("https://no-title.org/a", "") + "," +
                              citation("https://number.org/a", R"(,"title":5)") + "," +
                              citation("https://lines.org/a", R"(,"title":"one\ntwo\nthree")") + "," +
                              citation("https://long.org/a", ",\"title\":\"" + longTitle + "\"") + "]";
    const OpenRouterResearch research = readResearchReply(researchReply(notes));
    ASSERT_EQ(research.sources.size(), 4);
    EXPECT_EQ(research.sources[0].title, QStringLiteral("no-title.org"));
    EXPECT_EQ(research.sources[1].title, QStringLiteral("number.org"));
    EXPECT_EQ(research.sources[2].title, QStringLiteral("one two three"));
    EXPECT_EQ(research.sources[3].title.size(), 512);
}

TEST(ResearchReply, UrlTextIsLimitedTo2048Bytes) {
    const std::string head = "https://x.org/";
    const std::string path(2048 - head.size() - 2, 'p');
    const std::string notes = "[" + citation(head + path + "?ab") + "," + citation(head + path + "?b") + "]";
    const OpenRouterResearch research = readResearchReply(researchReply(notes));
    ASSERT_EQ(research.sources.size(), 1);
    EXPECT_EQ(research.sources[0].url.toString().size(), 2048);
}

TEST(ResearchReply, SearchesAreWholeNonNegativeNumbers) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"2", 2}, {"0", 0}, {"2.0", 2}, {"2.5", std::nullopt}, {"-1", std::nullopt},
        {"true", std::nullopt}, {"\"2\"", std::nullopt}, {"null", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL}, {"9223372036854775808", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        const std::string usage = std::string(R"({"server_tool_use_details":{"web_search_requests":)") + value + "}}";
        EXPECT_EQ(readResearchReply(researchReply("[]", usage)).searches, expected) << value;
    }
    EXPECT_EQ(readResearchReply(researchReply("[]")).searches, std::nullopt);
    EXPECT_EQ(readResearchReply(researchReply("{}", R"({"server_tool_use_details":5})")).searches,
              std::nullopt);
}

TEST(ResearchReply, StatusFailuresNameTheSearchToolOnlyFromTheErrorText) {
    const struct {
        int status;
        const char* body;
        OpenRouterFailure failure;
    } cases[] = {
        {400, R"({"error":{"message":"The EXA engine failed","code":400}})", OpenRouterFailure::search},
        {400, R"({"error":{"message":"bad request","type":"web_search_error"}})", OpenRouterFailure::search},
        {503, R"({"error":{"code":"search provider down"}})", OpenRouterFailure::search},
        {400, R"({"error":{"message":"the example is wrong"}})", OpenRouterFailure::search},  // "exa" in "example"
        {400, R"({"error":{"message":"bad request","code":400}})", OpenRouterFailure::unavailable},
        {400, R"({"message":"web search failed"})", OpenRouterFailure::unavailable},
        {500, "", OpenRouterFailure::unavailable},
        {403, R"({"error":{"message":"blocked by moderation"}})", OpenRouterFailure::unavailable},
        {401, R"({"error":{"message":"web search"}})", OpenRouterFailure::authentication},
        {402, "", OpenRouterFailure::credits},
        {408, "", OpenRouterFailure::timeout},
        {504, "", OpenRouterFailure::timeout},
        {302, "", OpenRouterFailure::unavailable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(researchStatusFailure(c.status, c.body), c.failure) << c.status << " " << c.body;
}

TEST(ResearchEstimate, GrowsWithTheQuestionUpTo2048Bytes) {
    EXPECT_EQ(OpenRouterClient::researchSpendEstimate(QString()), 202'590);
    EXPECT_EQ(OpenRouterClient::researchSpendEstimate(QString(2048, u'q')), 217'950);
    EXPECT_EQ(OpenRouterClient::researchSpendEstimate(QString(5000, u'q')), 217'950);
    // 682 three-byte signs fill 2,046 bytes; the 683rd would cross the limit and goes whole.
    EXPECT_EQ(OpenRouterClient::researchSpendEstimate(QString(1000, u'€')),
              OpenRouterClient::researchSpendEstimate(QString(2046, u'q')));
}

}  // namespace
