// A task's planned duration: read from its block on the due day (else its
// earliest block), set by resizing that block or placing a new one at the
// free time nearest to the due's time (09:00 without one), cleared by removing
// every block.

#include "DatesSupport.h"

namespace qiro {
namespace {

using namespace datestest;

// The clock: Tue 2026-03-10 08:00 in Berlin.
class DurationTest : public DatesFixture {};

TEST_F(DurationTest, MinutesAreRaisedToTheGrid) {
    struct Case {
        const char* name;
        std::int64_t minutes;
        std::optional<std::int64_t> length;  // none: refused
    };
    const Case cases[] = {
        {"fifty", 50, 60}, {"five", 5, 15},         {"zero", 0, 15},    {"negative", -20, 15},
        {"fifteen", 15, 15}, {"six_hundred", 600, 600}, {"six_hundred_one", 601, {}}, {"huge", INT64_MAX, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.tasks.clear();
        const TaskItem t = addTask(QStringLiteral("T"));
        open();
        const Mark before = mark();
        EXPECT_EQ(store->setDuration(t.id(), c.minutes), c.length.has_value());
        EXPECT_EQ(store->duration(t.id()), c.length);
        if (!c.length)
            expectUnchanged(before);
        store.reset();
    }
}

TEST_F(DurationTest, ANewBlockGoesToNineOrTheNearestFreeTime) {
    const TaskItem free = addTask(QStringLiteral("Free"));
    const TaskItem busy = addTask(QStringLiteral("Busy"));
    addGhost(QStringLiteral("Standup"), day(2026, 3, 11), 540, 570);
    const TaskItem tomorrow = addTask(QStringLiteral("Tomorrow"), allDay(day(2026, 3, 11)));
    open();
    ASSERT_TRUE(store->setDuration(free.id(), 60));
    EXPECT_EQ(blocksOf(free.id()).first().day, day(2026, 3, 10));
    EXPECT_EQ(blocksOf(free.id()).first().span, (DaySpan{540, 600}));
    // 09:00-10:00 is now taken today: 08:00 and 10:00 are equally near; the earlier wins.
    ASSERT_TRUE(store->setDuration(busy.id(), 60));
    EXPECT_EQ(blocksOf(busy.id()).first().span, (DaySpan{480, 540}));
    // An all-day due puts the block on the due's day; around the 09:00 standup,
    // 08:30 and 09:30 are equally near.
    ASSERT_TRUE(store->setDuration(tomorrow.id(), 30));
    EXPECT_EQ(blocksOf(tomorrow.id()).first().day, day(2026, 3, 11));
    EXPECT_EQ(blocksOf(tomorrow.id()).first().span, (DaySpan{510, 540}));
}

TEST_F(DurationTest, ATimedDueGivesThePreferredStart) {
    const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 14, 20)));
    open();
    ASSERT_TRUE(store->setDuration(t.id(), 30));
    EXPECT_EQ(blocksOf(t.id()).first().span, (DaySpan{855, 885})) << "14:20 snaps to 14:15";
}

TEST_F(DurationTest, TheBlockOnTheDueDayIsTheOneThatCounts) {
    struct Case {
        const char* name;
        int dueDay;  // March 2026
        std::int64_t duration;
        bool resizesWednesday;
    };
    const Case cases[] = {
        {"due_wednesday", 11, 30, true},
        {"due_friday_falls_back_to_the_earliest", 13, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.tasks.clear();
        doc.dayBlocks.clear();
        const TaskItem t = addTask(QStringLiteral("T"), allDay(day(2026, 3, c.dueDay)));
        const DayBlock wed = addBlock(t, day(2026, 3, 11), 600, 630);
        const DayBlock mon = addBlock(t, day(2026, 3, 9), 540, 600);
        open();
        EXPECT_EQ(store->duration(t.id()), c.duration);
        ASSERT_TRUE(store->setDuration(t.id(), 45));
        const DayBlock& resized = c.resizesWednesday ? wed : mon;
        const DayBlock& kept = c.resizesWednesday ? mon : wed;
        EXPECT_EQ(block(resized.id).span, (DaySpan{resized.span.start, resized.span.start + 45}));
        EXPECT_EQ(block(resized.id).day, resized.day);
        EXPECT_EQ(block(kept.id), kept);
        store.reset();
    }
}

TEST_F(DurationTest, ClearingRemovesEveryBlock) {
    const TaskItem t = addTask(QStringLiteral("T"));
    for (int d : {9, 10, 11})
        addBlock(t, day(2026, 3, d), 540, 600);
    const TaskItem bare = addTask(QStringLiteral("Bare"));
    open();
    const Mark before = mark();
    EXPECT_TRUE(store->setDuration(t.id(), std::nullopt));
    EXPECT_TRUE(blocksOf(t.id()).isEmpty());
    EXPECT_EQ(store->revision(), before.revision + 3) << "one change per block";
    const Mark cleared = mark();
    EXPECT_TRUE(store->setDuration(bare.id(), std::nullopt));
    expectUnchanged(cleared);
    EXPECT_FALSE(store->setDuration(QUuid::createUuid(), 30));
    EXPECT_EQ(store->duration(QUuid::createUuid()), std::nullopt);
}

TEST_F(DurationTest, AFullDayRefuses) {
    const TaskItem t = addTask(QStringLiteral("T"));
    addGhost(QStringLiteral("Conference"), day(2026, 3, 10), 480, 1050);
    open();
    const Mark before = mark();
    EXPECT_FALSE(store->setDuration(t.id(), 60));
    expectUnchanged(before);
    EXPECT_TRUE(store->setDuration(t.id(), 30));
    EXPECT_EQ(blocksOf(t.id()).first().span, (DaySpan{1050, 1080})) << "the last quarter hours at 17:30";
}

}  // namespace
}  // namespace qiro
