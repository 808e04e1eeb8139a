// The HTTP layer under both clients, against the scripted server: the three
// outcomes stay apart, redirects and cookies are never followed or kept, and the
// deadline, the byte cap and the cancel token each end a request.

#include "support/FakeHttpServer.h"
#include "support/ManualTimers.h"
#include "support/TaskRunner.h"

#include "QiroCore/ModelClients/HttpSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QNetworkProxy>
#include <gtest/gtest.h>

using namespace qiro;
using namespace qiro::test;

namespace {

class HttpSessionTest : public ::testing::Test {
protected:
    HttpRequest get(const QByteArray& path, double timeout = 30) {
        HttpRequest request;
        request.url = server.url(QString::fromLatin1(path));
        request.timeout = timeout;
        return request;
    }
    HttpOutcome fetch(HttpRequest request, CancelToken cancel = {}) {
        return runTask(session.fetch(std::move(request), cancel));
    }

    FakeHttpServer server;
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    HttpSession session{60, timers, 64 * 1024};
};

TEST_F(HttpSessionTest, RepliesOfEveryStatusAreReplies) {
    for (const int status : {200, 302, 401, 404, 500}) {
        server.script("/s", FakeHttpReply::json(status, "{\"n\":" + QByteArray::number(status) + "}"));
        const HttpOutcome outcome = fetch(get("/s"));
        const auto* reply = std::get_if<HttpReply>(&outcome);
        ASSERT_NE(reply, nullptr) << status;
        EXPECT_EQ(reply->status, status);
        EXPECT_EQ(reply->body, "{\"n\":" + QByteArray::number(status) + "}");
        EXPECT_FALSE(reply->oversized);
    }
}

TEST_F(HttpSessionTest, SendsMethodHeadersAndBodyAsGiven) {
    server.script("/post", FakeHttpReply::json(200, "{}"));
    HttpRequest request = get("/post?x=1");
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer k"}};
    request.body = "{\"a\":1}";
    fetch(request);
    ASSERT_EQ(server.requests().size(), 1);
    const FakeHttpRequest& seen = server.requests().front();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/post?x=1");
    EXPECT_EQ(seen.body, "{\"a\":1}");
    EXPECT_EQ(seen.header("Authorization"), QByteArray("Bearer k"));
    EXPECT_EQ(seen.header("Content-Type"), QByteArray("application/json"));
}

TEST_F(HttpSessionTest, RedirectIsTheReplyAndIsNeverFollowed) {
    server.script("/from", FakeHttpReply::redirect(302, server.url(QStringLiteral("/to")).toEncoded()));
    server.script("/to", FakeHttpReply::json(200, "{}"));
    const HttpOutcome outcome = fetch(get("/from"));
    ASSERT_TRUE(std::holds_alternative<HttpReply>(outcome));
    EXPECT_EQ(std::get<HttpReply>(outcome).status, 302);
    EXPECT_EQ(server.requestCount("/to"), 0);
}

TEST_F(HttpSessionTest, CookiesAreNeitherKeptNorSent) {
    FakeHttpReply setter = FakeHttpReply::json(200, "{}");
    setter.headers = {{"Set-Cookie", "session=abc; Path=/"}};
    server.script("/c", setter);
    fetch(get("/c"));
    fetch(get("/c"));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(server.requests()[1].header("Cookie").has_value());
}

TEST_F(HttpSessionTest, BrokenExchangesAreTransportFailures) {
    using Kind = FakeHttpReply::Kind;
    FakeHttpReply cut = FakeHttpReply::of(Kind::cutBody);
    cut.body = QByteArray(4000, 'a');
    FakeHttpReply garbage = FakeHttpReply::of(Kind::raw);
    garbage.body = "NOT HTTP AT ALL\r\n\r\n";
    const std::pair<const char*, FakeHttpReply> cases[] = {
        {"closed without a reply", FakeHttpReply::of(Kind::closeWithoutReply)},
        {"body cut short", cut},
        {"not an HTTP response", garbage},
    };
    for (const auto& [name, reply] : cases) {
        server.script("/broken", reply);
        const HttpOutcome outcome = fetch(get("/broken"));
        ASSERT_TRUE(std::holds_alternative<TransportFailure>(outcome)) << name;
        EXPECT_EQ(std::get<TransportFailure>(outcome), TransportFailure::other) << name;
    }
}

TEST_F(HttpSessionTest, LoopbackRequestsNeverGoThroughAProxy) {
    // A proxy that is not there: any request through it would fail.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
    server.script("/direct", FakeHttpReply::json(200, "{}"));
    const HttpOutcome outcome = fetch(get("/direct"));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    ASSERT_TRUE(std::holds_alternative<HttpReply>(outcome));
    EXPECT_EQ(std::get<HttpReply>(outcome).status, 200);
}

// Nothing was sent: the callers may count the request as free.
TEST_F(HttpSessionTest, RefusedConnectionIsATransportFailureThatSentNothing) {
    const QUrl url = server.url(QStringLiteral("/x"));
    server.stopListening();
    HttpRequest request;
    request.url = url;
    const HttpOutcome outcome = fetch(request);
    ASSERT_TRUE(std::holds_alternative<TransportFailure>(outcome));
    EXPECT_EQ(std::get<TransportFailure>(outcome), TransportFailure::unreached);
}

TEST_F(HttpSessionTest, DeadlineIsTheShorterOfRequestAndSessionTimeOut) {
    server.script("/hang", FakeHttpReply::of(FakeHttpReply::Kind::hang));
    for (const auto& [requested, expected] : {std::pair{20.0, 20.0}, std::pair{90.0, 60.0}}) {
        BackgroundTask<HttpOutcome> task(session.fetch(get("/hang", requested)));
        const int before = static_cast<int>(server.requests().size());
        ASSERT_TRUE(spinUntil([&] { return server.requests().size() > before; }));
        timers->advance(expected - 0.5);
        QCoreApplication::processEvents();
        EXPECT_FALSE(task.done()) << requested;
        timers->advance(0.5);
        const HttpOutcome outcome = task.finish();
        ASSERT_TRUE(std::holds_alternative<TransportFailure>(outcome)) << requested;
        EXPECT_EQ(std::get<TransportFailure>(outcome), TransportFailure::timedOut);
    }
}

TEST_F(HttpSessionTest, TrickledBodyPastTheDeadlineTimesOut) {
    FakeHttpReply slow = FakeHttpReply::of(FakeHttpReply::Kind::trickle);
    slow.body = QByteArray(100'000, 'z');
    server.script("/trickle", slow);
    BackgroundTask<HttpOutcome> task(session.fetch(get("/trickle", 5)));
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 1; }));
    timers->advance(5);
    const HttpOutcome outcome = task.finish();
    ASSERT_TRUE(std::holds_alternative<TransportFailure>(outcome));
    EXPECT_EQ(std::get<TransportFailure>(outcome), TransportFailure::timedOut);
}

TEST_F(HttpSessionTest, TrickledBodyWithinTheDeadlineArrivesWhole) {
    FakeHttpReply slow = FakeHttpReply::of(FakeHttpReply::Kind::trickle);
    slow.body = QByteArray(3000, 'z');
    server.script("/trickle", slow);
    const HttpOutcome outcome = fetch(get("/trickle"));
    ASSERT_TRUE(std::holds_alternative<HttpReply>(outcome));
    EXPECT_EQ(std::get<HttpReply>(outcome).body, QByteArray(3000, 'z'));
}

TEST_F(HttpSessionTest, BodyPastTheCapStopsReadingAndIsFlagged) {
    for (const bool chunked : {false, true}) {
        for (const qint64 size : {qint64{64 * 1024}, qint64{64 * 1024 + 1}, qint64{20'000'000}}) {
            SCOPED_TRACE(chunked ? "chunked" : "length announced");
            FakeHttpReply big = FakeHttpReply::json(200, {});
            big.generatedBodyBytes = size;
            big.chunked = chunked;
            server.script("/big", big);
            const HttpOutcome outcome = fetch(get("/big"));
            ASSERT_TRUE(std::holds_alternative<HttpReply>(outcome)) << size;
            const HttpReply& reply = std::get<HttpReply>(outcome);
            EXPECT_EQ(reply.status, 200);
            EXPECT_EQ(reply.oversized, size > 64 * 1024) << size;
            EXPECT_EQ(reply.body.size(), reply.oversized ? 0 : size);
        }
    }
}

// Runs the event loop until the server has stopped getting rid of bytes: its
// connection closed, or nothing more went out for a tenth of a second.
void settled(const FakeHttpServer& server) {
    QElapsedTimer quiet;
    qint64 last = -1;
    QTimer tick;  // wakes the loop to look again
    tick.start(10);
    spinUntil([&] {
        if (server.openConnections() == 0)
            return true;
        if (server.bytesSent() != last) {
            last = server.bytesSent();
            quiet.start();
        }
        return quiet.elapsed() > 100;
    });
}

// What the kernel may take off a sender's hands that the receiver never read:
// the largest send and receive buffers a TCP connection may grow to.
qint64 kernelSocketSlack() {
    const auto largest = [](const char* path) -> qint64 {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        return fields.size() == 3 ? fields[2].toLongLong() : 0;
    };
    const qint64 slack = largest("/proc/sys/net/ipv4/tcp_rmem") + largest("/proc/sys/net/ipv4/tcp_wmem");
    return slack > 0 ? slack : 12 * 1024 * 1024;
}

// A body far past the cap is not read into memory on its way to being refused:
// with its length announced the exchange ends as the headers arrive; without
// it, Qt may read only a little ahead of the cap. What the server got rid of,
// less what the kernel's socket buffers may hold, bounds what the client took
// in. The body is made as it is sent, so a huge one costs nothing.
TEST_F(HttpSessionTest, AHugeBodyIsNotReadFarPastTheCap) {
    const qint64 slack = kernelSocketSlack();
    const qint64 kHuge = 4 * (HttpSession::kMaxBodyBytes + slack);
    const qint64 cap = HttpSession::kMaxBodyBytes;
    HttpSession capped{60, timers};
    enum class Framing { announced, closeDelimited, chunked };
    for (const Framing framing : {Framing::announced, Framing::closeDelimited, Framing::chunked}) {
        const bool announced = framing == Framing::announced;
        SCOPED_TRACE(announced ? "length announced" : framing == Framing::chunked ? "chunked" : "close-delimited");
        FakeHttpServer big;
        FakeHttpReply reply = FakeHttpReply::json(200, {});
        reply.generatedBodyBytes = kHuge;
        reply.announcesLength = announced;
        reply.chunked = framing == Framing::chunked;
        big.script("/huge", reply);
        HttpRequest request;
        request.url = big.url(QStringLiteral("/huge"));
        const HttpOutcome outcome = runTask(capped.fetch(std::move(request)));
        ASSERT_TRUE(std::holds_alternative<HttpReply>(outcome));
        EXPECT_TRUE(std::get<HttpReply>(outcome).oversized);
        EXPECT_TRUE(std::get<HttpReply>(outcome).body.isEmpty());
        settled(big);
        EXPECT_LT(big.bytesSent(), announced ? cap : cap + slack + 1024 * 1024)
            << "the client let " << big.bytesSent() << " bytes through";
    }
}

TEST_F(HttpSessionTest, CancellingMidRequestEndsItAsCancelled) {
    server.script("/hang", FakeHttpReply::of(FakeHttpReply::Kind::hang));
    CancelToken source;
    BackgroundTask<HttpOutcome> task(session.fetch(get("/hang"), source));
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 1; }));
    source.cancel();
    EXPECT_FALSE(task.done()) << "the waiter resumes from the event loop, not inside cancel()";
    const HttpOutcome outcome = task.finish();
    EXPECT_TRUE(std::holds_alternative<HttpCancelled>(outcome));
    EXPECT_EQ(timers->pendingCount(), 0) << "the deadline stops with the request";
}

TEST_F(HttpSessionTest, AlreadyCancelledTokenSendsNothing) {
    server.script("/x", FakeHttpReply::json(200, "{}"));
    CancelToken source;
    source.cancel();
    const HttpOutcome outcome = fetch(get("/x"), source);
    EXPECT_TRUE(std::holds_alternative<HttpCancelled>(outcome));
    EXPECT_EQ(server.connectionCount(), 0);
}

}  // namespace
