// Research with web search against a scripted OpenRouter: the body on the wire,
// spend observed before the status, the status rules and the sources kept.

#include "ClientFixture.h"

using namespace qiro;
using namespace qiro::test;

namespace {

class ResearchTest : public ClientFixture {
protected:
    struct Spend {
        std::int64_t spent;
        bool mayStillBeBilled;
        std::int64_t held;
    };
    SpendObserver recordSpend() {
        return [this](std::int64_t spent, bool more, std::int64_t held) -> QCoro::Task<> {
            spends.push_back({spent, more, held});
            co_return;
        };
    }
    std::optional<OpenRouterFailure> researchFailure() {
        return routerFailure(router().research(QStringLiteral("Lisbon"), QStringLiteral("k"), recordSpend(), 202'590));
    }
    std::vector<Spend> spends;
};

const QByteArray kFound = R"({"choices":[{"finish_reason":"stop","message":{"content":"May is mild [1].",
  "annotations":[{"type":"url_citation","url_citation":{"url":"https://Visit.Lisbon.org/weather#may","title":"Weather"}},
                 {"type":"url_citation","url_citation":{"url":"http://insecure.org/","title":"No"}}]}}],
  "usage":{"cost":0.0123,"server_tool_use_details":{"web_search_requests":2}}})";

TEST_F(ResearchTest, BodyOnTheWireMatchesTheGoldenFile) {
    server.script(kChat, FakeHttpReply::json(200, kFound));
    runTask(router().research(QStringLiteral("Best time to visit Lisbon?"), QStringLiteral("sk-or-k"), {}, 0));
    const FakeHttpRequest& seen = server.requests().last();
    EXPECT_EQ(seen.body, golden(QStringLiteral("research.json")));
    EXPECT_EQ(seen.header("Authorization"), QByteArray("Bearer sk-or-k"));
    const Json body = parseJson(seen.body.toStdString());
    EXPECT_FALSE(body.contains("response_format"));
    EXPECT_FALSE(body.contains("session_id"));
    EXPECT_TRUE(body.at("stop_server_tools_when")[1].at("max_cost_in_dollars").is_number_float());
}

TEST_F(ResearchTest, EmptyQuestionStillSendsWithTheSmallestCap) {
    const Json body = parseJson(OpenRouterClient::researchBody(QString()).toStdString());
    EXPECT_EQ(body.at("messages")[1].at("content"), Json(""));
    EXPECT_EQ(body.at("stop_server_tools_when")[1].at("max_cost_in_dollars"), Json(0.20259));
}

TEST_F(ResearchTest, FoundResearchCarriesSourcesSearchesAndCost) {
    server.script(kChat, FakeHttpReply::json(200, kFound));
    int observed = 0;
    OpenRouterClient client(server.url(QLatin1String(kChat)), OpenRouterClient::keyStatusURL(),
                            OpenRouterClient::keyExchangeURL(), 30, [&](const OpenRouterResearch&) { ++observed; },
                            services());
    const OpenRouterResearch research =
        runTask(client.research(QStringLiteral("Lisbon"), QStringLiteral("k"), recordSpend(), 202'590));
    EXPECT_EQ(research.text, QStringLiteral("May is mild [1]."));
    ASSERT_EQ(research.sources.size(), 1);
    EXPECT_EQ(research.sources[0].url, QUrl(QStringLiteral("https://visit.lisbon.org/weather")));
    EXPECT_EQ(research.sources[0].title, QStringLiteral("Weather"));
    EXPECT_EQ(research.searches, 2);
    EXPECT_EQ(research.costMicros, 12'300);
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0].spent, 12'300);
    EXPECT_FALSE(spends[0].mayStillBeBilled);
    EXPECT_EQ(spends[0].held, 202'590);
    EXPECT_EQ(observed, 1);
}

TEST_F(ResearchTest, SpendIsObservedBeforeTheStatusDecides) {
    const struct {
        int status;
        QByteArray body;
        std::optional<OpenRouterFailure> failure;
        std::int64_t spent;
        bool more;
    } cases[] = {
        {402, "", OpenRouterFailure::credits, 0, false},
        {504, "", OpenRouterFailure::timeout, 0, false},
        {400, R"({"error":{"message":"EXA engine unavailable","code":400}})", OpenRouterFailure::search, 0, false},
        {400, R"({"error":{"message":"bad request"},"usage":{"cost":0.001}})", OpenRouterFailure::unavailable, 1000, false},
        {500, "", OpenRouterFailure::unavailable, 0, false},
        {401, "", OpenRouterFailure::authentication, 0, false},
        {200, R"({"choices":[{"finish_reason":"stop","message":{"content":"No cost given."}}]})", std::nullopt, 0, true},
        {200, R"({"choices":[{"finish_reason":"length","message":{"content":"cut"}}],"usage":{"cost":0.002}})",
         OpenRouterFailure::malformed, 2000, false},
    };
    for (const auto& c : cases) {
        spends.clear();
        server.script(kChat, FakeHttpReply::json(c.status, c.body));
        EXPECT_EQ(researchFailure(), c.failure) << c.status << " " << c.body.constData();
        ASSERT_EQ(spends.size(), 1u) << c.status;
        EXPECT_EQ(spends[0].spent, c.spent) << c.status;
        EXPECT_EQ(spends[0].mayStillBeBilled, c.more) << c.status;
    }
}

TEST_F(ResearchTest, NoSpendAfterATransportFailureOrACancellation) {
    server.script(kChat, FakeHttpReply::of(FakeHttpReply::Kind::closeWithoutReply));
    EXPECT_EQ(researchFailure(), OpenRouterFailure::network);
    server.script(kChat, FakeHttpReply::of(FakeHttpReply::Kind::hang));
    CancelToken source;
    BackgroundTask<OpenRouterResearch> task(
        router().research(QStringLiteral("q"), QStringLiteral("k"), recordSpend(), 1, source));
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 2; }));
    source.cancel();
    EXPECT_THROW(task.finish(), Cancelled);
    EXPECT_TRUE(spends.empty());
}

TEST_F(ResearchTest, WaitsAtMost100Seconds) {
    server.script(kChat, FakeHttpReply::of(FakeHttpReply::Kind::hang));
    EXPECT_EQ(failureAtDeadline<OpenRouterError>(
                  router().research(QStringLiteral("q"), QStringLiteral("k"), recordSpend(), 1), 100),
              OpenRouterFailure::timeout);
    EXPECT_TRUE(spends.empty());
}

TEST_F(ResearchTest, EndpointOutsideOpenRouterFailsBeforeAnyCallback) {
    OpenRouterClient client(QUrl(QStringLiteral("https://evil.example/api")), OpenRouterClient::keyStatusURL(),
                            OpenRouterClient::keyExchangeURL(), 30, {}, services());
    EXPECT_EQ(routerFailure(client.research(QStringLiteral("q"), QStringLiteral("k"), recordSpend(), 1)),
              OpenRouterFailure::network);
    EXPECT_TRUE(spends.empty());
}

}  // namespace
