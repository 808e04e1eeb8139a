// Key vendor guesses, local model names and states, and the failure words.

#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/KeyProvider.h"
#include "QiroCore/ModelClients/LocalModel.h"
#include "QiroCore/ModelClients/OllamaClient.h"

#include <gtest/gtest.h>

using namespace qiro;

namespace {

TEST(KeyProvider, GuessesTheVendorFromItsPublishedPrefix) {
    const struct {
        const char* pasted;
        KeyProvider expected;
    } cases[] = {
        {"sk-or-v1-abc", KeyProvider::openRouter},
        {"  sk-or-v1-abc\n", KeyProvider::openRouter},  // trimmed first
        {"sk-or-", KeyProvider::openRouter},             // the prefix alone
        {"sk-ant-api03-xyz", KeyProvider::anthropic},    // never OpenAI, although it starts with "sk-"
        {"\tsk-ant-\r\n", KeyProvider::anthropic},
        {"AIzaSyD-123", KeyProvider::google},
        {"sk-proj-123", KeyProvider::openAI},
        {"sk-", KeyProvider::openAI},
        {"SK-OR-v1", KeyProvider::unknown},  // letter case matters
        {"aiza123", KeyProvider::unknown},
        {"sk_or_v1", KeyProvider::unknown},
        {"", KeyProvider::unknown},
        {" \n\t ", KeyProvider::unknown},
        {"hello", KeyProvider::unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyprovider::detect(QString::fromUtf8(c.pasted)), c.expected) << c.pasted;
}

TEST(KeyProvider, NamesEveryVendorButUnknown) {
    EXPECT_EQ(keyprovider::name(KeyProvider::openRouter), QStringLiteral("OpenRouter"));
    EXPECT_EQ(keyprovider::name(KeyProvider::anthropic), QStringLiteral("Anthropic"));
    EXPECT_EQ(keyprovider::name(KeyProvider::openAI), QStringLiteral("OpenAI"));
    EXPECT_EQ(keyprovider::name(KeyProvider::google), QStringLiteral("Google"));
    EXPECT_EQ(keyprovider::name(KeyProvider::unknown), std::nullopt);
}

TEST(LocalModel, ShortNameDropsTheTag) {
    const std::pair<const char*, const char*> cases[] = {
        {"llama3.2:3b", "llama3.2"}, {"qwen2.5", "qwen2.5"}, {"", ""},
        {":latest", "latest"},       {":::", ":::"},         {"a::b", "a"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ((LocalModel{QString::fromUtf8(name), 0}.shortName()), QString::fromUtf8(expected)) << name;
}

TEST(LocalState, ReadyStatesCompareTheirModelsInOrder) {
    const LocalModel a{QStringLiteral("a:1"), 10};
    const LocalModel b{QStringLiteral("b:1"), 20};
    EXPECT_EQ(LocalState::ready({LocalModel{QStringLiteral("a:1"), 10}, LocalModel{QStringLiteral("b:1"), 20}}),
              LocalState::ready({a, b}))
        << "two states built apart, from equal models";
    EXPECT_NE(LocalState::ready({a, b}), LocalState::ready({b, a}));
    EXPECT_NE(LocalState::ready({a}), LocalState::ready({LocalModel{QStringLiteral("a:1"), 11}}));
    EXPECT_NE(LocalState::ready({}), LocalState::noModels());
    EXPECT_EQ(LocalState(), LocalState::looking());
    EXPECT_NE(LocalState::notFound(), LocalState::notRunning());
}

TEST(FailureWords, EachCaseHasItsSentence) {
    const std::pair<OpenRouterFailure, const char*> router[] = {
        {OpenRouterFailure::authentication, "OpenRouter couldn't use that key. Reconnect to try again."},
        {OpenRouterFailure::credits, "OpenRouter needs credits before it can continue."},
        {OpenRouterFailure::timeout, "OpenRouter took too long. You can try again."},
        {OpenRouterFailure::network, "Couldn't reach OpenRouter. You can try again."},
        {OpenRouterFailure::unavailable, "OpenRouter isn't available right now. You can try again."},
        {OpenRouterFailure::malformed, "I couldn't read the reply. Please try again."},
        {OpenRouterFailure::search, "Search didn't respond. You can try again."},
    };
    ASSERT_EQ(kAllOpenRouterFailures.size(), std::size(router));
    for (std::size_t i = 0; i < std::size(router); ++i) {
        EXPECT_EQ(kAllOpenRouterFailures[i], router[i].first);
        EXPECT_EQ(sentence(router[i].first), QString::fromUtf8(router[i].second));
        EXPECT_EQ(OpenRouterError(router[i].first).userMessage(), QString::fromUtf8(router[i].second));
    }
    EXPECT_EQ(toJson(OpenRouterFailure::unavailable), Json("unavailable"));
    EXPECT_THROW(openRouterFailureFromJson(Json("Timeout"), "f"), JsonError);

    const std::pair<OpenRouterSignInFailure, const char*> signIn[] = {
        {OpenRouterSignInFailure::denied, "OpenRouter wasn't given access. You can try again."},
        {OpenRouterSignInFailure::unfinished, "The sign-in didn't finish. You can try again."},
        {OpenRouterSignInFailure::refused, "OpenRouter didn't accept that sign-in. You can try again."},
        {OpenRouterSignInFailure::unreachable, "Couldn't reach OpenRouter. You can try again."},
        {OpenRouterSignInFailure::noWayBack, "Kiv couldn't listen for the browser. You can use a key instead."},
    };
    for (const auto& [failure, words] : signIn)
        EXPECT_EQ(sentence(failure), QString::fromUtf8(words));
    EXPECT_EQ(sentence(OpenRouterSignInFailure::unreachable), sentence(OpenRouterFailure::network));

    EXPECT_EQ(sentence(OllamaClient::Failure::notRunning), QStringLiteral("Ollama isn't running. Start it, then try again."));
    EXPECT_EQ(sentence(OllamaClient::Failure::slow), QStringLiteral("Ollama took too long. You can try again."));
    EXPECT_EQ(sentence(OllamaClient::Failure::unusable), QStringLiteral("I couldn't read the reply. Please try again."));
}

}  // namespace
