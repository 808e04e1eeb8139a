// The WebSocket: every message runs the action once and in order, oversized
// messages end it, cancelling closes it with 1001, and the keep-alive pings.

#include "TransportFixture.h"

#include <QAtomicInt>

namespace qiro::test {
namespace {

class ListenTest : public TransportTest {
protected:
    // Starts listen; each message bumps `actions` (on the transport's thread).
    QFuture<void> listen(CancelToken cancel = {}) {
        return start<void>([this, cancel] {
            return http->listen([this]() -> QCoro::Task<void> {
                actions.fetchAndAddOrdered(1);
                co_return;
            }, cancel);
        });
    }
    // Open at both ends: the handshake's deadline gave way to the first ping.
    bool connected() {
        return waitUntil([&] {
            return server.openSockets() == 1 && scheduler->pending() == 1 && scheduler->nextDue() - scheduler->now() > 59;
        });
    }
    QAtomicInt actions = 0;
};

TEST_F(ListenTest, EveryMessageRunsTheActionOnce) {
    enroll();
    CancelToken cancel;
    QFuture<void> listening = listen(cancel);
    ASSERT_TRUE(connected());
    EXPECT_EQ(server.requestsTo("/v1/socket").size(), 1);
    EXPECT_TRUE(server.requestsTo("/v1/socket").front().signatureValid);
    server.pushText("anything");
    server.pushBinary(QByteArray(4096, '\0'));
    server.pushText("");
    ASSERT_TRUE(waitUntil([&] { return actions.loadAcquire() == 3; }));
    EXPECT_FALSE(listening.isFinished());

    cancel.cancel();
    EXPECT_EQ(failureCode([&] { awaitResult(listening); }), AgentError::Code::cancelled);
    ASSERT_TRUE(waitUntil([&] { return !server.closeCodes().isEmpty(); }));
    EXPECT_EQ(server.closeCodes(), QList<int>{1001});
}

TEST_F(ListenTest, ACancelDuringTheActionReturnsQuietlyAfterIt) {
    enroll();
    CancelToken cancel;
    QAtomicInt inAction = 0;
    QAtomicInt release = 0;
    QFuture<void> listening = start<void>([&, cancel] {
        return http->listen([&]() -> QCoro::Task<void> {
            inAction.storeRelease(1);
            // The action itself waits (as the link's poll does) while the socket is closed under it.
            while (!release.loadAcquire()) co_await sleep(ThreadScheduler::system(), 0.005);
            co_return;
        }, cancel);
    });
    ASSERT_TRUE(connected());
    server.pushText("x");
    ASSERT_TRUE(waitUntil([&] { return inAction.loadAcquire() == 1; }));
    cancel.cancel();
    ASSERT_TRUE(waitUntil([&] { return server.closeCodes() == QList<int>{1001}; }));  // closed at once
    release.storeRelease(1);
    awaitResult(listening);  // no error
}

TEST_F(ListenTest, AnOversizedMessageEndsListening) {
    enroll();
    QFuture<void> listening = listen();
    ASSERT_TRUE(connected());
    server.pushText(QByteArray(5000, 'x'));
    EXPECT_EQ(failureCode([&] { awaitResult(listening); }), AgentError::Code::dataLengthExceedsMaximum);
    EXPECT_EQ(actions.loadAcquire(), 0);
}

TEST_F(ListenTest, TheServerClosingEndsListeningWithAnError) {
    enroll();
    QFuture<void> listening = listen();
    ASSERT_TRUE(connected());
    server.closeSockets(1000);
    EXPECT_EQ(failureCode([&] { awaitResult(listening); }), AgentError::Code::networkConnectionLost);
}

TEST_F(ListenTest, AnUnknownDeviceCannotOpenTheSocket) {
    QFuture<void> listening = listen();  // never enrolled
    const auto failure = failureCode([&] { awaitResult(listening); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(*failure, AgentError::Code::cancelled);
    EXPECT_EQ(server.socketUpgrades(), 0);
    EXPECT_EQ(server.requestsTo("/v1/socket").front().refusal, "unknown device");
}

TEST_F(ListenTest, PingsSixtySecondsAfterThePreviousPong) {
    enroll();
    CancelToken cancel;
    QFuture<void> listening = listen(cancel);
    ASSERT_TRUE(connected());
    const double start = scheduler->now();
    EXPECT_NEAR(scheduler->nextDue() - start, AgentHTTP::kPingSeconds, 0.001);
    scheduler->advance(59);
    EXPECT_FALSE(waitUntil([&] { return server.pings() > 0; }, 100));
    server.pushText("messages do not delay the ping");
    ASSERT_TRUE(waitUntil([&] { return actions.loadAcquire() == 1; }));
    const long before = scheduler->scheduled();
    scheduler->advance(1);
    ASSERT_TRUE(waitUntil([&] { return server.pings() == 1; }));
    // The ping set a check for its pong; the pong came back at once and set the
    // next ping, due 60 s after it, in the check's place.
    ASSERT_TRUE(waitUntil([&] { return scheduler->scheduled() == before + 2 && scheduler->pending() == 1; }));
    EXPECT_NEAR(scheduler->nextDue() - scheduler->now(), 60, 0.001);
    scheduler->advance(60);
    ASSERT_TRUE(waitUntil([&] { return server.pings() == 2; }));
    EXPECT_FALSE(listening.isFinished());
    cancel.cancel();
    EXPECT_EQ(failureCode([&] { awaitResult(listening); }), AgentError::Code::cancelled);
}

TEST_F(ListenTest, APingWithoutAPongEndsTheDeadConnection) {
    enroll();
    server.setAnswerPings(false);
    QFuture<void> listening = listen();
    ASSERT_TRUE(connected());
    const long before = scheduler->scheduled();
    scheduler->advance(60);
    ASSERT_TRUE(waitUntil([&] { return server.pings() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return scheduler->scheduled() == before + 1 && scheduler->pending() == 1; }));
    EXPECT_FALSE(listening.isFinished());
    scheduler->advance(60);
    EXPECT_EQ(failureCode([&] { awaitResult(listening); }), AgentError::Code::networkConnectionLost);
    EXPECT_EQ(server.pings(), 1);
}

TEST_F(ListenTest, AnAlreadyCancelledCallOpensNothing) {
    enroll();
    CancelToken cancel;
    cancel.cancel();
    awaitResult(listen(cancel));
    EXPECT_EQ(server.socketUpgrades(), 0);
}

}  // namespace
}  // namespace qiro::test
