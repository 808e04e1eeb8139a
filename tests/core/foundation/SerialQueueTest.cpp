#include "QiroCore/Foundation/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace qiro;

TEST(SerialQueue, RunsJobsOneAtATimeInOrder) {
    SerialQueue queue("qiro.test");
    std::vector<int> seen;  // touched only on the worker, read after sync
    std::atomic<int> running{0};
    std::atomic<int> overlap{0};
    for (int i = 0; i < 200; ++i) {
        queue.async([&, i] {
            if (running.fetch_add(1) != 0) overlap.fetch_add(1);
            if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            seen.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue.sync();
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(overlap.load(), 0);
}

TEST(SerialQueue, SyncWaitsForEarlierJobsAndRunsOnTheWorker) {
    SerialQueue queue("qiro.test");
    std::atomic<bool> slowDone{false};
    queue.async([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        slowDone = true;
    });
    bool onWorker = false;
    queue.sync([&] { onWorker = queue.isCurrent(); });
    EXPECT_TRUE(slowDone.load());
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_EQ(queue.label(), "qiro.test");
}

TEST(SerialQueue, SyncFromTheWorkerRunsInlineInsteadOfDeadlocking) {
    SerialQueue queue("qiro.test");
    int order = 0;
    int inner = -1;
    queue.sync([&] {
        queue.sync([&] { inner = order++; });
        ++order;
    });
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(order, 2);
}

TEST(SerialQueue, AFailingJobDoesNotStopTheQueue) {
    SerialQueue queue("qiro.test");
    queue.async([] { throw std::runtime_error("disk full"); });
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("sync failure"); }), std::runtime_error);
    bool ran = false;
    queue.sync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(SerialQueue, DestructionDrainsQueuedJobs) {
    std::atomic<int> count{0};
    {
        SerialQueue queue("qiro.test");
        for (int i = 0; i < 50; ++i) queue.async([&] { count.fetch_add(1); });
    }
    EXPECT_EQ(count.load(), 50);
}

TEST(SerialQueue, SyncOnCallerRunsOnTheCallerAfterEarlierJobsAndBeforeLaterOnes) {
    SerialQueue queue("qiro.test");
    std::promise<void> letEarlierFinish;
    std::shared_future<void> earlierMayFinish = letEarlierFinish.get_future().share();
    std::vector<std::string> order;  // written by one side at a time: the queue keeps them apart
    queue.async([&] {
        earlierMayFinish.wait();
        order.push_back("earlier");
    });
    std::thread releaser([&] { letEarlierFinish.set_value(); });
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    bool onQueue = false;
    queue.syncOnCaller([&] {
        ranOn = std::this_thread::get_id();
        onQueue = queue.isCurrent();
        // Queued while the job runs: must wait for it.
        queue.async([&] { order.push_back("later"); });
        order.push_back("job");
    });
    releaser.join();
    queue.sync();
    EXPECT_EQ(ranOn, caller);
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(queue.isCurrent()) << "the caller gives the queue back";
    EXPECT_EQ(order, (std::vector<std::string>{"earlier", "job", "later"}));
}

TEST(SerialQueue, SyncOnCallerPassesFailuresAndNestsInline) {
    SerialQueue queue("qiro.test");
    EXPECT_THROW(queue.syncOnCaller([] { throw std::runtime_error("disk full"); }), std::runtime_error);
    int order = 0;
    int inner = -1;
    int innerOnCaller = -1;
    queue.syncOnCaller([&] {
        queue.sync([&] { inner = order++; });
        queue.syncOnCaller([&] { innerOnCaller = order++; });
        ++order;
    });
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(innerOnCaller, 1);
    EXPECT_EQ(order, 3);
    bool ran = false;
    queue.sync([&] { ran = true; });
    EXPECT_TRUE(ran) << "the worker goes on after a failed job";
}
