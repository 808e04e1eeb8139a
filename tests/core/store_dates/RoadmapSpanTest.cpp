// Roadmap spans and the date changes built on them: setting a span (blocks
// shifted or clamped, the span written onto the start date and due), start
// dates from words and from the field line, recurrences anchored at a future
// start, and the general due change from words.

#include "DatesSupport.h"

namespace qiro {
namespace {

using namespace datestest;

// March 2026 in Berlin; the clock stands at Tue 10 08:00.
class SpanTest : public DatesFixture {
protected:
    RoadmapSpan span(int first, int last) const { return RoadmapSpan{day(2026, 3, first), day(2026, 3, last)}; }
};

TEST_F(SpanTest, DraggingTheBarMovesEveryBlockByTheShift) {
    const TaskItem t = addTask(QStringLiteral("Build"), allDay(day(2026, 3, 12)), day(2026, 3, 10));
    const DayBlock tue = addBlock(t, day(2026, 3, 10), 540, 600);
    const DayBlock wed = addBlock(t, day(2026, 3, 11), 600, 660);
    const TaskItem other = addTask(QStringLiteral("Other"));
    addBlock(other, day(2026, 3, 14), 600, 630);  // takes part of Wednesday's block's time on Saturday
    open();
    ASSERT_TRUE(store->setSpan(t.id(), span(13, 15), true));
    EXPECT_EQ(block(tue.id).day, day(2026, 3, 13));
    EXPECT_EQ(block(tue.id).span, tue.span) << "free there: keeps its time";
    EXPECT_EQ(block(wed.id).day, day(2026, 3, 14));
    EXPECT_EQ(block(wed.id).span, (DaySpan{630, 690})) << "nearest free: 10:30 (30 away) beats 09:00 (60 away)";
    EXPECT_EQ(stored(t).startDate(), day(2026, 3, 13));
    EXPECT_EQ(stored(t).due(), Due(day(2026, 3, 15), false, QStringLiteral("Mar 15, 2026"), false));
}

TEST_F(SpanTest, MovingOneEndClampsBlocksIntoTheSpan) {
    const TaskItem t = addTask(QStringLiteral("Build"), allDay(day(2026, 3, 14)), day(2026, 3, 10));
    const DayBlock wed = addBlock(t, day(2026, 3, 11), 540, 600);
    const DayBlock sat = addBlock(t, day(2026, 3, 14), 540, 600);
    open();
    ASSERT_TRUE(store->setSpan(t.id(), span(10, 12), false));
    EXPECT_EQ(block(wed.id).day, day(2026, 3, 11));
    EXPECT_EQ(block(sat.id).day, day(2026, 3, 12));
}

TEST_F(SpanTest, TiesGoToTheEarlierFreeTime) {
    const TaskItem t = addTask(QStringLiteral("Build"), allDay(day(2026, 3, 14)), day(2026, 3, 10));
    const DayBlock sat = addBlock(t, day(2026, 3, 14), 600, 660);
    const TaskItem other = addTask(QStringLiteral("Other"));
    // Thursday is taken 09:00-12:00: 08:00 and 12:00 are both 120 minutes from 10:00.
    addBlock(other, day(2026, 3, 12), 540, 720);
    open();
    ASSERT_TRUE(store->setSpan(t.id(), span(10, 12), false));
    EXPECT_EQ(block(sat.id).day, day(2026, 3, 12));
    EXPECT_EQ(block(sat.id).span, (DaySpan{480, 540}));
}

TEST_F(SpanTest, ShrinkingOntoOneDayWithTwoBlocksIsRefused) {
    const TaskItem t = addTask(QStringLiteral("Build"), allDay(day(2026, 3, 14)), day(2026, 3, 10));
    addBlock(t, day(2026, 3, 11), 540, 600);
    addBlock(t, day(2026, 3, 14), 660, 720);
    open();
    const Mark before = mark();
    EXPECT_FALSE(store->setSpan(t.id(), span(13, 13), false));
    EXPECT_FALSE(store->setSpan(QUuid::createUuid(), span(13, 13), false));
    expectUnchanged(before);
}

TEST_F(SpanTest, ATaskWithoutADueGetsOneOnTheLastDay) {
    const TaskItem t = addTask(QStringLiteral("Build"));
    open();
    const Mark before = mark();
    ASSERT_TRUE(store->setSpan(t.id(), span(12, 15), false));
    EXPECT_EQ(stored(t).startDate(), day(2026, 3, 12));
    EXPECT_EQ(stored(t).due(), Due(day(2026, 3, 15), false, QStringLiteral("Mar 15, 2026"), false));
    EXPECT_EQ(store->revision(), before.revision + 3);
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(SpanTest, RecurringDueKeepsItsWordsAndTimedDueItsTime) {
    const TaskItem rec = addTask(QStringLiteral("Gym"),
                                 Due(day(2026, 3, 10, 7, 30), true, QStringLiteral("every day 7:30"), true));
    const TaskItem spring = addTask(QStringLiteral("Night shift"), timed(day(2026, 3, 27, 2, 30)));
    open();
    ASSERT_TRUE(store->setSpan(rec.id(), span(10, 13), false));
    EXPECT_EQ(stored(rec).due(), Due(day(2026, 3, 13, 7, 30), true, QStringLiteral("every day 7:30"), true));
    // The span ends on the spring-forward day: 02:30 does not exist there.
    ASSERT_TRUE(store->setSpan(spring.id(), span(27, 29), false));
    EXPECT_EQ(stored(spring).due(), Due(day(2026, 3, 29, 3, 0), true, QStringLiteral("Mar 29, 2026"), false));
}

// MARK: Start dates from words

TEST_F(SpanTest, StartWordsSetTheSpanToTheLaterOfDueAndStart) {
    const TaskItem later = addTask(QStringLiteral("Later due"), allDay(day(2026, 3, 20)));
    const TaskItem earlier = addTask(QStringLiteral("Earlier due"), timed(day(2026, 3, 12, 15)));
    const TaskItem undated = addTask(QStringLiteral("No due"));
    open();
    ASSERT_TRUE(store->setStartDate(later.id(), QStringLiteral("monday 10am")));
    EXPECT_EQ(stored(later).startDate(), day(2026, 3, 16)) << "stored at the start of its day";
    EXPECT_EQ(stored(later).due(), Due(day(2026, 3, 20), false, QStringLiteral("Mar 20, 2026"), false));
    ASSERT_TRUE(store->setStartDate(earlier.id(), QStringLiteral("monday")));
    EXPECT_EQ(stored(earlier).due(), Due(day(2026, 3, 16, 15), true, QStringLiteral("Mar 16, 2026"), false));
    ASSERT_TRUE(store->setStartDate(undated.id(), QStringLiteral("monday")));
    EXPECT_EQ(stored(undated).due(), Due(day(2026, 3, 16), false, QStringLiteral("Mar 16, 2026"), false));
}

TEST_F(SpanTest, EmptyStartWordsClearTheStartOnly) {
    const TaskItem t = addTask(QStringLiteral("T"), allDay(day(2026, 3, 20)), day(2026, 3, 12));
    const DayBlock b = addBlock(t, day(2026, 3, 13), 540, 600);
    open();
    EXPECT_TRUE(store->setStartDate(t.id(), QStringLiteral("  ")));
    EXPECT_EQ(stored(t).startDate(), std::nullopt);
    EXPECT_EQ(stored(t).due(), allDay(day(2026, 3, 20)));
    EXPECT_EQ(block(b.id), b);
    const Mark before = mark();
    EXPECT_FALSE(store->setStartDate(t.id(), QStringLiteral("whenever")));
    EXPECT_FALSE(store->setStartDate(QUuid::createUuid(), QStringLiteral("monday")));
    expectUnchanged(before);
}

// MARK: Start date from the field line

TEST_F(SpanTest, FieldStartBeforeTheDueKeepsTheDueExactly) {
    const Due due(day(2026, 3, 20, 16, 45), true, QStringLiteral("every friday 4:45pm"), true);
    const TaskItem t = addTask(QStringLiteral("T"), due);
    open();
    ASSERT_TRUE(store->applyStartDate(t.id(), day(2026, 3, 16, 13)));
    EXPECT_EQ(stored(t).startDate(), day(2026, 3, 16));
    EXPECT_EQ(stored(t).due(), due);
}

TEST_F(SpanTest, FieldStartAfterTheDueOrWithoutOneMovesTheDue) {
    const TaskItem past =
        addTask(QStringLiteral("Due earlier"), timed(day(2026, 3, 12, 15), QStringLiteral("thu 3pm")));
    const TaskItem undated = addTask(QStringLiteral("No due"));
    open();
    ASSERT_TRUE(store->applyStartDate(past.id(), day(2026, 3, 16)));
    EXPECT_EQ(stored(past).due(), Due(day(2026, 3, 16, 15), true, QStringLiteral("Mar 16, 2026"), false));
    ASSERT_TRUE(store->applyStartDate(undated.id(), day(2026, 3, 16, 9)));
    EXPECT_EQ(stored(undated).startDate(), day(2026, 3, 16));
    EXPECT_EQ(stored(undated).due(), Due(day(2026, 3, 16), false, QStringLiteral("Mar 16, 2026"), false));
    EXPECT_FALSE(store->applyStartDate(QUuid::createUuid(), day(2026, 3, 16)));
}

TEST_F(SpanTest, FieldStartRefusedByBlocksChangesNothing) {
    const TaskItem t = addTask(QStringLiteral("T"), allDay(day(2026, 3, 13)), day(2026, 3, 9));
    addBlock(t, day(2026, 3, 9), 540, 600);
    addBlock(t, day(2026, 3, 10), 540, 600);
    open();
    const Mark before = mark();
    EXPECT_FALSE(store->applyStartDate(t.id(), day(2026, 3, 13)));
    expectUnchanged(before);
}

// MARK: The general due change

TEST_F(SpanTest, NoDateClearsTheDueAndTheStart) {
    for (const char* words : {"no date", "NO DATE", "", "   \n"}) {
        SCOPED_TRACE(words);
        doc.tasks.clear();
        const TaskItem t = addTask(QStringLiteral("T"), allDay(day(2026, 3, 13)), day(2026, 3, 9));
        open();
        EXPECT_TRUE(store->applyDue(t.id(), QString::fromUtf8(words)));
        EXPECT_EQ(stored(t).due(), std::nullopt);
        EXPECT_EQ(stored(t).startDate(), std::nullopt);
        store.reset();
    }
}

TEST_F(SpanTest, WordsThatAreNoDateChangeNothing) {
    const TaskItem t = addTask(QStringLiteral("T"), allDay(day(2026, 3, 13)));
    open();
    const Mark before = mark();
    EXPECT_FALSE(store->applyDue(t.id(), QStringLiteral("when pigs fly")));
    EXPECT_FALSE(store->applyDue(QUuid::createUuid(), QStringLiteral("friday")));
    expectUnchanged(before);
}

TEST_F(SpanTest, ADueChangeNeverGivesAStartDate) {
    const TaskItem t = addTask(QStringLiteral("T"));
    open();
    ASSERT_TRUE(store->applyDue(t.id(), QStringLiteral("friday 5pm")));
    EXPECT_EQ(stored(t).due(), Due(day(2026, 3, 13, 17), true, QStringLiteral("friday 5pm"), false));
    EXPECT_EQ(stored(t).startDate(), std::nullopt);
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(SpanTest, AStartDateStaysNoLaterThanTheDue) {
    const TaskItem t = addTask(QStringLiteral("Five"), std::nullopt, day(2026, 3, 10, 11));
    const TaskItem u = addTask(QStringLiteral("Twenty"), std::nullopt, day(2026, 3, 10, 11));
    open();
    ASSERT_TRUE(store->applyDue(t.id(), QStringLiteral("march 5 2026")));
    EXPECT_EQ(stored(t).startDate(), day(2026, 3, 5));
    ASSERT_TRUE(store->applyDue(u.id(), QStringLiteral("march 20")));
    EXPECT_EQ(stored(u).startDate(), day(2026, 3, 10));
    EXPECT_EQ(stored(u).due(), Due(day(2026, 3, 20), false, QStringLiteral("march 20"), false));
}

TEST_F(SpanTest, RecurringWordsGetTheirEndPhraseRewritten) {
    const TaskItem t = addTask(QStringLiteral("T"));
    const TaskItem u = addTask(QStringLiteral("U"));
    open();
    ASSERT_TRUE(store->applyDue(t.id(), QStringLiteral(" every monday for 3 weeks ")));
    EXPECT_EQ(stored(t).due()->string, QStringLiteral("every monday ending 3/31/2026"));
    EXPECT_TRUE(stored(t).due()->isRecurring);
    ASSERT_TRUE(store->applyDue(u.id(), QStringLiteral("every monday")));
    EXPECT_EQ(stored(u).due(), Due(day(2026, 3, 16), false, QStringLiteral("every monday"), true));
}

TEST_F(SpanTest, ADueRefusedByItsBlocksIsNotStored) {
    const TaskItem t = addTask(QStringLiteral("T"), allDay(day(2026, 3, 10)));
    addBlock(t, day(2026, 3, 9), 540, 600);
    addBlock(t, day(2026, 3, 10), 540, 600);
    open();
    const Mark before = mark();
    EXPECT_FALSE(store->applyDue(t.id(), QStringLiteral("friday")));
    expectUnchanged(before);
}

// MARK: Recurrences anchored at a future start

TEST_F(SpanTest, RecurrenceBeginsAtAFutureStart) {
    const TaskItem t = addTask(QStringLiteral("Lessons"), std::nullopt, day(2026, 3, 20, 10));
    open();
    ASSERT_TRUE(store->applyRecurrence(t.id(), QStringLiteral("  every tuesday ")));
    EXPECT_EQ(stored(t).startDate(), day(2026, 3, 20));
    EXPECT_EQ(stored(t).due(), Due(day(2026, 3, 24), false, QStringLiteral("every tuesday"), true));
}

TEST_F(SpanTest, RecurrenceFallsBackToThePlainDueChange) {
    struct Case {
        const char* name;
        std::optional<int> start;  // March 2026
        const char* words;
        Due expected;
    };
    const Case cases[] = {
        // Today is a Tuesday: the first occurrence is today.
        {"no_start", {}, "every tuesday", Due(day(2026, 3, 10), false, QStringLiteral("every tuesday"), true)},
        {"start_today", 10, "every tuesday", Due(day(2026, 3, 10), false, QStringLiteral("every tuesday"), true)},
        {"words_name_a_start", 20, "every tuesday Starting 4/7/2026",
         Due(day(2026, 4, 7), false, QStringLiteral("every tuesday Starting 4/7/2026"), true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.tasks.clear();
        const TaskItem t = addTask(QStringLiteral("T"), std::nullopt,
                                   c.start ? std::optional<Instant>(day(2026, 3, *c.start)) : std::nullopt);
        open();
        ASSERT_TRUE(store->applyRecurrence(t.id(), QString::fromUtf8(c.words)));
        EXPECT_EQ(stored(t).due(), c.expected);
        store.reset();
    }
}

TEST_F(SpanTest, RecurrenceNeedsRecurringWords) {
    const TaskItem t = addTask(QStringLiteral("T"), allDay(day(2026, 3, 13)));
    open();
    const Mark before = mark();
    EXPECT_FALSE(store->applyRecurrence(t.id(), QStringLiteral("friday")));
    EXPECT_FALSE(store->applyRecurrence(t.id(), QStringLiteral("nonsense")));
    EXPECT_FALSE(store->applyRecurrence(QUuid::createUuid(), QStringLiteral("every day")));
    expectUnchanged(before);
}

}  // namespace
}  // namespace qiro
