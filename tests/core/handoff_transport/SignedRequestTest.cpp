// Signing and the endpoint rule: the fake server rebuilds the canonical text
// from the raw request and checks every signature with the enrolled key.

#include "TransportFixture.h"

#include <QRegularExpression>

namespace qiro::test {
namespace {

TEST_F(TransportTest, TheServerVerifiesEverySignature) {
    enroll();
    // GET, POST with a body, POST with an empty body, a path with a query.
    run([this] { return http->events(0); });
    run([this] { return http->events(12); });
    run([this] { return http->send(AgentCommand::comment("run-1", "Hello ✓")); });
    run([this] { return http->talk(QString()); });
    ASSERT_EQ(server.requests().size(), 5);
    for (const auto& r : server.requests()) EXPECT_TRUE(r.signatureValid) << r.target.toStdString() << ": " << r.refusal.toStdString();

    const auto& enrol = server.requests()[0];
    const auto& get = server.requests()[1];
    const auto& withQuery = server.requests()[2];
    const auto& post = server.requests()[3];
    const auto& empty = server.requests()[4];
    EXPECT_EQ(enrol.target, "/v1/enroll");
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.target, "/v1/events?after=0");
    EXPECT_EQ(withQuery.target, "/v1/events?after=12");
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/v1/comment");
    EXPECT_EQ(empty.method, "POST");  // an empty body is still a POST
    EXPECT_TRUE(empty.body.isEmpty());
    EXPECT_EQ(get.headers.value("content-type"), "application/json");  // on a GET too

    const QByteArray device = call(http, [this] { return http->device()->toLatin1(); });
    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.headers.value("x-qiro-device"), device);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]{12}$")).match(QString::fromLatin1(r.headers.value("x-qiro-time"))).hasMatch());
        EXPECT_EQ(r.headers.value("x-qiro-nonce"), r.headers.value("x-qiro-nonce").toLower());
        EXPECT_EQ(r.headers.value("x-qiro-signature").size(), 88);
    }
    EXPECT_NE(get.headers.value("x-qiro-nonce"), withQuery.headers.value("x-qiro-nonce"));
}

TEST_F(TransportTest, TheCanonicalTextIsTheSixLines) {
    auto clock = std::make_shared<FixedClock>(Instant::fromUnix(1'741'000'000.123456));
    AgentHTTP* pinned = make(server.url(), true, clock);
    const AgentRequest get = call(pinned, [&] { return pinned->signedRequest("/v1/events?after=12", std::nullopt, false); });
    const AgentRequest post = call(pinned, [&] { return pinned->signedRequest("/v1/stop", QByteArray(), false); });
    const QByteArray point = QByteArray::fromBase64(call(pinned, [&] { return pinned->publicKey()->toLatin1(); }));
    const QByteArray emptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    const auto canonical = [&](const AgentRequest& r, const QByteArray& method, const QByteArray& path) {
        return "qiro-v1\n" + method + "\n" + path + "\n" + r.request.rawHeader("X-Qiro-Time") + "\n" +
               r.request.rawHeader("X-Qiro-Nonce") + "\n" + emptyDigest;
    };
    EXPECT_EQ(get.request.rawHeader("X-Qiro-Time"), "1741000000123");  // truncated, no fraction
    EXPECT_EQ(get.method, "GET");
    EXPECT_FALSE(get.body.has_value());
    EXPECT_EQ(post.method, "POST");
    EXPECT_TRUE(FakeHandoffServer::verify(point, canonical(get, "GET", "/v1/events?after=12"),
                                          QByteArray::fromBase64(get.request.rawHeader("X-Qiro-Signature"))));
    EXPECT_TRUE(FakeHandoffServer::verify(point, canonical(post, "POST", "/v1/stop"),
                                          QByteArray::fromBase64(post.request.rawHeader("X-Qiro-Signature"))));
    // Not over the resolved address, and no line feed at the end.
    EXPECT_FALSE(FakeHandoffServer::verify(point, canonical(post, "POST", "/v1/stop") + "\n",
                                           QByteArray::fromBase64(post.request.rawHeader("X-Qiro-Signature"))));
}

TEST_F(TransportTest, APathReplacesTheEndpointsOwnPath) {
    const QString host = "kiv" + agentDomainSuffix();
    AgentHTTP* remote = make("https://" + host + ":8443/base/path?x=1", false);
    const AgentRequest talk = call(remote, [&] { return remote->signedRequest("/v1/talk", QByteArray("{}"), false); });
    EXPECT_EQ(talk.request.url().toString(), "https://" + host + ":8443/v1/talk");
    const AgentRequest events = call(remote, [&] { return remote->signedRequest("/v1/events?after=3", std::nullopt, false); });
    EXPECT_EQ(events.request.url().toString(), "https://" + host + ":8443/v1/events?after=3");
    const AgentRequest socket = call(remote, [&] { return remote->signedRequest("/v1/socket", std::nullopt, true); });
    EXPECT_EQ(socket.request.url().toString(), "wss://" + host + ":8443/v1/socket");

    // The loopback probe with an accepted https endpoint still uses wss; with loopback, ws.
    AgentHTTP* probeRemote = make("https://" + host, true);
    EXPECT_EQ(call(probeRemote, [&] { return probeRemote->signedRequest("/v1/socket", std::nullopt, true); }).request.url().scheme(),
              "wss");
    EXPECT_EQ(call(http, [&] { return http->signedRequest("/v1/socket", std::nullopt, true); }).request.url().toString(),
              server.url().replace("http://", "ws://") + "/v1/socket");
}

TEST_F(TransportTest, ARefusedEndpointNeverTouchesTheKeyFile) {
    const QString host = "kiv" + agentDomainSuffix();
    struct Case {
        QString endpoint;
        bool probe;
    };
    const Case cases[] = {
        {"https://ada@" + host, false},
        {"https://ada:pw@" + host, true},
        {server.url(), false},  // plain http on 127.0.0.1 without the probe
        {QStringLiteral("http://localhost:%1").arg(server.port()), true},
        {"HTTPS://" + host, false},
    };
    for (const Case& c : cases) {
        AgentHTTP* refused = make(c.endpoint, c.probe);
        EXPECT_EQ(failureCode([&] { call(refused, [&] { return refused->signedRequest("/v1/talk", QByteArray(), false); }); }),
                  AgentError::Code::badURL)
            << c.endpoint.toStdString();
        EXPECT_EQ(failureCode([&] { run<void>(refused, [refused] { return refused->enroll(kEnrollmentCode); }); }),
                  AgentError::Code::badURL);
        EXPECT_EQ(failureCode([&] { run<void>(refused, [refused] { return refused->listen([]() -> QCoro::Task<void> { co_return; }); }); }),
                  AgentError::Code::badURL);
        EXPECT_FALSE(exists(keyFile)) << c.endpoint.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TransportTest, TheKeyLoadsOnceAndAFailedLoadIsTriedAgain) {
    writeFile(keyFile, "damaged");
    EXPECT_EQ(failureCode([&] { run([this] { return http->events(0); }); }), AgentError::Code::dataCorrupted);
    EXPECT_FALSE(call(http, [&] { return http->publicKey().has_value(); }));
    EXPECT_EQ(readFile(keyFile), "damaged");

    QFile::remove(keyFile);
    enroll();
    const QString device = call(http, [&] { return *http->device(); });
    // Deleting the file while running changes nothing until the next start.
    QFile::remove(keyFile);
    run([this] { return http->events(0); });
    EXPECT_EQ(call(http, [&] { return *http->device(); }), device);
    EXPECT_FALSE(exists(keyFile));
}

TEST_F(TransportTest, AClockFarOffIsRefusedByTheServer) {
    enroll();
    auto clock = std::make_shared<FixedClock>(Instant::fromUnix(QDateTime::currentSecsSinceEpoch() - 600));
    AgentHTTP* late = make(server.url(), true, clock);
    EXPECT_EQ(failureCode([&] { run<AgentEventPage>(late, [late] { return late->events(0); }); }),
              AgentError::Code::userAuthenticationRequired);
    EXPECT_EQ(server.requests().last().refusal, "time off");
}

}  // namespace
}  // namespace qiro::test
