// The day plan's task lists: overdue and due today, cut at the current moment
// for timed dues and at the start of today otherwise, each in its own order.

#include "DatesSupport.h"

namespace qiro {
namespace {

using namespace datestest;

QStringList titles(const QList<TaskItem>& tasks) {
    QStringList out;
    for (const TaskItem& t : tasks)
        out.append(t.content());
    return out;
}

class TodayPlanTest : public DatesFixture {};

TEST_F(TodayPlanTest, TheCutIsNowForTimedDuesAndTodayOtherwise) {
    addTask(QStringLiteral("09:30"), timed(day(2026, 3, 10, 9, 30)));
    addTask(QStringLiteral("10:30"), timed(day(2026, 3, 10, 10, 30)));
    addTask(QStringLiteral("all day"), allDay(day(2026, 3, 10)));
    addTask(QStringLiteral("yesterday 23:00"), timed(day(2026, 3, 9, 23)));
    addTask(QStringLiteral("yesterday"), allDay(day(2026, 3, 9)));
    addTask(QStringLiteral("tomorrow"), allDay(day(2026, 3, 11)));
    addTask(QStringLiteral("done"), timed(day(2026, 3, 10, 8)));
    doc.tasks.last().setCompletedAt(day(2026, 3, 10, 7));
    clockNow = day(2026, 3, 10, 10, 0);
    open();
    Store::TodayPlan plan = store->todayPlanTasks();
    EXPECT_EQ(titles(plan.overdue), (QStringList{"yesterday", "yesterday 23:00", "09:30"}));
    EXPECT_EQ(titles(plan.dueToday), (QStringList{"all day", "10:30"}));

    store->setNow([this] { return day(2026, 3, 10, 10, 31); });
    plan = store->todayPlanTasks();
    EXPECT_EQ(titles(plan.overdue), (QStringList{"yesterday", "yesterday 23:00", "09:30", "10:30"}));
    EXPECT_EQ(titles(store->dueTodayTasks()), QStringList{"all day"});
}

// The lists are kept between readings: a clock on either side of a timed
// due, a new day and a changed task each give what a first reading gives.
TEST_F(TodayPlanTest, LaterReadingsFollowTheClockTheDayAndChanges) {
    addTask(QStringLiteral("09:30"), timed(day(2026, 3, 10, 9, 30)));
    const TaskItem late = addTask(QStringLiteral("10:30"), timed(day(2026, 3, 10, 10, 30)));
    addTask(QStringLiteral("all day"), allDay(day(2026, 3, 10)));
    addTask(QStringLiteral("tomorrow"), allDay(day(2026, 3, 11)));
    clockNow = day(2026, 3, 10, 10, 0);
    open();
    struct Reading {
        Instant now;
        QStringList overdue;
        QStringList due;
    };
    const QList<Reading> readings = {
        {day(2026, 3, 10, 10, 0), {"09:30"}, {"all day", "10:30"}},
        {day(2026, 3, 10, 10, 31), {"09:30", "10:30"}, {"all day"}},
        {day(2026, 3, 10, 10, 30), {"09:30"}, {"all day", "10:30"}},
        {day(2026, 3, 10, 9, 30), {}, {"all day", "09:30", "10:30"}},
        {day(2026, 3, 10, 9, 31), {"09:30"}, {"all day", "10:30"}},
        {day(2026, 3, 11, 0, 0), {"all day", "09:30", "10:30"}, {"tomorrow"}},
        {day(2026, 3, 10, 10, 0), {"09:30"}, {"all day", "10:30"}},
    };
    for (const Reading& r : readings) {
        store->setNow([at = r.now] { return at; });
        const Store::TodayPlan plan = store->todayPlanTasks();
        EXPECT_EQ(titles(plan.overdue), r.overdue) << r.now.secondsSince2001;
        EXPECT_EQ(titles(plan.dueToday), r.due) << r.now.secondsSince2001;
    }
    ASSERT_TRUE(store->update(late.id(), [&](TaskItem& t) { t.setDue(allDay(day(2026, 3, 9))); }));
    EXPECT_EQ(titles(store->overdueTasks()), (QStringList{"10:30", "09:30"}));
    EXPECT_EQ(titles(store->dueTodayTasks()), QStringList{"all day"});
}

TEST_F(TodayPlanTest, OrdersByDuePriorityAndChildOrderOrDayOrderFirst) {
    TaskItem p4 = addTask(QStringLiteral("p4 same moment"), timed(day(2026, 3, 9, 12)));
    TaskItem p1 = addTask(QStringLiteral("p1 same moment"), timed(day(2026, 3, 9, 12)));
    doc.tasks[1].setPriority(Priority::p1);
    addTask(QStringLiteral("two days ago"), allDay(day(2026, 3, 8)));
    addTask(QStringLiteral("late, first in the day"), timed(day(2026, 3, 10, 17)));
    doc.tasks.last().setDayOrder(-1);
    addTask(QStringLiteral("early"), timed(day(2026, 3, 10, 11)));
    open();
    EXPECT_EQ(titles(store->overdueTasks()), (QStringList{"two days ago", "p1 same moment", "p4 same moment"}));
    EXPECT_EQ(titles(store->dueTodayTasks()), (QStringList{"late, first in the day", "early"}));
}

// On the day Lord Howe leaves summer time the day lasts 24.5 hours; a due late
// that evening is still today's.
TEST_F(TodayPlanTest, LongDayInLordHowe) {
    zone = QStringLiteral("Australia/Lord_Howe");
    addTask(QStringLiteral("late"), timed(day(2026, 4, 5, 23, 45)));
    addTask(QStringLiteral("next day"), allDay(day(2026, 4, 6)));
    clockNow = day(2026, 4, 5, 1, 45);
    open();
    EXPECT_EQ(titles(store->dueTodayTasks()), QStringList{"late"});
    EXPECT_TRUE(store->overdueTasks().isEmpty());
}

}  // namespace
}  // namespace qiro
