// Reminders: the firings across the store (stored, default and snoozed
// reminders, exclusions, completed and archived tasks, DST), a task's effective
// reminders, adding and removing reminders, the reconciliation of a field
// edit, and the default reminder's settings.

#include "DatesSupport.h"

namespace qiro {
namespace {

using namespace datestest;

Reminder reminder(const TaskItem& t, Reminder::Kind kind, std::optional<bool> snooze = std::nullopt) {
    return Reminder(QUuid::createUuid(), t.id(), kind, snooze);
}

struct Firing {
    QString task;
    Instant at;
    friend bool operator==(const Firing&, const Firing&) = default;
};

void PrintTo(const Firing& f, std::ostream* os) {
    *os << f.task.toStdString() << " at " << f.at.isoString().toStdString();
}

QList<Firing> firings(const QList<ScheduledReminder>& list) {
    QList<Firing> out;
    for (const ScheduledReminder& s : list)
        out.append({s.task.content(), s.date});
    return out;
}

// The clock: Tue 2026-03-10 08:00 in Berlin; the default reminder is on at 30 minutes.
class RemindersTest : public DatesFixture {};

TEST_F(RemindersTest, DefaultReminderFiresBeforeATimedDueOnly) {
    addTask(QStringLiteral("Timed"), timed(day(2026, 3, 10, 15)));
    addTask(QStringLiteral("All day"), allDay(day(2026, 3, 10)));
    addTask(QStringLiteral("Undated"));
    open();
    EXPECT_EQ(firings(store->scheduledReminders(clockNow)),
              (QList<Firing>{{QStringLiteral("Timed"), day(2026, 3, 10, 14, 30)}}));
}

TEST_F(RemindersTest, ExclusionsDuplicatesAndOrder) {
    const TaskItem excluded = addTask(QStringLiteral("Excluded"), timed(day(2026, 3, 10, 15)));
    doc.reminderSettings.excludedTaskIDs.insert(excluded.id());
    doc.reminders.append(reminder(excluded, Reminder::Kind::relative(10)));
    const TaskItem same = addTask(QStringLiteral("Default minutes"), timed(day(2026, 3, 10, 16)));
    doc.reminders.append(reminder(same, Reminder::Kind::relative(30)));
    const TaskItem twice = addTask(QStringLiteral("Twice"), timed(day(2026, 3, 10, 17)));
    doc.reminders.append(reminder(twice, Reminder::Kind::absolute(day(2026, 3, 10, 16, 30))));
    const TaskItem tie = addTask(QStringLiteral("Tie"), timed(day(2026, 3, 10, 17)));
    open();
    const QList<Firing> expected = {
        {QStringLiteral("Excluded"), day(2026, 3, 10, 14, 50)},         // its own 10 minutes only
        {QStringLiteral("Default minutes"), day(2026, 3, 10, 15, 30)},  // once, not twice
        {QStringLiteral("Twice"), day(2026, 3, 10, 16, 30)},            // absolute = default: once
        {QStringLiteral("Tie"), day(2026, 3, 10, 16, 30)},              // same moment: task order
    };
    EXPECT_EQ(firings(store->scheduledReminders(clockNow)), expected);
}

TEST_F(RemindersTest, CompletedAndArchivedTasksFireNothing) {
    Project shelved(QUuid::createUuid(), QStringLiteral("Old"), ProjectColor::sage, 2, false, false);
    shelved.archived = true;
    doc.projects.append(shelved);
    doc.projects[0].archived = true;  // an archived Inbox still reminds
    addTask(QStringLiteral("Done"), timed(day(2026, 3, 10, 15)));
    doc.tasks.last().setCompletedAt(day(2026, 3, 9));
    addTask(QStringLiteral("Shelved"), timed(day(2026, 3, 10, 15)), std::nullopt, shelved.id);
    addTask(QStringLiteral("Inbox"), timed(day(2026, 3, 10, 15)), std::nullopt, Project::inboxID());
    open();
    EXPECT_EQ(firings(store->scheduledReminders(clockNow)),
              (QList<Firing>{{QStringLiteral("Inbox"), day(2026, 3, 10, 14, 30)}}));
}

TEST_F(RemindersTest, FiringsStrictlyAfterAndBeforeTheBounds) {
    addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
    open();
    const Instant fire = day(2026, 3, 10, 14, 30);
    EXPECT_TRUE(store->scheduledReminders(fire).isEmpty());
    EXPECT_EQ(store->scheduledReminders(fire.adding(-1)).size(), 1);
    EXPECT_TRUE(store->scheduledReminders(clockNow, fire).isEmpty()) << "the end bound is exclusive";
    EXPECT_EQ(store->scheduledReminders(clockNow, fire.adding(1)).size(), 1);
}

TEST_F(RemindersTest, SnoozeFiresWithoutStoppingTheDefault) {
    const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
    doc.reminders.append(reminder(t, Reminder::Kind::absolute(day(2026, 3, 10, 9)), true));
    open();
    const QList<Firing> expected = {{QStringLiteral("T"), day(2026, 3, 10, 9)},
                                    {QStringLiteral("T"), day(2026, 3, 10, 14, 30)}};
    EXPECT_EQ(firings(store->scheduledReminders(clockNow)), expected);
}

// A relative reminder counts real minutes: an hour before 03:30 on the day the
// clocks spring forward is 01:30, two wall-clock hours earlier.
TEST_F(RemindersTest, RelativeRemindersCountElapsedMinutesOverDST) {
    struct Case {
        const char* name;
        const char* zone;
        CivilDateTime due;
        std::int64_t minutes;
        CivilDateTime fires;
    };
    const Case cases[] = {
        {"berlin_spring", "Europe/Berlin", {{2026, 3, 29}, 3, 30}, 60, {{2026, 3, 29}, 1, 30}},
        {"new_york_autumn", "America/New_York", {{2026, 11, 1}, 2, 30}, 120, {{2026, 11, 1}, 1, 30}},
        {"lord_howe_spring", "Australia/Lord_Howe", {{2026, 10, 4}, 3, 0}, 60, {{2026, 10, 4}, 1, 30}},
        {"kathmandu", "Asia/Kathmandu", {{2026, 3, 11}, 0, 10}, 30, {{2026, 3, 10}, 23, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zone = QString::fromLatin1(c.zone);
        const CivilCalendar cal = calendar(zone);
        doc.tasks.clear();
        doc.reminderSettings.isEnabled = false;
        const TaskItem t = addTask(QStringLiteral("T"), timed(cal.instant(c.due)));
        doc.reminders = {reminder(t, Reminder::Kind::relative(c.minutes))};
        clockNow = cal.instant(CivilDate{2026, 1, 1});
        open();
        const QList<ScheduledReminder> list = store->scheduledReminders(clockNow);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.first().date, cal.instant(c.fires)) << show(list.first().date, zone);
        store.reset();
    }
}

TEST_F(RemindersTest, UpcomingRemindersPutTheDefaultFirst) {
    const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
    const Reminder own = reminder(t, Reminder::Kind::relative(10));
    doc.reminders.append(own);
    const QUuid gone = QUuid::createUuid();
    const Reminder orphan(QUuid::createUuid(), gone, Reminder::Kind::relative(5));
    doc.reminders.append(orphan);
    open();
    EXPECT_EQ(store->upcomingReminders(t.id()),
              (QList<Reminder>{Reminder(t.id(), t.id(), Reminder::Kind::relative(30)), own}));
    EXPECT_EQ(store->upcomingReminders(gone), QList<Reminder>{orphan});
}

// MARK: Adding

TEST_F(RemindersTest, AddReminderOncePerKind) {
    const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
    open();
    store->addReminder(Reminder::Kind::relative(15), t.id(), false);
    store->addReminder(Reminder::Kind::absolute(day(2026, 3, 10, 9)), t.id(), true);
    ASSERT_EQ(store->snapshot().reminders.size(), 2);
    EXPECT_EQ(store->snapshot().reminders.at(0).isSnooze, std::nullopt) << "never a stored false";
    EXPECT_EQ(store->snapshot().reminders.at(1).isSnooze, true);
    const Mark before = mark();
    store->addReminder(Reminder::Kind::relative(15), t.id(), true);
    store->addReminder(Reminder::Kind::absolute(day(2026, 3, 10, 9)), t.id(), false);
    store->addReminder(Reminder::Kind::relative(15), QUuid::createUuid(), false);
    expectUnchanged(before);
}

// MARK: Removing

TEST_F(RemindersTest, RemovingEachKindOfReminder) {
    struct Case {
        const char* name;
        int which;  // 0 the default (task id), 1 stored at the default minutes, 2 absolute, 3 other minutes
        bool excludes;
    };
    const Case cases[] = {
        {"default_reminder", 0, true},
        {"stored_at_the_default_minutes", 1, true},
        {"stored_absolute", 2, false},
        {"stored_other_minutes", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.tasks.clear();
        const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
        const QList<Reminder> own = {reminder(t, Reminder::Kind::relative(30)),
                                     reminder(t, Reminder::Kind::absolute(day(2026, 3, 10, 9))),
                                     reminder(t, Reminder::Kind::relative(5))};
        doc.reminders = own;
        open();
        const QUuid id = c.which == 0 ? t.id() : own.at(c.which - 1).id;
        const Mark before = mark();
        store->removeReminder(id);
        EXPECT_EQ(store->snapshot().reminderSettings.excludedTaskIDs.contains(t.id()), c.excludes);
        QList<Reminder> left = own;
        if (c.which > 0)
            left.removeAt(c.which - 1);
        EXPECT_EQ(store->snapshot().reminders, left);
        EXPECT_EQ(steps, before.steps + 1);
        EXPECT_EQ(store->revision(), before.revision + (c.excludes ? 2 : 1)) << "one change per step taken";
        store.reset();
    }
}

TEST_F(RemindersTest, RemovingAgainOrAnUnknownIdStillCountsAndSaves) {
    const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
    const Reminder own = reminder(t, Reminder::Kind::absolute(day(2026, 3, 10, 9)));
    doc.reminders.append(own);
    open();
    store->removeReminder(own.id);
    const struct {
        const char* name;
        QUuid id;
        quint64 revisions;  // the task's id counts its exclusion too
    } cases[] = {{"a stored reminder removed before", own.id, 1},
                 {"an id that names nothing", QUuid::createUuid(), 1},
                 {"the default of a task already excluded", t.id(), 2}};
    store->removeReminder(t.id());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mark before = mark();
        store->removeReminder(c.id);
        EXPECT_EQ(store->snapshot(), before.snapshot);
        EXPECT_EQ(store->revision(), before.revision + c.revisions);
        EXPECT_EQ(steps, before.steps + 1) << "a save is scheduled";
    }
}

// MARK: Reconciling a field edit

TEST_F(RemindersTest, NoReminderRemovesAllButSnoozesAndExcludes) {
    const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
    const Reminder snooze = reminder(t, Reminder::Kind::absolute(day(2026, 3, 10, 9)), true);
    doc.reminders = {reminder(t, Reminder::Kind::relative(10)), snooze, reminder(t, Reminder::Kind::relative(60))};
    open();
    store->applyReminders(t.id(), {Reminder::Kind::relative(10)}, {}, true);
    EXPECT_EQ(store->snapshot().reminders, QList<Reminder>{snooze});
    EXPECT_TRUE(store->snapshot().reminderSettings.excludedTaskIDs.contains(t.id()));
    EXPECT_EQ(store->upcomingReminders(t.id()), QList<Reminder>{snooze});
}

TEST_F(RemindersTest, ChangedKindsAreRemovedAndAdded) {
    const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
    doc.reminders = {reminder(t, Reminder::Kind::relative(10)), reminder(t, Reminder::Kind::relative(10))};
    open();
    store->applyReminders(t.id(), {Reminder::Kind::relative(10), Reminder::Kind::relative(30)},
                          {Reminder::Kind::relative(30), Reminder::Kind::relative(120)}, false);
    QList<Reminder::Kind> kinds;
    for (const Reminder& r : store->upcomingReminders(t.id()))
        kinds.append(r.kind);
    EXPECT_EQ(kinds, (QList<Reminder::Kind>{Reminder::Kind::relative(30), Reminder::Kind::relative(120)}))
        << "both copies of 10 go; the default stays; 120 is stored";
}

TEST_F(RemindersTest, TheDefaultsKindTakesAnExcludedTaskBack) {
    const TaskItem timedTask = addTask(QStringLiteral("Timed"), timed(day(2026, 3, 10, 15)));
    const TaskItem allDayTask = addTask(QStringLiteral("All day"), allDay(day(2026, 3, 10)));
    doc.reminderSettings.excludedTaskIDs = {timedTask.id(), allDayTask.id()};
    open();
    store->applyReminders(timedTask.id(), {}, {Reminder::Kind::relative(30)}, false);
    store->applyReminders(allDayTask.id(), {}, {Reminder::Kind::relative(30)}, false);
    EXPECT_FALSE(store->snapshot().reminderSettings.excludedTaskIDs.contains(timedTask.id()));
    EXPECT_TRUE(store->snapshot().reminderSettings.excludedTaskIDs.contains(allDayTask.id()));
    ASSERT_EQ(store->snapshot().reminders.size(), 1);
    EXPECT_EQ(store->snapshot().reminders.first().taskID, allDayTask.id());
}

// MARK: Settings

TEST_F(RemindersTest, DefaultReminderSettings) {
    const TaskItem t = addTask(QStringLiteral("T"), timed(day(2026, 3, 10, 15)));
    open();
    Mark before = mark();
    store->setDefaultReminder(true, -5);
    EXPECT_EQ(store->snapshot().reminderSettings.minutesBefore, 0);
    EXPECT_EQ(store->revision(), before.revision + 2);
    EXPECT_EQ(steps, before.steps + 1);

    before = mark();
    store->setUsesDefaultReminder(false, QUuid::createUuid());
    expectUnchanged(before);
    store->setUsesDefaultReminder(false, t.id());
    EXPECT_TRUE(store->snapshot().reminderSettings.excludedTaskIDs.contains(t.id()));
    store->setUsesDefaultReminder(true, t.id());
    EXPECT_TRUE(store->snapshot().reminderSettings.excludedTaskIDs.isEmpty());

    store->setResetSubtasks(false);
    EXPECT_FALSE(store->snapshot().resetSubtasks);
}

}  // namespace
}  // namespace qiro
