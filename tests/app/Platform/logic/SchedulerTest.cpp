// The delay schedulers: the manual one of tests and the boot-time one of the
// running program (driven with zero delays: nothing here waits for time).

#include "app/support/doubles/ManualScheduler.h"
#include "Qiro/Platform/DelayScheduler.h"

#include <QCoreApplication>
#include <QTest>

#include <gmock/gmock.h>

#include <memory>
#include <vector>

namespace qiro {
namespace {

using ::testing::ElementsAre;

TEST(ManualScheduler, RunsJobsAtTheirMomentsInOrderAndSkipsCancelledOnes) {
    ManualScheduler scheduler;
    QObject owner;
    std::vector<std::pair<int, double>> ran;
    scheduler.schedule(2, &owner, [&] { ran.push_back({2, scheduler.now()}); });
    ScheduledJob cancelled = scheduler.schedule(1, &owner, [&] { ran.push_back({0, scheduler.now()}); });
    scheduler.schedule(1, &owner, [&] {
        ran.push_back({1, scheduler.now()});
        scheduler.schedule(0.5, &owner, [&] { ran.push_back({15, scheduler.now()}); });
    });
    scheduler.schedule(2, &owner, [&] { ran.push_back({3, scheduler.now()}); });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isPending());
    scheduler.advance(3);
    EXPECT_THAT(ran, ElementsAre(std::make_pair(1, 1.0), std::make_pair(15, 1.5), std::make_pair(2, 2.0),
                                 std::make_pair(3, 2.0)));
    EXPECT_EQ(scheduler.now(), 3.0);
}

TEST(ManualScheduler, AJobWhoseOwnerIsGoneIsDropped) {
    ManualScheduler scheduler;
    bool ran = false;
    auto owner = std::make_unique<QObject>();
    ScheduledJob job = scheduler.schedule(1, owner.get(), [&] { ran = true; });
    owner.reset();
    scheduler.advance(2);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(job.isEmpty() == false);
}

TEST(BootTimeScheduler, RunsDueJobsFromTheEventLoopAndHonoursCancellation) {
    const std::shared_ptr<DelayScheduler> scheduler = DelayScheduler::createDefault();
    QObject owner;
    std::vector<int> ran;
    const double start = scheduler->now();
    ScheduledJob cancelled = scheduler->schedule(0, &owner, [&] { ran.push_back(0); });
    scheduler->schedule(0, &owner, [&] { ran.push_back(1); });
    auto gone = std::make_unique<QObject>();
    scheduler->schedule(0, gone.get(), [&] { ran.push_back(2); });
    gone.reset();
    cancelled.cancel();
    scheduler->schedule(0, &owner, [&] { ran.push_back(3); });
    EXPECT_TRUE(ran.empty()) << "never inside schedule()";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == std::size_t(2); }));
    EXPECT_THAT(ran, ElementsAre(1, 3));
    EXPECT_GE(scheduler->now(), start);
}

}  // namespace
}  // namespace qiro
