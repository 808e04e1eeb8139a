// Cancellation as a thrown outcome, and the two real timer sources.

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/Timers.h"
#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace qiro;

namespace {

using test::waitUntil;

TEST(CancelToken, ThrowsCancelledOnceCancelled) {
    const CancelToken token;
    EXPECT_NO_THROW(token.throwIfCancelled());
    token.cancel();
    EXPECT_THROW(token.throwIfCancelled(), Cancelled);
}

class RealTimers : public ::testing::TestWithParam<std::shared_ptr<TimerSource> (*)()> {};

TEST_P(RealTimers, FireOnceUnlessStoppedFirst) {
    TimerSource& timers = *GetParam()();
    int fired = 0;
    int stopped = 0;
    auto stoppedTimer = timers.start(0, [&] { ++stopped; });
    auto running = timers.start(0, [&] { ++fired; });
    stoppedTimer.reset();
    waitUntil([&] { return fired > 0; });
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
    waitUntil([&] { return fired > 0; });
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(self, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sources, RealTimers, ::testing::Values(&monotonicTimers, &continuousTimers),
                         [](const auto& info) { return info.index == 0 ? "Monotonic" : "Continuous"; });

}  // namespace
