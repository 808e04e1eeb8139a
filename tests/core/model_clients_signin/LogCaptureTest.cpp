// Secrets stay out of the logs: with every logging category switched on, a
// sign-in and a chat request (success and failure) never print the key, the
// sign-in code or the PKCE verifier.

#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"
#include "support/ManualTimers.h"
#include "support/TaskRunner.h"

#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace qiro;
using namespace qiro::test;

namespace {

TEST(LogCapture, NoKeyCodeOrVerifierIsEverLogged) {
    std::optional<testsupport::LogCapture> log;
    log.emplace();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));

    FakeHttpServer server;
    auto timers = std::make_shared<ManualTimers>();
    const QString key = QStringLiteral("sk-or-v1-TOPSECRETKEY");
    const QByteArray code = "CODE-SECRET-123";
    OpenRouterClient client(server.url(QStringLiteral("/chat")), server.url(QStringLiteral("/key")),
                            server.url(QStringLiteral("/exchange")), 30, {}, ClientServices{timers, timers});

    // A sign-in that trades its code for the key.
    server.script("/exchange", FakeHttpReply::json(200, "{\"key\":\"" + key.toUtf8() + "\"}"));
    QUrl page;
    BackgroundTask<QString> signIn(client.signIn(600, [&](const QUrl& url) { page = url; }));
    ASSERT_TRUE(spinUntil([&] { return !page.isEmpty(); }));
    const QUrl callback(QUrlQuery(page).queryItemValue(QStringLiteral("callback_url"), QUrl::FullyDecoded));
    const QByteArray state = callback.path().mid(1).toUtf8();
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(callback.port()));
    ASSERT_TRUE(spinUntil([&] { return browser.state() == QAbstractSocket::ConnectedState; }));
    browser.write("GET /" + state + "?code=" + code + "&state=" + state + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(signIn.finish(), key);
    const Json exchange = parseJson(server.requests().last().body.toStdString());
    const QString verifier = QString::fromStdString(exchange.at("code_verifier").get<std::string>());

    // Chat requests that succeed, are refused and fail on the way, with the key.
    OpenRouterClient::Chat chat;
    chat.input = QStringLiteral("hello");
    chat.instructions = QStringLiteral("be brief");
    chat.schema = "{}";
    chat.key = key;
    server.script("/chat", FakeHttpReply::json(
                               200, R"({"choices":[{"finish_reason":"stop","message":{"content":"{}"}}]})"));
    runTask(client.respond(chat));
    server.script("/chat", FakeHttpReply::json(401, R"({"error":{"message":"bad key"}})"));
    EXPECT_THROW(runTask(client.respond(chat)), OpenRouterError);
    server.script("/chat", FakeHttpReply::of(FakeHttpReply::Kind::closeWithoutReply));
    EXPECT_THROW(runTask(client.respond(chat)), OpenRouterError);
    server.script("/key", FakeHttpReply::json(402, "{}"));
    EXPECT_THROW(runTask(client.checkKey(key)), OpenRouterError);

    QLoggingCategory::setFilterRules(QString());
    const QList<testsupport::LogCapture::Line> captured = log->lines();
    log.reset();

    EXPECT_TRUE(std::any_of(captured.cbegin(), captured.cend(), [](const auto& line) {
        return line.category == QLatin1String("com.fernwick.qiro.models");
    })) << "the capture saw the clients' own lines";
    for (const auto& captureLine : captured) {
        const QString line = captureLine.category + u' ' + captureLine.message;
        EXPECT_FALSE(line.contains(QStringLiteral("TOPSECRETKEY"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromUtf8(code))) << line.toStdString();
        EXPECT_FALSE(line.contains(verifier)) << line.toStdString();
    }
}

}  // namespace
