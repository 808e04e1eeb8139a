// Cancel tokens and the two real timer sources.

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/Timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

using namespace qiro;

namespace {

TEST(CancelToken, CallbacksRunOnceAndOnlyWhileSubscribed) {
    CancelSource source;
    const CancelToken token = source.token();
    int first = 0;
    int second = 0;
    auto keep = token.subscribe([&] { ++first; });
    {
        auto dropped = token.subscribe([&] { ++second; });
    }
    EXPECT_FALSE(token.isCancelled());
    EXPECT_NO_THROW(token.throwIfCancelled());
    source.cancel();
    source.cancel();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(token.isCancelled());
    EXPECT_THROW(token.throwIfCancelled(), Cancelled);

    int late = 0;
    auto after = token.subscribe([&] { ++late; });
    EXPECT_EQ(late, 1) << "subscribing to a cancelled token calls at once";
    EXPECT_FALSE(CancelToken().isCancelled()) << "a default token is never cancelled";
}

TEST(CancelToken, ACallbackMayDropAnotherSubscription) {
    CancelSource source;
    std::optional<CancelToken::Subscription> other;
    int calls = 0;
    auto first = source.token().subscribe([&] {
        ++calls;
        other.reset();
    });
    other.emplace(source.token().subscribe([&] { ++calls; }));
    source.cancel();
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 2);
}

void turnUntil(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

class RealTimers : public ::testing::TestWithParam<std::shared_ptr<TimerSource> (*)()> {};

TEST_P(RealTimers, FireOnceUnlessStoppedFirst) {
    TimerSource& timers = *GetParam()();
    int fired = 0;
    int stopped = 0;
    auto stoppedTimer = timers.start(0, [&] { ++stopped; });
    auto running = timers.start(0, [&] { ++fired; });
    stoppedTimer.reset();
    turnUntil([&] { return fired > 0; });
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(stopped, 0);
}

TEST_P(RealTimers, ATimerMayBeDestroyedByItsOwnCallback) {
    TimerSource& timers = *GetParam()();
    std::unique_ptr<Timer> self;
    int fired = 0;
    self = timers.start(0, [&] {
        ++fired;
        self.reset();
    });
    turnUntil([&] { return fired > 0; });
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(self, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sources, RealTimers, ::testing::Values(&monotonicTimers, &continuousTimers),
                         [](const auto& info) { return info.index == 0 ? "Monotonic" : "Continuous"; });

}  // namespace
