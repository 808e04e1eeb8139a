// The day plan's task lists: overdue and due today, cut at the current moment
// for timed dues and at the start of today otherwise, each in its own order.

#include "DatesSupport.h"

#include "QiroCore/Store/TodayPlanLists.h"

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

// The lists kept from change to change: after each of a table of store
// changes and clock moves they are exactly what a first reading gives, and a
// change of a few tasks is worked out for those tasks alone.
TEST_F(TodayPlanTest, EveryChangeLeavesWhatAWholePassGives) {
    QList<TaskItem> tasks;
    for (int i = 0; i < 60; ++i) {
        // Dues on the hour make ties; priorities and day orders repeat.
        const int offset = i % 4 == 0 ? -1 - i % 3 : i % 4 == 1 ? 0 : i % 4 == 2 ? 2 : -i % 2;
        const Instant at = day(2026, 3, 10 + offset, 7 + i % 5 * 2);
        tasks.append(addTask(QStringLiteral("Task %1").arg(i), i % 3 == 0 ? allDay(at) : timed(at)));
        doc.tasks.last().setPriority(static_cast<Priority>(1 + i % 4));
        doc.tasks.last().setDayOrder(i % 6);
    }
    Project other(QUuid::createUuid(), QStringLiteral("Other"), ProjectColor::blue, 5, false, false);
    Project old(QUuid::createUuid(), QStringLiteral("Old"), ProjectColor::slate, 6, false, false);
    old.archived = true;
    doc.projects << other << old;
    doc.tasks[7].setProjectID(other.id);
    clockNow = day(2026, 3, 10, 10, 0);
    open();

    TodayPlanLists kept;
    Instant now = clockNow;
    const auto read = [&](TodayPlanLists& lists, bool* patched) {
        return lists.lists(store->snapshot().tasks, store->index(), store->revision(), now,
                           store->calendar().startOfDay(now), zone, patched);
    };
    bool patched = true;
    read(kept, &patched);
    EXPECT_FALSE(patched) << "the first reading is a whole pass";

    const auto id = [&](int i) { return tasks.at(i).id(); };
    struct Step {
        const char* name;
        std::function<void()> change;
        bool patched;  // worked out for the touched tasks alone
    };
    const QList<Step> steps = {
        {"a task due today added", [&] { store->quickAdd(QStringLiteral("Call the bank today")); }, true},
        {"an overdue task added", [&] { store->quickAdd(QStringLiteral("Pay the rent yesterday")); }, true},
        {"a timed due later today added", [&] { store->quickAdd(QStringLiteral("Dentist today 4pm")); }, true},
        {"a task completed", [&] { store->complete(id(4)); }, true},
        {"a completion taken back", [&] { ASSERT_TRUE(store->undoCompletion(id(4))); }, true},
        {"overdue made due today", [&] { ASSERT_TRUE(store->applyDue(id(0), "today")); }, true},
        {"due today made overdue", [&] { ASSERT_TRUE(store->applyDue(id(1), "yesterday")); }, true},
        {"a date moved away", [&] { ASSERT_TRUE(store->applyDue(id(5), "in 3 days")); }, true},
        {"a future date brought in", [&] { ASSERT_TRUE(store->applyDue(id(2), "today")); }, true},
        {"a priority changed", [&] {
             ASSERT_TRUE(store->update(id(8), [](TaskItem& t) { t.setPriority(Priority::p1); }));
         }, true},
        {"reordered within the day", [&] {
             ASSERT_TRUE(store->update(id(9), [](TaskItem& t) { t.setDayOrder(-3); }));
             ASSERT_TRUE(store->update(id(13), [](TaskItem& t) { t.setDayOrder(40); }));
         }, true},
        {"a title edited", [&] {
             ASSERT_TRUE(store->update(id(12), [](TaskItem& t) { t.setContent(QStringLiteral("Renamed")); }));
         }, true},
        {"a task deleted", [&] { store->deleteTasks(id(16)); }, true},
        {"several changes as one", [&] {
             store->asOneChange([&] {
                 store->complete(id(20));
                 ASSERT_TRUE(store->applyDue(id(21), "yesterday"));
                 store->quickAdd(QStringLiteral("Also due today"));
             });
         }, true},
        {"moved into an archived project", [&] { store->moveTasksToProject({id(24)}, old.id); }, true},
        {"a project archived", [&] { store->setProjectArchived(other.id, true); }, false},
        {"the clock within the stretch", [&] { now = day(2026, 3, 10, 10, 30); }, true},
        {"a change after the clock moved", [&] { ASSERT_TRUE(store->applyDue(id(28), "today")); }, true},
        {"the clock past a timed due", [&] { now = day(2026, 3, 10, 11, 30); }, false},
        {"every task rewritten", [&] {
             store->asOneChange([&] {
                 for (const TaskItem& t : store->snapshot().tasks)
                     store->update(t.id(), [](TaskItem& w) { w.setPriority(Priority::p2); });
             });
         }, false},
        {"a change after the whole pass", [&] { ASSERT_TRUE(store->applyDue(id(32), "yesterday")); }, true},
        {"another day", [&] { now = day(2026, 3, 12, 6, 0); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const TodayPlanTasks plan = read(kept, &patched);
        TodayPlanLists fresh;
        const TodayPlanTasks whole = read(fresh, nullptr);
        EXPECT_EQ(titles(plan.overdue), titles(whole.overdue));
        EXPECT_EQ(titles(plan.dueToday), titles(whole.dueToday));
        EXPECT_EQ(patched, step.patched);
        store->setNow([now] { return now; });
        EXPECT_EQ(titles(store->overdueTasks()), titles(whole.overdue)) << "the store reads the same lists";
        EXPECT_FALSE(whole.overdue.isEmpty());
        EXPECT_FALSE(whole.dueToday.isEmpty());
    }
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
