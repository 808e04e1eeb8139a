// The browser sign-in as a black box: a scripted key exchange, and a fake browser
// (a raw socket) that comes back to the listener the sign-in opened.

#include "support/FakeHttpServer.h"
#include "support/ManualTimers.h"
#include "support/TaskRunner.h"

#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/ModelClients/SignInCallback.h"

#include <QFile>
#include <QTcpSocket>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace qiro;
using namespace qiro::test;

namespace {

constexpr const char* kExchange = "/api/v1/auth/keys";

class SignInTest : public ::testing::Test {
protected:
    OpenRouterClient client() const {
        return OpenRouterClient(OpenRouterClient::chatURL(), OpenRouterClient::keyStatusURL(),
                                server.url(QLatin1String(kExchange)), 30, {}, ClientServices{requestTimers, clock});
    }

    // Starts a sign-in and waits until it has shown the page.
    std::unique_ptr<BackgroundTask<QString>> start(CancelToken cancel = {}, double timeout = 600) {
        auto task = std::make_unique<BackgroundTask<QString>>(
            client().signIn(timeout, [this](const QUrl& page) { pages << page; }, cancel));
        EXPECT_TRUE(spinUntil([&] { return !pages.isEmpty(); }));
        const QUrl callback(QUrlQuery(pages.last()).queryItemValue(QStringLiteral("callback_url"), QUrl::FullyDecoded));
        port = static_cast<quint16>(callback.port());
        state = callback.path().mid(1).toUtf8();
        challenge = QUrlQuery(pages.last()).queryItemValue(QStringLiteral("code_challenge"));
        return task;
    }

    // A browser connection: writes `request` in one go and reads until the listener closes.
    QByteArray visit(const QByteArray& request) {
        QTcpSocket browser;
        browser.connectToHost(QHostAddress::LocalHost, port);
        if (!spinUntil([&] { return browser.state() == QAbstractSocket::ConnectedState; }))
            return "not connected";
        browser.write(request);
        QByteArray answer;
        spinUntil([&] {
            answer += browser.readAll();
            return browser.state() == QAbstractSocket::UnconnectedState;
        });
        return answer + browser.readAll();
    }
    QByteArray callback(const QByteArray& query) { return "GET /" + state + query + " HTTP/1.1\r\nHost: localhost\r\n\r\n"; }
    QByteArray withCode(const QByteArray& code = "c0de") { return callback("?code=" + code + "&state=" + state); }

    bool listenerClosed() {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        spinUntil([&] { return probe.state() == QAbstractSocket::ConnectedState ||
                               probe.state() == QAbstractSocket::UnconnectedState; });
        return probe.state() != QAbstractSocket::ConnectedState;
    }

    template <typename T>
    static std::optional<OpenRouterSignInFailure> signInFailure(T&& finish) {
        try {
            finish();
            return std::nullopt;
        } catch (const OpenRouterSignInError& e) {
            return e.failure();
        }
    }

    mutable FakeHttpServer server;
    std::shared_ptr<ManualTimers> requestTimers = std::make_shared<ManualTimers>();
    std::shared_ptr<ManualTimers> clock = std::make_shared<ManualTimers>();
    QList<QUrl> pages;
    quint16 port = 0;
    QByteArray state;
    QString challenge;
};

const QByteArray kSignedIn =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 101\r\nConnection: close\r\n\r\n"
    "<!doctype html><meta charset=utf-8><title>Kiv</title><p>You're signed in. You can go back to Kiv.</p>";
const QByteArray kNotFinished =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 106\r\nConnection: close\r\n\r\n"
    "<!doctype html><meta charset=utf-8><title>Kiv</title><p>Sign-in didn't finish. You can go back to Kiv.</p>";
const QByteArray kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

TEST_F(SignInTest, BrowserReturnsWithACodeAndTheKeyComesBack) {
    server.script(kExchange, FakeHttpReply::json(200, R"({"key":"sk-or-v1-fresh","user_id":"u"})"));
    auto task = start();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].toString(QUrl::RemoveQuery), QStringLiteral("https://openrouter.ai/auth"));
    EXPECT_EQ(state.size(), 43);

    EXPECT_EQ(visit(withCode()), kSignedIn);
    EXPECT_EQ(task->finish(), QStringLiteral("sk-or-v1-fresh"));

    ASSERT_EQ(server.requestCount(kExchange), 1);
    const FakeHttpRequest& exchange = server.requests().last();
    EXPECT_EQ(exchange.method, "POST");
    EXPECT_FALSE(exchange.header("Authorization").has_value());
    const Json body = parseJson(exchange.body.toStdString());
    EXPECT_EQ(body.at("code"), Json("c0de"));
    EXPECT_EQ(body.at("code_challenge_method"), Json("S256"));
    const QString verifier = QString::fromStdString(body.at("code_verifier").get<std::string>());
    EXPECT_EQ(verifier.size(), 43);
    EXPECT_EQ(signInChallenge(verifier), challenge) << "the page carries the challenge of the verifier sent";
    EXPECT_NE(verifier.toUtf8(), state);
    EXPECT_TRUE(listenerClosed());
    EXPECT_EQ(clock->pendingCount(), 0) << "the time-out stops with the sign-in";
}

TEST_F(SignInTest, ExchangeBodyMatchesTheGoldenFile) {
    server.script(kExchange, FakeHttpReply::json(200, R"({"key":"k"})"));
    runTask(client().exchangeSignInCode(QStringLiteral("c0de-from-the-browser"),
                                        QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")));
    QFile golden(QStringLiteral(QIRO_TEST_DATA_DIR "/exchange.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(server.requests().last().body, golden.readAll().trimmed());
    EXPECT_EQ(server.requests().last().header("Content-Type"), QByteArray("application/json"));
}

TEST_F(SignInTest, StrayRequestsGet404AndTheSignInWaitsOn) {
    server.script(kExchange, FakeHttpReply::json(200, R"({"key":"sk-or-v1-fresh"})"));
    auto task = start();
    const QByteArray strays[] = {
        "GET /favicon.ico HTTP/1.1\r\nHost: localhost\r\n\r\n",
        callback("?code=c0de&state=someone-else"),
        callback("?code=c0de"),
        "POST /" + state + "?code=c0de&state=" + state + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
        "GET /" + state.left(10),
    };
    for (const QByteArray& stray : strays)
        EXPECT_EQ(visit(stray), kNotFound) << stray.constData();
    EXPECT_FALSE(task->done());
    EXPECT_EQ(server.requestCount(kExchange), 0);
    EXPECT_EQ(visit(withCode()), kSignedIn);
    EXPECT_EQ(task->finish(), QStringLiteral("sk-or-v1-fresh"));
}

TEST_F(SignInTest, ReturnWithoutACodeIsDenied) {
    auto task = start();
    EXPECT_EQ(visit(callback("?error=access_denied&state=" + state)), kNotFinished);
    EXPECT_EQ(signInFailure([&] { task->finish(); }), OpenRouterSignInFailure::denied);
    EXPECT_EQ(server.requestCount(kExchange), 0);
    EXPECT_TRUE(listenerClosed());
}

TEST_F(SignInTest, ExchangeFailures) {
    const struct {
        const char* name;
        FakeHttpReply reply;
        OpenRouterSignInFailure failure;
    } cases[] = {
        {"401", FakeHttpReply::json(401, R"({"error":"bad code"})"), OpenRouterSignInFailure::refused},
        {"400", FakeHttpReply::json(400, "{}"), OpenRouterSignInFailure::refused},
        {"500", FakeHttpReply::json(500, "{}"), OpenRouterSignInFailure::unreachable},
        {"302", FakeHttpReply::redirect(302, "https://openrouter.ai/"), OpenRouterSignInFailure::unreachable},
        {"empty key", FakeHttpReply::json(200, R"({"key":""})"), OpenRouterSignInFailure::refused},
        {"key not text", FakeHttpReply::json(200, R"({"key":7})"), OpenRouterSignInFailure::refused},
        {"not JSON", FakeHttpReply::json(200, "key=abc"), OpenRouterSignInFailure::refused},
        {"dropped", FakeHttpReply::of(FakeHttpReply::Kind::closeWithoutReply), OpenRouterSignInFailure::unreachable},
    };
    for (const auto& c : cases) {
        server.script(kExchange, c.reply);
        pages.clear();
        auto task = start();
        EXPECT_EQ(visit(withCode()), kNotFinished) << c.name;
        EXPECT_EQ(signInFailure([&] { task->finish(); }), c.failure) << c.name;
        EXPECT_TRUE(listenerClosed()) << c.name;
    }
}

TEST_F(SignInTest, NoBrowserWithinTheTimeOutIsUnfinished) {
    auto task = start({}, 300);
    clock->advance(299);
    QCoreApplication::processEvents();
    EXPECT_FALSE(task->done());
    clock->advance(1);
    EXPECT_EQ(signInFailure([&] { task->finish(); }), OpenRouterSignInFailure::unfinished);
    EXPECT_TRUE(listenerClosed());
}

TEST_F(SignInTest, CancellingWhileWaitingClosesTheListener) {
    CancelToken source;
    auto task = start(source);
    source.cancel();
    EXPECT_THROW(task->finish(), Cancelled);
    EXPECT_TRUE(listenerClosed());
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(SignInTest, CancellingDuringTheExchangeAnswersTheBrowserWithTheFailurePage) {
    FakeHttpReply held = FakeHttpReply::json(200, R"({"key":"late"})");
    held.held = true;
    server.script(kExchange, held);
    CancelToken source;
    auto task = start(source);
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(spinUntil([&] { return browser.state() == QAbstractSocket::ConnectedState; }));
    browser.write(withCode());
    ASSERT_TRUE(spinUntil([&] { return server.requestCount(kExchange) == 1; }));
    source.cancel();
    EXPECT_THROW(task->finish(), Cancelled);
    QByteArray answer;
    spinUntil([&] {
        answer += browser.readAll();
        return browser.state() == QAbstractSocket::UnconnectedState;
    });
    EXPECT_EQ(answer + browser.readAll(), kNotFinished);
}

TEST_F(SignInTest, ExchangeEndpointOutsideOpenRouterStopsBeforeAnything) {
    OpenRouterClient elsewhere(OpenRouterClient::chatURL(), OpenRouterClient::keyStatusURL(),
                               QUrl(QStringLiteral("https://openrouter.example/api/v1/auth/keys")), 30, {},
                               ClientServices{requestTimers, clock});
    int opened = 0;
    EXPECT_EQ(signInFailure([&] { runTask(elsewhere.signIn(600, [&](const QUrl&) { ++opened; })); }),
              OpenRouterSignInFailure::unreachable);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(clock->pendingCount(), 0);
}

}  // namespace
