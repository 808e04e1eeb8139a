#include "QiroCore/Foundation/MainThread.h"
#include "QiroCore/Foundation/SerialQueue.h"
#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace qiro;

namespace {

using test::waitUntil;

}  // namespace

TEST(MainThread, DelayedWorkRunsOnTheOwnersThreadAfterTheDelay) {
    QObject owner;
    bool ran = false;
    QElapsedTimer timer;
    timer.start();
    qint64 elapsed = -1;
    runLater(&owner, 30, [&] {
        ran = QThread::currentThread() == owner.thread();
        elapsed = timer.elapsed();
    });
    EXPECT_EQ(elapsed, -1) << "nothing runs before the loop turns";
    waitUntil([&] { return elapsed >= 0; });
    EXPECT_TRUE(ran);
    EXPECT_GE(elapsed, 25);
}

TEST(MainThread, WorkIsDroppedWhenItsOwnerIsGone) {
    int runs = 0;
    {
        auto owner = std::make_unique<QObject>();
        runLater(owner.get(), 0, [&] { ++runs; });
        postTo(owner.get(), [&] { ++runs; });
    }
    QObject witness;
    bool witnessRan = false;
    runLater(&witness, 20, [&] { witnessRan = true; });
    waitUntil([&] { return witnessRan; });
    EXPECT_TRUE(witnessRan);
    EXPECT_EQ(runs, 0);
    runLater(nullptr, 0, [&] { ++runs; });
    postTo(nullptr, [&] { ++runs; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

TEST(MainThread, PostFromAWorkerHopsBackToTheOwnersThread) {
    QObject owner;
    SerialQueue queue("qiro.test");
    std::atomic<bool> onOwnerThread{false};
    std::atomic<bool> done{false};
    queue.async([&] {
        postTo(&owner, [&] {
            onOwnerThread = QThread::currentThread() == owner.thread();
            done = true;
        });
    });
    queue.sync();
    waitUntil([&] { return done.load(); });
    EXPECT_TRUE(done.load());
    EXPECT_TRUE(onOwnerThread.load());
}
