// Date-only values re-anchored when the store's time zone changes.

#include "PersistenceTestSupport.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using testing::idFor;

class DayRebaseTest : public ::testing::Test {
protected:
    static Instant utcAt(int day, int hour) {
        return CivilCalendar(QStringLiteral("UTC")).instant(CivilDate{2025, 3, day}, hour);
    }
    TaskItem task(int n, std::optional<Due> due, std::optional<Instant> start = std::nullopt) {
        TaskItem t(idFor(n), QStringLiteral("t"), QString(), Priority::p4, idFor(99), std::nullopt, {}, std::move(due),
                   Instant{0}, n, 0);
        t.setStartDate(start);
        return t;
    }

    // Fixed offsets, so the expectations do not depend on daylight-saving rules.
    CivilCalendar plusOne{QStringLiteral("Etc/GMT-1")};
    CivilCalendar minusFive{QStringLiteral("Etc/GMT+5")};
};

TEST_F(DayRebaseTest, UntimedDuesAndBlocksMoveToTheSameDayTimedDuesStay) {
    Snapshot s;
    const Instant tenthAtPlusOne = utcAt(9, 23);  // 10 March 00:00 at +01:00
    s.tasks = {task(1, Due(tenthAtPlusOne, false, QStringLiteral("mon"), false)),
               task(2, Due(utcAt(12, 8), true, QStringLiteral("at 9"), false)),
               task(3, std::nullopt)};
    s.dayBlocks = {DayBlock(idFor(50), tenthAtPlusOne, DaySpan{0, 30}, DayBlock::Kind::ghost(QStringLiteral("g")))};
    const Snapshot out = s.rebasingDays(plusOne, minusFive, false);
    EXPECT_EQ(out.tasks[0].due()->date, utcAt(10, 5));
    EXPECT_EQ(out.tasks[0].due()->string, QStringLiteral("mon"));
    EXPECT_EQ(out.tasks[1].due()->date, utcAt(12, 8));
    EXPECT_TRUE(out.tasks[1].sharesFieldsWith(s.tasks[1]));
    EXPECT_TRUE(out.tasks[2].sharesFieldsWith(s.tasks[2]));
    EXPECT_EQ(out.dayBlocks[0].day, utcAt(10, 5));
}

TEST_F(DayRebaseTest, KeepingTheTimeOfDayKeepsTheDistanceFromMidnight) {
    Snapshot s;
    s.tasks = {task(1, std::nullopt, utcAt(10, 5)),                        // 06:00 on 10 March at +01:00
               task(2, Due(utcAt(10, 5), false, QString(), true))};        // a recurring one, the same
    const Snapshot out = s.rebasingDays(plusOne, minusFive, true);
    EXPECT_EQ(out.tasks[0].startDate(), utcAt(10, 11));  // 06:00 on 10 March at -05:00
    EXPECT_EQ(out.tasks[1].due()->date, utcAt(10, 11));
}

TEST_F(DayRebaseTest, EqualZonesKeepTheSnapshotWhenKeepingTimeOfDay) {
    const Snapshot s = testing::sampleSnapshot(30);
    const Snapshot out = s.rebasingDays(testing::berlin(), testing::berlin(), true);
    EXPECT_TRUE(out.tasks.isSharedWith(s.tasks));
    EXPECT_TRUE(out.dayBlocks.isSharedWith(s.dayBlocks));
}

TEST_F(DayRebaseTest, EqualZonesMoveValuesToMidnightWhenNotKeepingTimeOfDay) {
    Snapshot s;
    s.tasks = {task(1, std::nullopt, utcAt(10, 5))};
    const Snapshot out = s.rebasingDays(plusOne, plusOne, false);
    EXPECT_EQ(out.tasks[0].startDate(), utcAt(9, 23));
}

TEST_F(DayRebaseTest, TasksOnOneDayGetOneInstant) {
    Snapshot s;
    s.tasks = {task(1, Due(utcAt(9, 23), false, QString(), false)), task(2, Due(utcAt(9, 23), false, QString(), false))};
    const Snapshot out = s.rebasingDays(plusOne, minusFive, false);
    EXPECT_EQ(out.tasks[0].due()->date, out.tasks[1].due()->date);
    EXPECT_EQ(Snapshot().rebasingDays(plusOne, minusFive, false), Snapshot());
}

TEST_F(DayRebaseTest, ZoneChangeAloneWritesOnlyTheValuesTheStoreMoved) {
    testing::StoreFolder folder;
    auto db = testing::openStore(folder.storePath());
    const Snapshot written = testing::sampleSnapshot(40);
    db->importSnapshot(written, testing::berlin());
    const CivilCalendar newYork(QStringLiteral("America/New_York"));
    // Day numbers with offsets read in another zone are the written values
    // re-expressed there, keeping their time of day.
    const Snapshot base = written.rebasingDays(testing::berlin(), newYork, true);
    EXPECT_EQ(db->load(newYork), base);
    // The store moves every day value to midnight in the new zone; only values
    // that were not at midnight (the sample's 06:00 dues) reach a row.
    const Snapshot moved = written.rebasingDays(testing::berlin(), newYork, false);
    const std::vector<Change> changes = db->changes(base, moved, newYork);
    const CivilCalendar berlin = testing::berlin();
    auto offMidnight = [&](const std::optional<Instant>& t) { return t && berlin.startOfDay(*t) != *t; };
    const auto expected = std::count_if(written.tasks.begin(), written.tasks.end(), [&](const TaskItem& t) {
        return offMidnight(t.due() && !t.due()->hasTime ? std::optional(t.due()->date) : std::nullopt) ||
               offMidnight(t.startDate());
    });
    EXPECT_GE(expected, 10);
    EXPECT_EQ(static_cast<long>(changes.size()), expected);
    const std::vector<int> offsets{tables::task.columnIndex("due_offset"), tables::task.columnIndex("start_offset")};
    for (const Change& change : changes) {
        EXPECT_EQ(change.table, &tables::task);
        for (int column : change.columns) EXPECT_NE(std::find(offsets.begin(), offsets.end(), column), offsets.end());
    }
}

}  // namespace
}  // namespace qiro
