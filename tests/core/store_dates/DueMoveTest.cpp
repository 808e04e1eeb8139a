// Moving a due with its day blocks: the time of day carried onto a date given
// without one (across DST changes and odd offsets), the start date pulled
// back, blocks following the due or staying inside the span, and the whole
// move refused when a block finds no room.

#include "DatesSupport.h"

namespace qiro {
namespace {

using namespace datestest;

// March 2026 in Berlin: Mon 9, Tue 10 (today), Wed 11, Thu 12, Fri 13, Sun 15.
class DueMoveTest : public DatesFixture {};

TEST_F(DueMoveTest, WordsWithoutATimeKeepTheDuesTime) {
    const TaskItem t = addTask(QStringLiteral("Report"), timed(day(2026, 3, 10, 15)));
    const TaskItem u = addTask(QStringLiteral("Review"), timed(day(2026, 3, 10, 15)));
    open();
    EXPECT_TRUE(store->setDue(t.id(), QStringLiteral("  thursday \n")));
    EXPECT_EQ(stored(t).due(), Due(day(2026, 3, 12, 15), true, QStringLiteral("thursday"), false));
    EXPECT_TRUE(store->setDue(u.id(), QStringLiteral("thursday 9am")));
    EXPECT_EQ(stored(u).due(), Due(day(2026, 3, 12, 9), true, QStringLiteral("thursday 9am"), false));
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(DueMoveTest, RecurringDueKeepsItsPhrase) {
    const TaskItem t =
        addTask(QStringLiteral("Water"), Due(day(2026, 3, 10, 18), true, QStringLiteral("every day 6pm"), true));
    open();
    EXPECT_TRUE(store->setDue(t.id(), QStringLiteral("friday")));
    EXPECT_EQ(stored(t).due(), Due(day(2026, 3, 13, 18), true, QStringLiteral("every day 6pm"), true));
}

// Everything that is not a plain new date for a dated task is the general due change.
TEST_F(DueMoveTest, OtherWordsGoToTheGeneralDueChange) {
    struct Case {
        const char* name;
        bool hasDue;
        const char* words;
        std::optional<Due> expected;
    };
    const Case cases[] = {
        {"no_due_yet", false, "friday", Due(day(2026, 3, 13), false, QStringLiteral("friday"), false)},
        {"recurrence", true, "every friday", Due(day(2026, 3, 13), false, QStringLiteral("every friday"), true)},
        {"empty", true, "", std::nullopt},
        {"no_date_mixed_case", true, "No DaTe", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.tasks.clear();
        const TaskItem t = addTask(QStringLiteral("T"), c.hasDue ? std::optional<Due>(timed(day(2026, 3, 10, 15)))
                                                                 : std::nullopt);
        open();
        EXPECT_TRUE(store->setDue(t.id(), QString::fromUtf8(c.words)));
        EXPECT_EQ(stored(t).due(), c.expected);
        store.reset();
    }
}

TEST_F(DueMoveTest, MissingTaskAndNoDateAreRefused) {
    const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
    open();
    const Mark before = mark();
    EXPECT_FALSE(store->setDue(QUuid::createUuid(), QStringLiteral("friday")));
    EXPECT_FALSE(store->setDue(t.id(), QStringLiteral("blorp")));
    EXPECT_FALSE(store->moveDueWithBlocks(QUuid::createUuid(), day(2026, 3, 12), false, QStringLiteral("x")));
    expectUnchanged(before);
}

TEST_F(DueMoveTest, BlockOnTheDueDayFollowsOthersStayInsideTheSpan) {
    const TaskItem t = addTask(QStringLiteral("Essay"), allDay(day(2026, 3, 13)), day(2026, 3, 9));
    const DayBlock wed = addBlock(t, day(2026, 3, 11), 540, 600);
    const DayBlock fri = addBlock(t, day(2026, 3, 13), 600, 660);
    open();
    const Mark before = mark();
    EXPECT_TRUE(store->moveDueWithBlocks(t.id(), day(2026, 3, 12), false, QStringLiteral("thursday")));
    EXPECT_EQ(block(wed.id).day, day(2026, 3, 11));
    EXPECT_EQ(block(fri.id).day, day(2026, 3, 12));
    EXPECT_EQ(block(fri.id).span, fri.span);
    EXPECT_EQ(stored(t).startDate(), day(2026, 3, 9));
    EXPECT_EQ(store->revision(), before.revision + 3) << "two block changes and the task update";
    EXPECT_EQ(steps, before.steps + 1);
}

TEST_F(DueMoveTest, TwoBlocksMeetingOnOneDayRefuseTheMove) {
    const TaskItem spanned = addTask(QStringLiteral("Essay"), allDay(day(2026, 3, 13)), day(2026, 3, 9));
    addBlock(spanned, day(2026, 3, 11), 540, 600);
    addBlock(spanned, day(2026, 3, 13), 600, 660);
    const TaskItem loose = addTask(QStringLiteral("Loose"), allDay(day(2026, 3, 10)));
    addBlock(loose, day(2026, 3, 9), 540, 600);
    addBlock(loose, day(2026, 3, 10), 700, 760);
    open();
    const Mark before = mark();
    // Moved to the Sunday before: the start becomes Sunday and both blocks land there.
    EXPECT_FALSE(store->moveDueWithBlocks(spanned.id(), day(2026, 3, 8), false, QStringLiteral("sunday")));
    // Without a start date every block goes to the new due day.
    EXPECT_FALSE(store->moveDueWithBlocks(loose.id(), day(2026, 3, 12), false, QStringLiteral("thursday")));
    expectUnchanged(before);
}

TEST_F(DueMoveTest, EarlierDueDayPullsTheStartAndItsBlock) {
    const TaskItem t = addTask(QStringLiteral("Essay"), allDay(day(2026, 3, 13)), day(2026, 3, 11, 14));
    const DayBlock fri = addBlock(t, day(2026, 3, 13), 600, 660);
    open();
    EXPECT_TRUE(store->moveDueWithBlocks(t.id(), day(2026, 3, 9), false, QStringLiteral("monday")));
    EXPECT_EQ(stored(t).startDate(), day(2026, 3, 9));
    EXPECT_EQ(block(fri.id).day, day(2026, 3, 9));
    EXPECT_EQ(stored(t).due(), Due(day(2026, 3, 9), false, QStringLiteral("monday"), false));
}

TEST_F(DueMoveTest, StartOnItsOwnDayWhenEarlier) {
    const TaskItem t = addTask(QStringLiteral("Essay"), allDay(day(2026, 3, 13)), day(2026, 3, 9, 14, 30));
    const TaskItem none = addTask(QStringLiteral("No start"), allDay(day(2026, 3, 13)));
    open();
    EXPECT_TRUE(store->moveDueWithBlocks(t.id(), day(2026, 3, 20), false, QStringLiteral("20 march")));
    EXPECT_EQ(stored(t).startDate(), day(2026, 3, 9));
    EXPECT_TRUE(store->moveDueWithBlocks(none.id(), day(2026, 3, 20), false, QStringLiteral("20 march")));
    EXPECT_EQ(stored(none).startDate(), std::nullopt);
}

TEST_F(DueMoveTest, BlocksBeforeTheStartOrAfterTheDueAreClamped) {
    // Start Wed 11, due Fri 13; a stray block on Mon 9 and one on Sun 15.
    const TaskItem t = addTask(QStringLiteral("Essay"), allDay(day(2026, 3, 13)), day(2026, 3, 11));
    const DayBlock mon = addBlock(t, day(2026, 3, 9), 540, 600);
    const DayBlock sun = addBlock(t, day(2026, 3, 15), 540, 600);
    open();
    EXPECT_TRUE(store->moveDueWithBlocks(t.id(), day(2026, 3, 12), false, QStringLiteral("thursday")));
    EXPECT_EQ(block(mon.id).day, day(2026, 3, 11)) << "before the start: to the start";
    EXPECT_EQ(block(sun.id).day, day(2026, 3, 12)) << "after the new due: to the new due day";
}

TEST_F(DueMoveTest, ATakenTimeMovesToTheNearestFreeOneOrRefuses) {
    const TaskItem t = addTask(QStringLiteral("Essay"), allDay(day(2026, 3, 13)));
    const DayBlock fri = addBlock(t, day(2026, 3, 13), 600, 660);
    const TaskItem other = addTask(QStringLiteral("Other"));
    const TaskItem done = addTask(QStringLiteral("Done"));
    doc.tasks.last().setCompletedAt(day(2026, 3, 1));
    // Thursday: taken 09:00-11:00 by another task, a completed task and a placeholder.
    addBlock(other, day(2026, 3, 12), 540, 600);
    addBlock(done, day(2026, 3, 12), 600, 660);  // a completed task's block still counts here
    addGhost(QStringLiteral("Call"), day(2026, 3, 12), 660, 690);
    // Saturday is full.
    addGhost(QStringLiteral("All day"), day(2026, 3, 14), 480, 1080);
    open();
    EXPECT_TRUE(store->moveDueWithBlocks(t.id(), day(2026, 3, 12), false, QStringLiteral("thursday")));
    EXPECT_EQ(block(fri.id).span, (DaySpan{690, 750})) << "11:30 is 90 minutes from 10:00, 08:00 is 120";
    const Mark before = mark();
    EXPECT_FALSE(store->moveDueWithBlocks(t.id(), day(2026, 3, 14), false, QStringLiteral("saturday")));
    expectUnchanged(before);
}

TEST_F(DueMoveTest, TaskWithoutBlocksStillAnnouncesTwoBlockChanges) {
    const TaskItem t = addTask(QStringLiteral("T"), allDay(day(2026, 3, 10)));
    open();
    int announced = 0;
    QObject::connect(store.get(), &Store::snapshotChanged, [&] { ++announced; });
    const Mark before = mark();
    EXPECT_TRUE(store->moveDueWithBlocks(t.id(), day(2026, 3, 12, 10), true, QStringLiteral("thursday 10am")));
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(store->revision(), before.revision + 3);
    EXPECT_EQ(stored(t).due(), Due(day(2026, 3, 12, 10), true, QStringLiteral("thursday 10am"), false));
}

// MARK: The time of day across DST changes and odd offsets

struct CarryCase {
    const char* name;
    const char* zone;
    CivilDateTime due;     // the old timed due
    CivilDate to;          // the new day, given without a time
    CivilDateTime wall;    // the new due's wall time
    int offsetMinutes;     // and its UTC offset, which tells the two of a repeated hour apart
};

void PrintTo(const CarryCase& c, std::ostream* os) {
    *os << c.name;
}

const CarryCase kCarryCases[] = {
    {"berlin_into_the_spring_gap", "Europe/Berlin", {{2026, 3, 27}, 2, 30}, {2026, 3, 29}, {{2026, 3, 29}, 3, 0}, 120},
    {"berlin_afternoon_over_the_spring_change", "Europe/Berlin", {{2026, 3, 27}, 15, 0}, {2026, 3, 30},
     {{2026, 3, 30}, 15, 0}, 120},
    {"berlin_repeated_hour_takes_the_first", "Europe/Berlin", {{2026, 10, 23}, 2, 30}, {2026, 10, 25},
     {{2026, 10, 25}, 2, 30}, 120},
    {"berlin_back_to_winter_time", "Europe/Berlin", {{2026, 10, 23}, 9, 0}, {2026, 10, 26}, {{2026, 10, 26}, 9, 0}, 60},
    {"new_york_into_the_spring_gap", "America/New_York", {{2026, 3, 6}, 2, 15}, {2026, 3, 8}, {{2026, 3, 8}, 3, 0},
     -240},
    {"new_york_repeated_hour_takes_the_first", "America/New_York", {{2026, 10, 30}, 1, 30}, {2026, 11, 1},
     {{2026, 11, 1}, 1, 30}, -240},
    {"lord_howe_half_hour_gap", "Australia/Lord_Howe", {{2026, 10, 2}, 2, 10}, {2026, 10, 4}, {{2026, 10, 4}, 2, 30},
     660},
    {"lord_howe_repeated_half_hour_takes_the_first", "Australia/Lord_Howe", {{2026, 4, 3}, 1, 45}, {2026, 4, 5},
     {{2026, 4, 5}, 1, 45}, 660},
    {"kathmandu_late_evening", "Asia/Kathmandu", {{2026, 3, 10}, 23, 50}, {2026, 3, 12}, {{2026, 3, 12}, 23, 50}, 345},
};

class CarryTest : public DatesFixture, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarryTest, DueKeepsItsWallTime) {
    const CarryCase& c = GetParam();
    zone = QString::fromLatin1(c.zone);
    const CivilCalendar cal = calendar(zone);
    const TaskItem t = addTask(QStringLiteral("T"), timed(cal.instant(c.due)));
    const DayBlock b = addBlock(t, cal.instant(c.due), 600, 660);
    clockNow = cal.instant(c.due.date);
    open();
    ASSERT_TRUE(store->moveDueWithBlocks(t.id(), cal.startOfDay(c.to), false, QStringLiteral("then")));
    const Due due = *stored(t).due();
    const CivilDateTime wall = cal.components(due.date);
    EXPECT_EQ(wall.date, c.wall.date) << show(due.date, zone);
    EXPECT_EQ(wall.hour, c.wall.hour) << show(due.date, zone);
    EXPECT_EQ(wall.minute, c.wall.minute) << show(due.date, zone);
    EXPECT_EQ(cal.utcOffsetSeconds(due.date), c.offsetMinutes * 60) << show(due.date, zone);
    EXPECT_TRUE(due.hasTime);
    EXPECT_EQ(block(b.id).day, cal.startOfDay(c.to)) << "the due day's block follows";
    EXPECT_EQ(block(b.id).span, b.span);
}

INSTANTIATE_TEST_SUITE_P(Zones, CarryTest, ::testing::ValuesIn(kCarryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
