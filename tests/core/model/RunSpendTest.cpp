// The money rules of a task's runs: what fits under the limit (with damaged
// and overflowing stored counters), how a settlement or a release closes a
// reservation, and the two regressions the rules exist for.

#include "QiroCore/Model/RunSpend.h"

#include <gtest/gtest.h>

#include <limits>

namespace qiro {
namespace {

using Micros = std::optional<std::int64_t>;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

DirectRun runWith(Micros spent, Micros held, Micros limit) {
    DirectRun run(QUuid::createUuid(), QUuid::createUuid(), DirectRun::Mode::openRouter, std::nullopt);
    run.spentMicros = spent;
    run.heldMicros = held;
    run.limitMicros = limit;
    return run;
}

TEST(RunSpend, WhatFitsUnderTheLimit) {
    struct Case {
        const char* name;
        Micros spent, held, limit;
        std::int64_t amount;
        bool fits;
    };
    const Case cases[] = {
        {"default limit, all of it", {}, {}, {}, 500'000, true},
        {"default limit, one more", {}, {}, {}, 500'001, false},
        {"spent and held leave exactly room", 600'000, 300'000, 1'000'000, 100'000, true},
        {"spent and held leave one too few", 600'000, 300'000, 1'000'000, 100'001, false},
        {"negative spent counts as 0", -400'000, {}, {}, 500'000, true},
        {"negative held counts as 0", {}, -400'000, {}, 500'000, true},
        {"a negative amount", {}, {}, {}, -1, false},
        {"zero limit", {}, {}, 0, 0, true},
        {"zero limit, anything", {}, {}, 0, 1, false},
        {"a negative limit", {}, {}, -5, 0, false},
        {"damaged: spent near the top wraps without checks", kMax - 10, 100, kMax, 0, false},
        {"damaged: both counters at the top", kMax, kMax, kMax, 1, false},
        {"damaged: held plus amount overflows", 0, kMax, kMax, kMax, false},
        {"amount over the limit though nothing is used", {}, {}, 1'000, 1'001, false},
    };
    for (const Case& c : cases) {
        DirectRun run = runWith(c.spent, c.held, c.limit);
        const DirectRun before = run;
        EXPECT_EQ(RunSpend::fits(run, c.amount), c.fits) << c.name;
        EXPECT_EQ(RunSpend::reserve(run, c.amount), c.fits) << c.name;
        if (c.fits) {
            EXPECT_EQ(run.heldMicros, before.heldOrZero() + c.amount) << c.name;
            EXPECT_TRUE(run.spentMicros.has_value()) << c.name << ": spent becomes present";
        } else {
            EXPECT_EQ(run, before) << c.name << ": a refusal changes nothing";
        }
    }
}

TEST(RunSpend, SettlingAndReleasingCloseAReservation) {
    struct Case {
        const char* name;
        Micros spent, held;
        Micros cost;
        std::int64_t reserved;
        bool release;
        Micros spentAfter, heldAfter;
    };
    const Case cases[] = {
        {"a known cost", 0, 5'000, 1'200, 5'000, false, 1'200, 0},
        {"no cost keeps the hold", 0, 5'000, {}, 5'000, false, 0, 5'000},
        {"a negative cost is no cost", 0, 5'000, -7, 5'000, false, 0, 5'000},
        {"a reservation larger than the hold", 0, 3'000, 100, 5'000, false, 100, 0},
        {"no hold recorded: the reservation is the hold", {}, {}, 100, 5'000, false, 100, 0},
        {"a cost larger than its hold is charged in full", 0, 5'000, 9'000, 5'000, false, 9'000, 0},
        {"a charge that would overflow keeps the largest", kMax - 5, 10, 100, 10, false, kMax, 0},
        {"negative stored spent starts from 0", -50, 10, 20, 10, false, 20, 0},
        {"a release gives the hold back", 40, 15'000, {}, 10'000, true, 40, 5'000},
        {"a release never goes below 0", 40, 5'000, {}, 10'000, true, 40, 0},
        {"a release of nothing changes nothing", 40, 5'000, {}, 0, true, 40, 5'000},
    };
    for (const Case& c : cases) {
        DirectRun run = runWith(c.spent, c.held, {});
        if (c.release)
            RunSpend::release(run, c.reserved);
        else
            RunSpend::settle(run, c.cost, c.reserved);
        EXPECT_EQ(run.spentMicros, c.spentAfter) << c.name;
        EXPECT_EQ(run.heldMicros, c.heldAfter) << c.name;
    }
    // Charged past the limit, nothing more fits.
    DirectRun over = runWith(0, 70'000, {});
    RunSpend::settle(over, 600'000, 70'000);
    EXPECT_FALSE(RunSpend::fits(over, 0 + 1));
}

TEST(RunSpend, EightFailedRequestsLeaveRoomForTheNinth) {
    // Each request holds 70,000 and gets no reply (a time-out, a refused
    // connection): its hold goes back, so the limit is never used up by
    // requests that spent nothing.
    DirectRun run = runWith({}, {}, {});
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(RunSpend::reserve(run, 70'000)) << "request " << i + 1;
        RunSpend::release(run, 70'000);
    }
    EXPECT_EQ(run.heldOrZero(), 0);
    EXPECT_TRUE(RunSpend::reserve(run, 70'000)) << "the ninth still fits";
    RunSpend::settle(run, 800, 70'000);
    EXPECT_EQ(run.spentOrZero(), 800);
    EXPECT_EQ(run.heldOrZero(), 0);
}

}  // namespace
}  // namespace qiro
