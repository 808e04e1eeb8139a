// Placing, reading and removing day blocks: the 08:00-18:00 grid, what counts
// as taken, blocks of completed tasks giving way, one block per task and day,
// widening a task's dates to a block's day, batches placed all or nothing.

#include "DatesSupport.h"

namespace qiro {
namespace {

using namespace datestest;

QList<std::int64_t> starts(const QList<DayBlock>& blocks) {
    QList<std::int64_t> out;
    for (const DayBlock& b : blocks)
        out.append(b.span.start);
    return out;
}

// MARK: The grid

struct GridCase {
    const char* name;
    std::int64_t start;
    std::int64_t end;
    bool placed;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

const GridCase kGridCases[] = {
    {"first_quarter_08_00", 480, 495, true},
    {"last_quarter_17_45", 1065, 1080, true},
    {"whole_window", 480, 1080, true},
    {"starts_07_45", 465, 495, false},
    {"ends_18_15", 1065, 1095, false},
    {"starts_at_18_00", 1080, 1095, false},
    {"starts_08_05_off_grid", 485, 500, false},
    {"ten_minutes", 480, 490, false},
    {"empty", 600, 600, false},
    {"backwards", 660, 600, false},
};

class GridTest : public DatesFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, PlacesOnlyOnTheGrid) {
    const GridCase& c = GetParam();
    const TaskItem t = addTask(QStringLiteral("Write"));
    open();
    const Mark before = mark();
    const DayBlock b(QUuid::createUuid(), day(2026, 3, 10), DaySpan{c.start, c.end}, DayBlock::Kind::task(t.id()));
    EXPECT_EQ(store->placeBlock(b), c.placed);
    if (c.placed) {
        EXPECT_EQ(block(b.id), b);
        EXPECT_EQ(store->revision(), before.revision + 2) << "a removal and an insertion";
        EXPECT_EQ(steps, before.steps + 1);
    } else {
        expectUnchanged(before);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, GridTest, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

// MARK: What is taken

class PlaceBlockTest : public DatesFixture {
protected:
    TaskItem writing;
    TaskItem other;
    TaskItem finished;
    DayBlock otherBlock;     // 10:00-11:00, open task
    DayBlock ghost;          // 12:00-12:30, placeholder
    DayBlock finishedBlock;  // 14:00-15:00, completed task

    void SetUp() override {
        writing = addTask(QStringLiteral("Write"));
        other = addTask(QStringLiteral("Call"));
        finished = addTask(QStringLiteral("Done already"));
        doc.tasks.last().setCompletedAt(day(2026, 3, 9, 12));
        otherBlock = addBlock(other, day(2026, 3, 10), 600, 660);
        ghost = addGhost(QStringLiteral("Lunch"), day(2026, 3, 10), 720, 750);
        finishedBlock = addBlock(finished, day(2026, 3, 10), 840, 900);
        open();
    }
    DayBlock writingAt(std::int64_t start, std::int64_t end, Instant when = Instant{}) const {
        return DayBlock(QUuid::createUuid(), when == Instant{} ? day(2026, 3, 10) : when, DaySpan{start, end},
                        DayBlock::Kind::task(writing.id()));
    }
};

TEST_F(PlaceBlockTest, TouchingIsNoOverlap) {
    EXPECT_TRUE(store->placeBlock(writingAt(540, 600)));  // ends where 10:00-11:00 starts
    // Between the 10:00-11:00 block and the 12:00 lunch, touching both.
    EXPECT_TRUE(store->placeBlock(DayBlock(QUuid::createUuid(), day(2026, 3, 10), DaySpan{660, 720},
                                           DayBlock::Kind::ghost(QStringLiteral("Walk")))));
    EXPECT_EQ(store->dayBlocks(day(2026, 3, 10)).size(), 5);
}

struct RefusalCase {
    const char* name;
    std::int64_t start;
    std::int64_t end;
    QList<DaySpan> busy;
};

TEST_F(PlaceBlockTest, OverlapsRefuseAndChangeNothing) {
    const RefusalCase cases[] = {
        {"over_open_task_block", 630, 690, {}},
        {"over_placeholder", 735, 765, {}},
        {"over_busy_span", 480, 540, {DaySpan{510, 570}}},
        {"over_busy_span_written_across_midnight", 480, 540, {DaySpan{1380, 495}}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mark before = mark();
        EXPECT_FALSE(store->placeBlock(writingAt(c.start, c.end), c.busy));
        expectUnchanged(before);
    }
}

TEST_F(PlaceBlockTest, CompletedTasksBlockGivesWay) {
    const DayBlock b = writingAt(870, 930);
    EXPECT_TRUE(store->placeBlock(b));
    EXPECT_FALSE(hasBlock(finishedBlock.id));
    EXPECT_TRUE(hasBlock(otherBlock.id));
    EXPECT_EQ(store->snapshot().dayBlocks.last(), b) << "the placed block goes to the end";
}

TEST_F(PlaceBlockTest, CompletedBlockIsShownButNotOccupied) {
    EXPECT_EQ(starts(store->dayBlocks(day(2026, 3, 10, 17))), (QList<std::int64_t>{600, 720, 840}));
    EXPECT_EQ(store->occupiedSpans(day(2026, 3, 10)), (QList<DaySpan>{{600, 660}, {720, 750}}));
    EXPECT_EQ(store->occupiedSpans(day(2026, 3, 10), otherBlock.id), (QList<DaySpan>{{720, 750}}));
}

TEST_F(PlaceBlockTest, SecondBlockOfATaskOnADayReplacesTheFirst) {
    const DayBlock first = writingAt(480, 540);
    const DayBlock elsewhere = writingAt(480, 540, day(2026, 3, 11));
    ASSERT_TRUE(store->placeBlock(first));
    ASSERT_TRUE(store->placeBlock(elsewhere));
    const DayBlock second = writingAt(510, 570);  // overlaps its own task's block
    EXPECT_TRUE(store->placeBlock(second));
    EXPECT_EQ(blocksOf(writing.id()), (QList<DayBlock>{elsewhere, second}));
}

TEST_F(PlaceBlockTest, SameIdMovesTheBlock) {
    DayBlock b = writingAt(480, 540);
    ASSERT_TRUE(store->placeBlock(b));
    b.span = DaySpan{510, 570};  // overlaps where it stood
    EXPECT_TRUE(store->placeBlock(b));
    b.day = day(2026, 3, 12);
    EXPECT_TRUE(store->placeBlock(b));
    EXPECT_EQ(blocksOf(writing.id()), QList<DayBlock>{b});
    EXPECT_EQ(store->dayBlocks(day(2026, 3, 10)).size(), 3) << "only the other tasks' blocks are left there";
}

TEST_F(PlaceBlockTest, DayIsKeptAtTheStartOfTheDay) {
    const DayBlock b = writingAt(480, 540, day(2026, 3, 11, 16, 20));
    ASSERT_TRUE(store->placeBlock(b));
    EXPECT_EQ(block(b.id).day, day(2026, 3, 11));
}

TEST_F(PlaceBlockTest, PlaceholdersNeedText) {
    const Mark before = mark();
    const DayBlock blank(QUuid::createUuid(), day(2026, 3, 10), DaySpan{480, 495},
                         DayBlock::Kind::ghost(QStringLiteral(" \n\t ")));
    EXPECT_FALSE(store->placeBlock(blank));
    expectUnchanged(before);
    const DayBlock spaced(QUuid::createUuid(), day(2026, 3, 10), DaySpan{480, 495},
                          DayBlock::Kind::ghost(QStringLiteral("  Gym  ")));
    EXPECT_TRUE(store->placeBlock(spaced));
    EXPECT_EQ(block(spaced.id).ghostText(), QStringLiteral("  Gym  "));
}

TEST_F(PlaceBlockTest, MissingTaskIsRefused) {
    const Mark before = mark();
    EXPECT_FALSE(store->placeBlock(
        DayBlock(QUuid::createUuid(), day(2026, 3, 10), DaySpan{480, 495}, DayBlock::Kind::task(QUuid::createUuid()))));
    expectUnchanged(before);
}

TEST_F(DatesFixture, DayBlocksAreByStartThenStoredOrder) {
    const TaskItem done = addTask(QStringLiteral("Done"));
    doc.tasks.last().setCompletedAt(day(2026, 3, 9));
    const TaskItem open_ = addTask(QStringLiteral("Open"));
    const DayBlock first = addBlock(done, day(2026, 3, 12), 900, 960);
    const DayBlock second = addGhost(QStringLiteral("Same start"), day(2026, 3, 12), 900, 915);
    const DayBlock early = addBlock(open_, day(2026, 3, 12), 480, 495);
    addGhost(QStringLiteral("Other day"), day(2026, 3, 13), 480, 495);
    open();
    EXPECT_EQ(store->dayBlocks(day(2026, 3, 12, 9)), (QList<DayBlock>{early, first, second}));
}

// MARK: Which blocks a day shows

TEST_F(DatesFixture, ArchivedProjectsHideTheirBlocksButTheInboxNever) {
    Project shelved(QUuid::createUuid(), QStringLiteral("Old"), ProjectColor::sage, 2, false, false);
    shelved.archived = true;
    doc.projects.append(shelved);
    doc.projects[0].archived = true;  // the Inbox, archived
    const TaskItem hidden = addTask(QStringLiteral("Old work"), std::nullopt, std::nullopt, shelved.id);
    const TaskItem inboxTask = addTask(QStringLiteral("Inbox work"), std::nullopt, std::nullopt, Project::inboxID());
    const TaskItem gone(QUuid::createUuid(), QStringLiteral("Deleted"), QString(), Priority::p4, home.id,
                        std::nullopt, {}, std::nullopt, day(2026, 1, 1), 1, 0);
    addBlock(hidden, day(2026, 3, 10), 480, 540);
    addBlock(inboxTask, day(2026, 3, 10), 600, 660);
    addBlock(gone, day(2026, 3, 10), 690, 720);
    open();
    EXPECT_EQ(starts(store->dayBlocks(day(2026, 3, 10))), QList<std::int64_t>{600});
    // Neither a hidden nor a deleted task's block is taken.
    EXPECT_TRUE(store->placeBlock(DayBlock(QUuid::createUuid(), day(2026, 3, 10), DaySpan{480, 540},
                                           DayBlock::Kind::ghost(QStringLiteral("over hidden")))));
    EXPECT_TRUE(store->placeBlock(DayBlock(QUuid::createUuid(), day(2026, 3, 10), DaySpan{690, 720},
                                           DayBlock::Kind::ghost(QStringLiteral("over deleted")))));
    EXPECT_FALSE(store->placeBlock(DayBlock(QUuid::createUuid(), day(2026, 3, 10), DaySpan{630, 690},
                                            DayBlock::Kind::ghost(QStringLiteral("over the archived Inbox")))));
}

struct ZoneDayCase {
    const char* name;
    const char* zone;
    int hour;       // a wall time on 2026-04-05 that must see the block
    int minute;
    int nextHour;   // and one on 2026-04-06 that must not
};

// Days in zones whose offsets are not whole hours or whose DST day is not 24 hours.
TEST_F(DatesFixture, ADayIsTheStoreZonesDay) {
    const ZoneDayCase cases[] = {
        {"kathmandu_plus_5_45", "Asia/Kathmandu", 23, 59, 0},
        {"lord_howe_day_of_25_hours_minus_30", "Australia/Lord_Howe", 23, 59, 0},
        {"new_york", "America/New_York", 23, 59, 0},
    };
    for (const ZoneDayCase& c : cases) {
        SCOPED_TRACE(c.name);
        zone = QString::fromLatin1(c.zone);
        doc.tasks.clear();
        doc.dayBlocks.clear();
        const TaskItem t = addTask(QStringLiteral("Plan"));
        const DayBlock b = addBlock(t, day(2026, 4, 5, 12), 480, 540);
        open();
        EXPECT_EQ(store->dayBlocks(day(2026, 4, 5, 0, 0)), QList<DayBlock>{b});
        EXPECT_EQ(store->dayBlocks(day(2026, 4, 5, c.hour, c.minute)), QList<DayBlock>{b});
        EXPECT_TRUE(store->dayBlocks(day(2026, 4, 6, c.nextHour)).isEmpty());
        EXPECT_TRUE(store->dayBlocks(day(2026, 4, 4, 23, 59)).isEmpty());
        store.reset();
    }
}

// MARK: Widening a task's dates to its block's day

struct WidenCase {
    const char* name;
    std::optional<int> startDay;  // March 2026
    std::optional<int> dueDay;
    bool dueTimed;
    bool recurring;
    int blockDay;
    std::optional<int> expectStart;
    std::optional<int> expectDue;
    const char* expectWords;  // null: words unchanged
};

void PrintTo(const WidenCase& c, std::ostream* os) {
    *os << c.name;
}

const WidenCase kWidenCases[] = {
    {"due_only_planned_a_day_later", {}, 12, true, false, 13, {}, 13, "Mar 13, 2026"},
    {"due_only_planned_a_day_earlier", {}, 12, true, false, 11, {}, 11, "Mar 11, 2026"},
    {"due_only_planned_on_its_day", {}, 12, true, false, 12, {}, 12, nullptr},
    {"span_planned_before_its_start", 10, 12, false, false, 8, 8, 12, "Mar 12, 2026"},
    {"span_planned_after_its_due", 10, 12, false, false, 15, 10, 15, "Mar 15, 2026"},
    {"span_planned_inside", 10, 12, false, false, 11, 10, 12, nullptr},
    {"recurring_planned_after", {}, 12, true, true, 14, {}, 14, nullptr},
    {"start_only_planned_after_keeps_no_due", 10, {}, false, false, 14, 10, {}, nullptr},
    {"start_only_planned_before", 10, {}, false, false, 9, 9, {}, nullptr},
};

class WidenTest : public DatesFixture, public ::testing::WithParamInterface<WidenCase> {};

TEST_P(WidenTest, DatesReachTheBlocksDay) {
    const WidenCase& c = GetParam();
    std::optional<Due> due;
    if (c.dueDay)
        due = Due(day(2026, 3, *c.dueDay, c.dueTimed ? 15 : 0, c.dueTimed ? 40 : 0), c.dueTimed,
                  QStringLiteral("typed words"), c.recurring);
    std::optional<Instant> start;
    if (c.startDay)
        start = day(2026, 3, *c.startDay);
    const TaskItem t = addTask(QStringLiteral("Plan"), due, start);
    open();
    ASSERT_TRUE(store->placeBlock(
        DayBlock(QUuid::createUuid(), day(2026, 3, c.blockDay), DaySpan{600, 660}, DayBlock::Kind::task(t.id()))));
    const TaskItem after = stored(t);
    EXPECT_EQ(after.startDate(), c.expectStart ? std::optional<Instant>(day(2026, 3, *c.expectStart)) : std::nullopt);
    ASSERT_EQ(after.due().has_value(), c.expectDue.has_value());
    if (!c.expectDue)
        return;
    const Instant expected = day(2026, 3, *c.expectDue, c.dueTimed ? 15 : 0, c.dueTimed ? 40 : 0);
    EXPECT_EQ(after.due()->date, expected) << show(after.due()->date, zone);
    EXPECT_EQ(after.due()->hasTime, c.dueTimed);
    EXPECT_EQ(after.due()->isRecurring, c.recurring);
    EXPECT_EQ(after.due()->string, c.expectWords ? QString::fromUtf8(c.expectWords) : QStringLiteral("typed words"));
    EXPECT_EQ(steps, 1) << "one change step for the whole placing";
    EXPECT_TRUE(indexIsFresh());
}

INSTANTIATE_TEST_SUITE_P(Cases, WidenTest, ::testing::ValuesIn(kWidenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// MARK: Removing

TEST_F(DatesFixture, RemoveBlockRemovesEveryCopyOfTheId) {
    const TaskItem t = addTask(QStringLiteral("Plan"));
    const DayBlock b = addBlock(t, day(2026, 3, 10), 480, 540);
    doc.dayBlocks.append(b);  // a damaged document may hold an id twice
    const DayBlock keep = addGhost(QStringLiteral("Gym"), day(2026, 3, 10), 600, 660);
    open();
    const Mark before = mark();
    store->removeBlock(b.id);
    EXPECT_EQ(store->snapshot().dayBlocks, QList<DayBlock>{keep});
    EXPECT_EQ(store->revision(), before.revision + 1);
    EXPECT_EQ(steps, before.steps + 1);
}

TEST_F(DatesFixture, RemoveBlockWithAnUnknownIdStillCountsAndSaves) {
    const TaskItem t = addTask(QStringLiteral("Plan"));
    const DayBlock b = addBlock(t, day(2026, 3, 10), 480, 540);
    open();
    const Mark before = mark();
    store->removeBlock(QUuid::createUuid());
    EXPECT_EQ(store->snapshot(), before.snapshot);
    EXPECT_EQ(store->revision(), before.revision + 1);
    EXPECT_EQ(steps, before.steps + 1);
    EXPECT_TRUE(store->saveScheduled());
    EXPECT_EQ(store->snapshot().dayBlocks, QList<DayBlock>{b});
}

// MARK: Batches

class PlaceBatchTest : public DatesFixture {
protected:
    TaskItem a, b, c, done, shelvedTask;
    Project shelved;
    DayBlock stored_;

    void SetUp() override {
        shelved = Project(QUuid::createUuid(), QStringLiteral("Old"), ProjectColor::sage, 2, false, false);
        shelved.archived = true;
        doc.projects.append(shelved);
        a = addTask(QStringLiteral("A"));
        b = addTask(QStringLiteral("B"));
        c = addTask(QStringLiteral("C"));
        done = addTask(QStringLiteral("Done"));
        doc.tasks.last().setCompletedAt(day(2026, 3, 9));
        shelvedTask = addTask(QStringLiteral("Shelved"), std::nullopt, std::nullopt, shelved.id);
        stored_ = addBlock(a, day(2026, 3, 10), 480, 540);
        addBlock(done, day(2026, 3, 10), 900, 960);
        addGhost(QStringLiteral("Lunch"), day(2026, 3, 10), 720, 780);
        addBlock(shelvedTask, day(2026, 3, 10), 600, 660);  // hidden: neither shown nor taken
        open();
    }
    DayBlock of(const TaskItem& t, int dayOfMonth, std::int64_t start, std::int64_t end) const {
        return DayBlock(QUuid::createUuid(), day(2026, 3, dayOfMonth), DaySpan{start, end},
                        DayBlock::Kind::task(t.id()));
    }
};

TEST_F(PlaceBatchTest, RefusedBatchesChangeNothing) {
    struct Case {
        const char* name;
        QList<DayBlock> blocks;
        QList<DaySpan> busy;
    };
    const DayBlock ghost(QUuid::createUuid(), day(2026, 3, 11), DaySpan{480, 540},
                         DayBlock::Kind::ghost(QStringLiteral("Gym")));
    const Case cases[] = {
        {"placeholder", {of(b, 11, 480, 540), ghost}, {}},
        {"completed_task", {of(done, 11, 480, 540)}, {}},
        {"archived_project", {of(shelvedTask, 11, 480, 540)}, {}},
        {"missing_task", {DayBlock(QUuid::createUuid(), day(2026, 3, 11), DaySpan{480, 540},
                                   DayBlock::Kind::task(QUuid::createUuid()))}, {}},
        {"task_already_on_that_day", {of(a, 10, 1020, 1080)}, {}},
        {"task_twice_in_the_batch", {of(b, 11, 480, 540), of(b, 11, 600, 660)}, {}},
        {"batch_blocks_overlap", {of(b, 11, 480, 540), of(a, 11, 525, 600)}, {}},
        {"over_a_completed_block", {of(b, 10, 930, 990)}, {}},
        {"over_a_placeholder", {of(b, 10, 750, 810)}, {}},
        {"over_a_busy_span", {of(b, 11, 480, 540)}, {DaySpan{530, 545}}},
        {"off_the_grid", {of(b, 11, 480, 1095)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mark before = mark();
        EXPECT_FALSE(store->placeBlocks(c.blocks, c.busy));
        expectUnchanged(before);
    }
}

TEST_F(PlaceBatchTest, EmptyBatchIsDoneWithoutAChange) {
    const Mark before = mark();
    EXPECT_TRUE(store->placeBlocks({}));
    expectUnchanged(before);
}

TEST_F(PlaceBatchTest, AcceptedBatchIsOneChange) {
    const QList<DayBlock> batch = {
        of(b, 10, 540, 600),    // touches a's stored block
        of(b, 11, 480, 540),    // the same task on another day
        of(a, 11, 540, 555),    // touches the batch's previous block
        of(b, 12, 600, 660),    // over nothing
    };
    const Mark before = mark();
    ASSERT_TRUE(store->placeBlocks(batch, {DaySpan{660, 720}}));
    EXPECT_EQ(store->revision(), before.revision + 1);
    EXPECT_EQ(steps, before.steps + 1);
    EXPECT_EQ(store->snapshot().dayBlocks.mid(before.snapshot.dayBlocks.size()), batch);
    EXPECT_TRUE(hasBlock(stored_.id)) << "a batch never removes a block";
    // A hidden (archived project's) block does not count as taken.
    EXPECT_TRUE(store->placeBlocks({of(c, 10, 615, 660)}));
}

}  // namespace
}  // namespace qiro
