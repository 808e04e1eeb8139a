#include "QiroCore/Foundation/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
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
