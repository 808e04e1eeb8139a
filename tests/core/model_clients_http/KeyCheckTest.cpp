// The key check against a scripted key-status endpoint.

#include "ClientFixture.h"

using namespace qiro;
using namespace qiro::test;

namespace {

class KeyCheckTest : public ClientFixture {};

TEST_F(KeyCheckTest, OutcomesByStatusAndBody) {
    const struct {
        const char* name;
        FakeHttpReply reply;
        std::optional<OpenRouterFailure> failure;
    } cases[] = {
        {"no limit", FakeHttpReply::json(200, R"({"data":{"label":"x","limit_remaining":null}})"), std::nullopt},
        {"credit left", FakeHttpReply::json(200, R"({"data":{"limit_remaining":0.01}})"), std::nullopt},
        {"empty data", FakeHttpReply::json(200, R"({"data":{}})"), std::nullopt},
        {"limit as text", FakeHttpReply::json(200, R"({"data":{"limit_remaining":"0"}})"), std::nullopt},
        {"nothing left", FakeHttpReply::json(200, R"({"data":{"limit_remaining":0}})"), OpenRouterFailure::credits},
        {"below zero", FakeHttpReply::json(200, R"({"data":{"limit_remaining":-0.5}})"), OpenRouterFailure::credits},
        {"no data", FakeHttpReply::json(200, R"({"label":"x"})"), OpenRouterFailure::malformed},
        {"data not an object", FakeHttpReply::json(200, R"({"data":[]})"), OpenRouterFailure::malformed},
        {"not JSON", FakeHttpReply::json(200, "<html>"), OpenRouterFailure::malformed},
        {"401", FakeHttpReply::json(401, "{}"), OpenRouterFailure::authentication},
        {"403", FakeHttpReply::json(403, "{}"), OpenRouterFailure::authentication},
        {"402 without a body", FakeHttpReply::json(402, ""), OpenRouterFailure::credits},
        {"500", FakeHttpReply::json(500, "{}"), OpenRouterFailure::unavailable},
        {"302", FakeHttpReply::redirect(302, "https://openrouter.ai/"), OpenRouterFailure::unavailable},
        {"closed", FakeHttpReply::of(FakeHttpReply::Kind::closeWithoutReply), OpenRouterFailure::network},
    };
    for (const auto& c : cases) {
        server.script(kKey, c.reply);
        EXPECT_EQ(routerFailure(router().checkKey(QStringLiteral("sk-or-v1-k"))), c.failure) << c.name;
    }
}

TEST_F(KeyCheckTest, SendsOneBearerGetWithTheKeyAsGiven) {
    server.script(kKey, FakeHttpReply::json(200, R"({"data":{}})"));
    runTask(router().checkKey(QStringLiteral("sk-or-v1-k\n")));
    const FakeHttpRequest& seen = server.requests().last();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.target, "/api/v1/key");
    EXPECT_TRUE(seen.body.isEmpty());
    EXPECT_FALSE(seen.header("Content-Type").has_value());
    EXPECT_TRUE(seen.header("Authorization").has_value());
}

TEST_F(KeyCheckTest, BlankKeyFailsWithoutARequest) {
    EXPECT_EQ(routerFailure(router().checkKey(QStringLiteral(" \n\t "))), OpenRouterFailure::authentication);
    EXPECT_EQ(routerFailure(router().checkKey(QString())), OpenRouterFailure::authentication);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(KeyCheckTest, WaitsTheClientTimeOutButNeverMoreThan15Seconds) {
    server.script(kKey, FakeHttpReply::of(FakeHttpReply::Kind::hang));
    for (const auto& [clientTimeout, waits] : {std::pair{30.0, 15.0}, std::pair{10.0, 10.0}}) {
        EXPECT_EQ(failureAtDeadline<OpenRouterError>(router(clientTimeout).checkKey(QStringLiteral("k")), waits),
                  OpenRouterFailure::timeout)
            << clientTimeout;
    }
}

TEST_F(KeyCheckTest, KeyEndpointOutsideOpenRouterFailsWithNetwork) {
    OpenRouterClient client(OpenRouterClient::chatURL(), QUrl(QStringLiteral("https://example.org/api/v1/key")));
    EXPECT_EQ(routerFailure(client.checkKey(QStringLiteral("k"))), OpenRouterFailure::network);
}

}  // namespace
