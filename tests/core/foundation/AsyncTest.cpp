// Cancel tokens, the injectable scheduler, wake-ups and starting coroutines on
// another thread.

#include "support/EventLoopWait.h"

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/ThreadScheduler.h"
#include "QiroCore/Foundation/ThreadTask.h"
#include "QiroCore/Foundation/Wakeup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace qiro {
namespace {

using test::waitUntil;

TEST(CancelToken, SubscribersHearOnceOnTheirOwnThreadAndNotAfterReset) {
    QObject context;
    CancelToken token;
    int heard = 0;
    int late = 0;
    auto kept = token.onCancel(&context, [&] { ++heard; });
    auto dropped = token.onCancel(&context, [&] { ++late; });
    dropped.reset();
    EXPECT_FALSE(token.isCancelled());
    token.cancel();
    token.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(heard, 0);  // queued, never inside cancel()
    ASSERT_TRUE(waitUntil([&] { return heard == 1; }));
    // Subscribing to a cancelled token is told at once (queued); copies share the state.
    const CancelToken copy = token;
    int after = 0;
    auto again = copy.onCancel(&context, [&] { ++after; });
    ASSERT_TRUE(waitUntil([&] { return after == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(late, 0);
}

TEST(ManualThreadScheduler, RunsDueCallsInOrderOnlyWhenAdvanced) {
    ManualThreadScheduler scheduler(100);
    QObject context;
    QStringList order;
    auto b = scheduler.after(20, &context, [&] { order << "b"; });
    auto a = scheduler.after(10, &context, [&] { order << "a"; });
    auto c = scheduler.after(10, &context, [&] { order << "c"; });
    auto cancelled = scheduler.after(5, &context, [&] { order << "x"; });
    cancelled.cancel();
    EXPECT_EQ(scheduler.pending(), 3);
    EXPECT_EQ(scheduler.nextDue(), 110);
    scheduler.advance(9.5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(order.isEmpty());
    scheduler.advance(0.5);
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"a", "c"}));
    EXPECT_EQ(scheduler.pending(), 1);
    b.cancel();
    scheduler.advance(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (QStringList{"a", "c"}));
    EXPECT_EQ(scheduler.scheduled(), 4);
}

TEST(Sleep, EndsWhenTimeHasPassedOrTheTokenIsCancelled) {
    auto scheduler = std::make_shared<ManualThreadScheduler>();
    std::optional<bool> first;
    auto sleeper = [&](CancelToken token) -> QCoro::Task<void> { first = co_await sleep(scheduler, 30, token); };
    auto task = sleeper({});
    ASSERT_TRUE(waitUntil([&] { return scheduler->pending() == 1; }));
    scheduler->advance(29);
    QCoreApplication::processEvents();
    EXPECT_FALSE(first.has_value());
    scheduler->advance(1);
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }));
    EXPECT_TRUE(*first);

    first.reset();
    CancelToken token;
    auto cancelled = sleeper(token);
    token.cancel();
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }));
    EXPECT_FALSE(*first);
    EXPECT_EQ(scheduler->pending(), 0);
}

TEST(SystemThreadScheduler, FiresOnTheContextsThread) {
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    std::atomic<QThread*> ranOn = nullptr;
    auto call = ThreadScheduler::system()->after(0.001, &context, [&] { ranOn = QThread::currentThread(); });
    ASSERT_TRUE(waitUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), &worker);
    QMetaObject::invokeMethod(&context, [&] { context.moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

TEST(Wakeup, ManyNotificationsResumeTheWaiterOnce) {
    Wakeup wakeup;
    int resumed = 0;
    int news = 0;
    auto waiter = [&]() -> QCoro::Task<void> {
        for (;;) {
            co_await wakeup.wait();
            ++resumed;
            if (news >= 3) co_return;
        }
    };
    auto task = waiter();
    news = 3;
    wakeup.notify();
    wakeup.notify();
    wakeup.notify();
    EXPECT_EQ(resumed, 0);  // never inside notify()
    ASSERT_TRUE(waitUntil([&] { return resumed == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(resumed, 1);
}

TEST(StartOn, RunsOnTheObjectsThreadAndHandsBackResultsAndErrors) {
    QThread worker;
    worker.start();
    auto* context = new QObject;
    context->moveToThread(&worker);
    QFuture<QThread*> where = startOn<QThread*>(context, []() -> QCoro::Task<QThread*> { co_return QThread::currentThread(); });
    QFuture<int> failing = startOn<int>(context, []() -> QCoro::Task<int> {
        throw std::runtime_error("broken");
        co_return 0;
    });
    ASSERT_TRUE(waitUntil([&] { return where.isFinished() && failing.isFinished(); }));
    EXPECT_EQ(where.result(), &worker);
    EXPECT_THROW(failing.waitForFinished(), std::runtime_error);

    // Work whose object is gone before it starts leaves a cancelled future, not a hanging one.
    QObject blocker;
    blocker.moveToThread(&worker);
    QSemaphore posted;
    QMetaObject::invokeMethod(&blocker, [&] {
        posted.acquire();
        delete context;  // the queued work for it goes with it
    });
    QFuture<int> orphan = startOn<int>(context, []() -> QCoro::Task<int> { co_return 1; });
    posted.release();
    ASSERT_TRUE(waitUntil([&] { return orphan.isFinished(); }));
    EXPECT_TRUE(orphan.isCanceled());
    QMetaObject::invokeMethod(&blocker, [&] { blocker.moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

}  // namespace
}  // namespace qiro
