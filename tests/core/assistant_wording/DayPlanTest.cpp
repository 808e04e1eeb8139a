// Free time of a day, tool days, and the day schedule's plan and sentence.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkDaySchedule.h"
#include "QiroCore/Assistant/TalkFreeTime.h"
#include "QiroCore/Assistant/TalkToolFailure.h"

namespace qiro::talktest {
namespace {

using namespace TalkFreeTime;

CalendarEntry event(const QString& title, Instant start, Instant end, bool allDay = false) {
    return CalendarEntry{QStringLiteral("id"), title, start, end, allDay};
}

std::string freeSpans(const Json& result) {
    std::string out;
    for (const Json& span : result["free"])
        out += std::to_string(span["startMinute"].get<int>()) + "-" + std::to_string(span["endMinute"].get<int>()) + " ";
    return out;
}

class FreeTime : public TalkStore {
protected:
    void SetUp() override { open(); }
};

TEST_F(FreeTime, ToolDays) {
    EXPECT_EQ(resolveToolDay(QString(), *store), at(2025, 3, 14));
    EXPECT_EQ(resolveToolDay(QStringLiteral("2025-03-30"), *store), at(2025, 3, 30));
    EXPECT_EQ(resolveToolDay(QStringLiteral("tomorrow at 5pm"), *store), at(2025, 3, 15));
    EXPECT_THROW(resolveToolDay(QStringLiteral("whenever"), *store), TalkToolFailure);
    EXPECT_EQ(earliestPlanMinute(at(2025, 3, 15), now, store->calendar()), 480);
    EXPECT_EQ(earliestPlanMinute(at(2025, 3, 13), now, store->calendar()), 1080);
    now = Instant{at(2025, 3, 14, 10, 7).secondsSince2001 + 30};
    EXPECT_DOUBLE_EQ(earliestPlanMinute(at(2025, 3, 14), now, store->calendar()), 607.5);
}

TEST_F(FreeTime, SlotsAroundBlocksAndEvents) {
    EXPECT_EQ(freeSpans(freeTime(QStringLiteral("2025-03-17"), *store, {}, false)), "480-1080 ");
    EXPECT_EQ(freeSpans(freeTime(QStringLiteral("2025-03-13"), *store, {}, false)), "");
    now = Instant{at(2025, 3, 14, 10, 7).secondsSince2001 + 30};
    EXPECT_EQ(freeSpans(freeTime(QString(), *store, {}, false)), "615-1080 ");
    now = at(2025, 3, 14, 10, 0);
    EXPECT_EQ(freeSpans(freeTime(QString(), *store, {}, false)), "600-1080 ");

    const QUuid task = QUuid::createUuid();
    TalkStore::TearDown();
    doc.tasks.append(TaskItem(task, QStringLiteral("Focus"), {}, Priority::p4, Project::inboxID(), std::nullopt, {},
                              std::nullopt, at(2025, 3, 1), 1, 1));
    doc.dayBlocks = {DayBlock(QUuid::createUuid(), at(2025, 3, 17), DaySpan{600, 660}, DayBlock::Kind::task(task))};
    open();
    const QList<CalendarEntry> events{
        event(QStringLiteral("Early"), at(2025, 3, 17, 7, 0), at(2025, 3, 17, 9, 0)),
        event(QStringLiteral("Late"), at(2025, 3, 17, 17, 30), at(2025, 3, 17, 19, 0)),
        event(QStringLiteral("After"), at(2025, 3, 17, 18, 30), at(2025, 3, 17, 19, 0)),
        event(QStringLiteral("Holiday"), at(2025, 3, 17), at(2025, 3, 18), true),
        event(QStringLiteral("Other day"), at(2025, 3, 18, 9, 0), at(2025, 3, 18, 10, 0)),
    };
    const Json result = freeTime(QStringLiteral("2025-03-17"), *store, events, true);
    EXPECT_EQ(freeSpans(result), "540-600 660-1050 ");
    ASSERT_EQ(result["calendarEvents"].size(), 4u);  // every overlapping entry, all-day ones too
    EXPECT_EQ(result["calendarEvents"][0]["start"], "2025-03-17T06:00:00Z");
    EXPECT_EQ(result["day"], "2025-03-17");
    EXPECT_EQ(result["calendarEnabled"], true);
    // An event from the evening before until 09:10 takes the morning up to 09:10.
    const std::optional<DaySpan> overnight =
        calendarSpan(event(QStringLiteral("Night"), at(2025, 3, 16, 22, 0), at(2025, 3, 17, 9, 10)), at(2025, 3, 17),
                     store->calendar());
    ASSERT_TRUE(overnight);
    EXPECT_EQ(overnight->start, 480);
    EXPECT_EQ(overnight->end, 550);
}

class DaySchedulePlan : public TalkStore {
protected:
    QUuid yesterday, tenOClock, today, undated, nineTen, longOne, twoPm, kivs, nextMonth, blocked, done;
    void SetUp() override {
        yesterday = addTask(QStringLiteral("Yesterday"));
        task(yesterday).setDue(dueOn(at(2025, 3, 13)));
        tenOClock = addTask(QStringLiteral("Ten"));
        task(tenOClock).setDue(dueOn(at(2025, 3, 14, 10, 0), true));
        today = addTask(QStringLiteral("Today"));
        task(today).setDue(dueOn(at(2025, 3, 14)));
        undated = addTask(QStringLiteral("Undated"));
        nextMonth = addTask(QStringLiteral("Next month"));
        task(nextMonth).setDue(dueOn(at(2025, 4, 14)));
        done = addTask(QStringLiteral("Done"));
        task(done).setDue(dueOn(at(2025, 3, 14)));
        task(done).setCompletedAt(at(2025, 3, 14, 8, 0));
        now = at(2025, 3, 14, 7, 0);
        open();
    }
};

TEST_F(DaySchedulePlan, OrderAndSentence) {
    const TalkDaySchedule::Plan plan = TalkDaySchedule::plan({}, context(), {});
    EXPECT_EQ(plan.considered, (QList<QUuid>{yesterday, tenOClock, today}));
    // The fixed start is placed first, at its time; the others fill the morning around it.
    EXPECT_EQ(plan.placed, (QList<QUuid>{yesterday, tenOClock, today}));
    ASSERT_EQ(plan.blocks.size(), 3);
    EXPECT_EQ(plan.blocks[0].span.start, 480);
    EXPECT_EQ(plan.blocks[1].span.start, 600);
    EXPECT_EQ(plan.blocks[2].span.start, 510);
    EXPECT_EQ(plan.message, QStringLiteral("Placed 3 tasks from 8:00\u202FAM to 10:30\u202FAM."));

    TalkDaySchedule::Request given;
    given.taskIDs = QList<QUuid>{nextMonth, undated};
    const TalkDaySchedule::Plan chosen = TalkDaySchedule::plan(given, context(), {});
    EXPECT_EQ(chosen.considered, (QList<QUuid>{nextMonth, undated}));  // undated sorts last
    EXPECT_EQ(chosen.message, QStringLiteral("Placed 2 tasks from 8:00\u202FAM to 9:00\u202FAM."));
}

TEST_F(DaySchedulePlan, WhatCannotBePlacedIsNamed) {
    TalkStore::TearDown();
    nineTen = addTask(QStringLiteral("Nine ten"));
    task(nineTen).setDue(dueOn(at(2025, 3, 14, 9, 10), true));
    twoPm = addTask(QStringLiteral("Two"));
    task(twoPm).setDue(dueOn(at(2025, 3, 14, 14, 0), true));
    kivs = addTask(QStringLiteral("Kiv's"));
    task(kivs).setDue(dueOn(at(2025, 3, 14)));
    task(kivs).setStatus(TaskStatus::working);
    open();
    const QList<CalendarEntry> events{event(QStringLiteral("Meeting"), at(2025, 3, 14, 13, 50), at(2025, 3, 14, 14, 20))};
    TalkToolContext ctx = context();
    ctx.pendingCompletions = {today};
    const TalkDaySchedule::Plan plan = TalkDaySchedule::plan({}, ctx, events);
    EXPECT_FALSE(plan.considered.contains(today));
    EXPECT_FALSE(plan.considered.contains(kivs));
    EXPECT_EQ(plan.message, QStringLiteral("Placed 2 tasks from 8:00\u202FAM to 10:30\u202FAM. 2 didn't fit: Nine ten, Two."));
    EXPECT_EQ(plan.calendarSpans, (QList<DaySpan>{DaySpan{830, 860}}));
    TalkDaySchedule::Request withKiv;
    withKiv.includeAgentTasks = true;
    EXPECT_TRUE(TalkDaySchedule::plan(withKiv, ctx, events).considered.contains(kivs));

    TalkDaySchedule::Request past;
    past.day = at(2025, 3, 13);
    EXPECT_TRUE(TalkDaySchedule::plan(past, ctx, {}).message.startsWith(QStringLiteral("No tasks fit in the remaining planner day. ")));
    TalkDaySchedule::Request none;
    none.taskIDs = QList<QUuid>{QUuid::createUuid()};
    const TalkDaySchedule::Plan empty = TalkDaySchedule::plan(none, ctx, {});
    EXPECT_EQ(empty.message, QStringLiteral("No open tasks left to place today."));
    EXPECT_TRUE(empty.considered.isEmpty());
}

TEST_F(DaySchedulePlan, OneBlockSaysTaskAndTheWriteFits) {
    TalkDaySchedule::Request one;
    one.taskIDs = QList<QUuid>{undated};
    const TalkDaySchedule::Plan plan = TalkDaySchedule::plan(one, context(), {});
    EXPECT_EQ(plan.message, QStringLiteral("Placed 1 task from 8:00\u202FAM to 8:30\u202FAM."));
    EXPECT_TRUE(store->placeBlocks(plan.blocks, plan.calendarSpans));
    // The task has its block now: planned again, it is not considered.
    EXPECT_EQ(TalkDaySchedule::plan(one, context(), {}).message, QStringLiteral("No open tasks left to place today."));
}

}  // namespace
}  // namespace qiro::talktest
