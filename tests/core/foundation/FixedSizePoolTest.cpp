#include "QiroCore/Foundation/FixedSizePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace qiro;

TEST(FixedSizePool, BlocksAreDistinctAlignedAndReusedAfterFree) {
    FixedSizePool pool(312, 8);
    EXPECT_EQ(pool.blockSize(), 312u);
    std::vector<void*> blocks;
    // Past the first slab and into the next ones.
    for (int i = 0; i < 20'000; ++i) {
        void* b = pool.allocate();
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u);
        std::memset(b, 0xAB, pool.blockSize());  // the whole block is ours
        blocks.push_back(b);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    const std::size_t reserved = pool.reservedBytes();
    EXPECT_GE(reserved, blocks.size() * pool.blockSize());
    for (void* b : blocks) pool.deallocate(b);
    pool.deallocate(nullptr);
    for (int i = 0; i < 20'000; ++i) pool.allocate();
    EXPECT_EQ(pool.reservedBytes(), reserved) << "freed blocks are used again before new slabs";
}

TEST(FixedSizePool, SmallBlocksHoldAPointerAndSizesOutOfRangeAreRefused) {
    FixedSizePool tiny(1, 1);
    EXPECT_EQ(tiny.blockSize(), sizeof(void*));
    EXPECT_THROW(FixedSizePool(1 << 20, 8), std::invalid_argument);
    EXPECT_THROW(FixedSizePool(64, 24), std::invalid_argument);
}

TEST(FixedSizePool, ThreadsAllocateAndFreeAtOnce) {
    FixedSizePool pool(96, 16);
    std::vector<std::thread> threads;
    std::vector<std::vector<void*>> kept(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2'000; ++round) {
                void* b = pool.allocate();
                std::memset(b, t, pool.blockSize());
                if (round % 2)
                    pool.deallocate(b);
                else
                    kept[static_cast<std::size_t>(t)].push_back(b);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<void*> all;
    for (int t = 0; t < 4; ++t) {
        for (void* b : kept[static_cast<std::size_t>(t)]) {
            EXPECT_EQ(*static_cast<unsigned char*>(b), t) << "no block went to two threads";
            all.insert(b);
        }
    }
    EXPECT_EQ(all.size(), 4u * 1'000u);
}

TEST(FixedSizePool, ReserveCountsFreedBlocksAndTheSlabsRestAndMapsOnlyTheShortfall) {
    FixedSizePool pool(200, 8);
    void* first = pool.allocate();  // the small first slab
    const std::size_t small = pool.reservedBytes();
    const std::size_t inFirst = small / 200 - 1;
    pool.reserve(inFirst);
    EXPECT_EQ(pool.reservedBytes(), small) << "the first slab's rest is enough";

    // 30,000 blocks: the first slab's rest, then one slab of the shortfall
    // (rounded to whole pages, or to a whole huge page when over half of one).
    pool.reserve(30'000);
    const std::size_t reserved = pool.reservedBytes();
    const std::size_t shortfall = (30'000 - inFirst) * 200;
    EXPECT_GE(reserved - small, shortfall);
    EXPECT_LT(reserved - small, shortfall + 2 * 1024 * 1024);
    pool.reserve(20'000);
    EXPECT_EQ(pool.reservedBytes(), reserved) << "a smaller reserve maps nothing";

    std::vector<void*> blocks{first};
    for (int i = 0; i < 30'000; ++i) {
        void* b = pool.allocate();
        std::memset(b, 0x5A, pool.blockSize());
        blocks.push_back(b);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    EXPECT_EQ(pool.reservedBytes(), reserved) << "the reserved blocks were enough";

    for (void* b : blocks) pool.deallocate(b);
    pool.reserve(30'001);
    EXPECT_EQ(pool.reservedBytes(), reserved) << "freed blocks count as room";
    pool.reserve(40'000);
    EXPECT_GT(pool.reservedBytes(), reserved);
    for (int i = 0; i < 40'000; ++i) pool.allocate();
}
