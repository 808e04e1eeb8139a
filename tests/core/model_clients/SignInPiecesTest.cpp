// The network-free pieces of the browser sign-in: PKCE values, the sign-in page
// address, the reading of the browser's return and the exact answers.

#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/ModelClients/SignInCallback.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace qiro;

namespace {

const QString kState = QStringLiteral("S7aTe-_0123456789abcdefghijklmnopqrstuvwxyz");

TEST(SignInPieces, TokensAre43UrlSafeCharactersAndNeverRepeat) {
    const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const std::optional<QString> token = signInRandomToken();
        ASSERT_TRUE(token);
        EXPECT_TRUE(urlSafe.match(*token).hasMatch()) << token->toStdString();
        seen.insert(*token);
    }
    EXPECT_EQ(seen.size(), 50);
}

TEST(SignInPieces, ChallengeIsUrlSafeSha256OfTheVerifier) {
    // RFC 7636, appendix B.
    EXPECT_EQ(signInChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

TEST(SignInPieces, PageAddressCarriesExactlyFiveItemsInOrder) {
    const QString verifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    const QUrl page = OpenRouterClient::authorizationURL(53124, verifier, kState);
    EXPECT_EQ(page.toString(QUrl::RemoveQuery), QStringLiteral("https://openrouter.ai/auth"));
    const QList<QPair<QString, QString>> items = QUrlQuery(page).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], qMakePair(QStringLiteral("callback_url"), QStringLiteral("http://localhost:53124/") + kState));
    EXPECT_EQ(items[1], qMakePair(QStringLiteral("code_challenge"), signInChallenge(verifier)));
    EXPECT_EQ(items[2], qMakePair(QStringLiteral("code_challenge_method"), QStringLiteral("S256")));
    EXPECT_EQ(items[3], qMakePair(QStringLiteral("state"), kState));
    EXPECT_EQ(items[4], qMakePair(QStringLiteral("key_label"), QStringLiteral("Kiv")));
    EXPECT_FALSE(items[1].second.contains(u'='));
    // Characters a query allows stay as they are.
    EXPECT_TRUE(page.toString(QUrl::FullyEncoded).contains(QStringLiteral("callback_url=http://localhost:53124/")));
}

TEST(SignInPieces, CallbackReadingTable) {
    using Kind = SignInCallback::Kind;
    const QByteArray state = kState.toUtf8();
    const struct {
        const char* name;
        QByteArray request;
        std::optional<Kind> kind;
        const char* code;
    } cases[] = {
        {"code and state", "GET /" + state + "?code=abc&state=" + state + " HTTP/1.1\r\nHost: x\r\n\r\n", Kind::code, "abc"},
        {"code decoded", "GET /" + state + "?state=" + state + "&code=a%2Bb+c HTTP/1.1\r\n\r\n", Kind::code, "a+b+c"},
        {"first code wins", "GET /" + state + "?code=one&code=two&state=" + state + " HTTP/1.1\r\n\r\n", Kind::code, "one"},
        {"no code", "GET /" + state + "?state=" + state + " HTTP/1.1\r\n\r\n", Kind::denied, ""},
        {"empty code", "GET /" + state + "?code=&state=" + state + " HTTP/1.1\r\n\r\n", Kind::denied, ""},
        {"code without a value", "GET /" + state + "?code HTTP/1.1\r\n\r\n", Kind::denied, ""},
        {"denied without any query", "GET /" + state + " HTTP/1.1\r\n\r\n", Kind::denied, ""},
        {"wrong state", "GET /" + state + "?code=abc&state=other HTTP/1.1\r\n\r\n", std::nullopt, ""},
        {"missing state", "GET /" + state + "?code=abc HTTP/1.1\r\n\r\n", std::nullopt, ""},
        {"site icon", "GET /favicon.ico HTTP/1.1\r\n\r\n", std::nullopt, ""},
        {"other path", "GET /other?code=abc&state=" + state + " HTTP/1.1\r\n\r\n", std::nullopt, ""},
        {"path with a tail", "GET /" + state + "/x?code=abc&state=" + state + " HTTP/1.1\r\n\r\n", std::nullopt, ""},
        {"POST", "POST /" + state + "?code=abc&state=" + state + " HTTP/1.1\r\n\r\n", std::nullopt, ""},
        {"lower-case get", "get /" + state + "?code=abc&state=" + state + " HTTP/1.1\r\n\r\n", std::nullopt, ""},
        {"partial request line", "GET /" + state.left(10), std::nullopt, ""},
        {"no version", "GET /" + state + "?code=abc&state=" + state + "\r\n\r\n", std::nullopt, ""},
        {"empty", "", std::nullopt, ""},
        {"bytes that are not text", QByteArray("\xff\xfe\x00\x01", 4), std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const std::optional<SignInCallback> read = parseSignInCallback(c.request, kState);
        ASSERT_EQ(read.has_value(), c.kind.has_value()) << c.name;
        if (!read)
            continue;
        EXPECT_EQ(read->kind, *c.kind) << c.name;
        EXPECT_EQ(read->code, QString::fromUtf8(c.code)) << c.name;
    }
}

TEST(SignInPieces, AnswersAreByteExact) {
    EXPECT_EQ(browserResponse(BrowserPage::notFound),
              QByteArray("HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 0\r\n"
                         "Connection: close\r\n\r\n"));
    EXPECT_EQ(browserResponse(BrowserPage::success),
              QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 101\r\n"
                         "Connection: close\r\n\r\n<!doctype html><meta charset=utf-8><title>Kiv</title>"
                         "<p>You're signed in. You can go back to Kiv.</p>"));
    EXPECT_EQ(browserResponse(BrowserPage::failure),
              QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 106\r\n"
                         "Connection: close\r\n\r\n<!doctype html><meta charset=utf-8><title>Kiv</title>"
                         "<p>Sign-in didn't finish. You can go back to Kiv.</p>"));
}

}  // namespace
