// Reminder notifications on a pinned clock: the moment, the actions and their
// effects, the rebuild after changes, the 64 held firings and the wake-up.

#include "app/support/FakePlatform.h"

#include "Qiro/Platform/ShiftedWallClock.h"
#include "Qiro/Shell/ReminderScheduler.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using ::testing::ElementsAre;

Instant at(int day, int hour, int minute = 0) {
    return Instant::fromDateTime(QDateTime(QDate(2025, 3, day), QTime(hour, minute), Qt::UTC));
}

// An in-memory store, the scheduler and its fakes, on Friday 14 March 2025 at 09:00 UTC.
struct Rig {
    Rig() {
        store.setNow([this] { return clock.now(); });
        store.setDefaultReminder(false, 0);  // each test names its reminders
    }

    // A task due at `due` (timed) with a reminder `minutesBefore` it.
    QUuid addTask(const QString& title, Instant due, int minutesBefore) {
        const TaskItem task = store.addTask(title, store.inbox().id, Due(due, true, {}, false), Priority::p4, {});
        store.addReminder(Reminder::Kind::relative(minutesBefore), task.id(), false);
        return task.id();
    }

    test::FakeWallClock clock{at(14, 9)};
    Store store{std::nullopt, CivilCalendar(QStringLiteral("UTC")), nullptr};
    test::FakeNotificationCenter center;
    ReminderScheduler scheduler{store, center, clock};
};

class ReminderSchedulerTest : public ::testing::Test, protected Rig {};

TEST_F(ReminderSchedulerTest, ShowsEachReminderAtItsMomentWithTheFourActions) {
    const QUuid id = addTask(QStringLiteral("Call Dad"), at(14, 18), 30);
    scheduler.start();
    EXPECT_THAT(clock.armed(), ElementsAre(at(14, 17, 30)));

    clock.advanceTo(at(14, 17, 29));
    EXPECT_TRUE(center.posted.empty());
    clock.advanceTo(at(14, 17, 30));
    ASSERT_EQ(center.posted.size(), 1u);
    const Notification& n = center.posted.front();
    EXPECT_EQ(n.key, id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(n.title, QStringLiteral("Call Dad"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(6:00.?PM|18:00)$")).match(n.body).hasMatch())
        << n.body.toStdString();
    QStringList actions;
    for (const auto& [key, label] : n.actions) {
        actions << key;
        EXPECT_FALSE(label.isEmpty());
    }
    EXPECT_THAT(actions, ElementsAre("default", "complete", "snooze30", "snooze3h", "snoozeTomorrow"));

    // Shown once, never again.
    clock.advanceTo(at(14, 23));
    EXPECT_EQ(center.posted.size(), 1u);
}

TEST_F(ReminderSchedulerTest, EachActionDoesWhatItSays) {
    struct Case {
        const char* action;
        std::optional<Instant> snoozedUntil;  // none: no snooze is added
        bool completed;
        bool opened;
    };
    const Case cases[] = {
        {"complete", std::nullopt, true, false},
        {"snooze30", at(14, 18, 0), false, false},
        {"snooze3h", at(14, 20, 30), false, false},
        {"snoozeTomorrow", at(15, 17, 30), false, false},
        {"default", std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Rig fresh;
        std::vector<QUuid> opened;
        fresh.scheduler.setOpenTask([&](const QUuid& id) { opened.push_back(id); });
        const QUuid id = fresh.addTask(QStringLiteral("Call Dad"), at(14, 18), 30);
        fresh.scheduler.start();
        fresh.clock.advanceTo(at(14, 17, 30));
        ASSERT_EQ(fresh.center.posted.size(), 1u);

        fresh.center.invoke(fresh.center.posted.front().key, QString::fromLatin1(c.action));

        ASSERT_TRUE(fresh.store.task(id));
        EXPECT_EQ(fresh.store.task(id)->isCompleted(), c.completed);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        QList<Reminder> snoozes;
        for (const Reminder& r : fresh.store.snapshot().reminders) {
            if (r.isSnooze.value_or(false))
                snoozes << r;
        }
        if (c.snoozedUntil) {
            ASSERT_EQ(snoozes.size(), 1);
            ASSERT_TRUE(snoozes.front().kind.isAbsolute());
            EXPECT_EQ(snoozes.front().kind.asAbsolute()->at, *c.snoozedUntil);
            EXPECT_EQ(snoozes.front().taskID, id);
            // The snooze shows again at its moment.
            QCoreApplication::processEvents();
            fresh.clock.advanceTo(*c.snoozedUntil);
            EXPECT_EQ(fresh.center.posted.size(), 2u);
        } else {
            EXPECT_TRUE(snoozes.isEmpty());
        }
        if (!c.opened) {
            EXPECT_THAT(fresh.center.withdrawn, ElementsAre(fresh.center.posted.front().key));
        }
    }
}

// Until the application model takes "Complete" over, the store completes; with
// the model, its completeIfOpen decides (it knows the completions being held).
TEST_F(ReminderSchedulerTest, CompleteGoesThroughTheCompleteIfOpenSeam) {
    std::vector<QUuid> asked;
    scheduler.setCompleteIfOpen([&](const QUuid& id) { asked.push_back(id); });
    const QUuid id = addTask(QStringLiteral("Call Dad"), at(14, 18), 30);
    scheduler.start();
    clock.advanceTo(at(14, 17, 30));
    ASSERT_EQ(center.posted.size(), 1u);
    center.invoke(center.posted.front().key, QStringLiteral("complete"));
    EXPECT_THAT(asked, ElementsAre(id));
    ASSERT_TRUE(store.task(id));
    EXPECT_FALSE(store.task(id)->isCompleted());
}

TEST_F(ReminderSchedulerTest, ManyChangesInOneTurnRebuildOnce) {
    scheduler.start();
    const int armsBefore = clock.arms;
    for (int i = 0; i < 10; ++i)
        addTask(QStringLiteral("Task %1").arg(i), at(14, 12 + i % 6), 15);
    EXPECT_EQ(clock.arms, armsBefore);  // nothing until the event loop turns
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.arms, armsBefore + 1);
    EXPECT_EQ(scheduler.scheduled().size(), 10);
}

TEST_F(ReminderSchedulerTest, HoldsTheNext64FiringsSoonestFirst) {
    for (int i = 0; i < 100; ++i)
        addTask(QStringLiteral("Task %1").arg(i), at(14, 10).adding(60.0 * (100 - i)), 0);
    scheduler.start();
    ASSERT_EQ(scheduler.scheduled().size(), ReminderScheduler::kLimit);
    for (qsizetype i = 1; i < scheduler.scheduled().size(); ++i)
        EXPECT_LT(scheduler.scheduled()[i - 1].date, scheduler.scheduled()[i].date);
    EXPECT_EQ(scheduler.scheduled().front().date, at(14, 10, 1));

    clock.advanceTo(at(14, 10, 1));
    EXPECT_EQ(center.posted.size(), 1u);
    EXPECT_EQ(scheduler.scheduled().size(), ReminderScheduler::kLimit);  // the 65th moved up
}

// Asleep across a reminder: it shows once on waking; reminders due before the
// program started never show.
TEST_F(ReminderSchedulerTest, AFiringMissedAsleepShowsOnceOnWaking) {
    addTask(QStringLiteral("Before the start"), at(14, 8, 30), 0);
    const QUuid id = addTask(QStringLiteral("Asleep"), at(14, 12), 0);
    scheduler.start();

    clock.jumpTo(at(14, 15));
    ASSERT_EQ(center.posted.size(), 1u);
    EXPECT_EQ(center.posted.front().key, id.toString(QUuid::WithoutBraces));
    clock.jumpTo(at(14, 15, 1));
    scheduler.deliverDue();
    clock.advanceTo(at(14, 16));
    EXPECT_EQ(center.posted.size(), 1u);
}

TEST_F(ReminderSchedulerTest, ATaskCompletedOrDeletedBeforeItsMomentIsNotShown) {
    const QUuid done = addTask(QStringLiteral("Done already"), at(14, 12), 0);
    const QUuid gone = addTask(QStringLiteral("Deleted"), at(14, 12), 0);
    scheduler.start();
    store.complete(done);
    store.deleteTasks(gone);
    // The change lands in the same turn as the moment, before the rebuild.
    clock.advanceTo(at(14, 12));
    EXPECT_TRUE(center.posted.empty());
}

// The clock the journeys move (a shift read from a file) jumps two hours
// ahead past a task's "5 minutes before" and the default reminder, and past
// another task's one reminder: each task rings once, and a snooze counts
// from the task's latest moment.
TEST(ReminderJump, RemindersOfOneTaskDueTogetherRingOnce) {
    QTemporaryDir folder;
    const QString shiftFile = folder.filePath(QStringLiteral("clock-shift"));
    auto base = std::make_unique<test::FakeWallClock>(at(14, 9));
    ShiftedWallClock clock(std::move(base), shiftFile);
    Store store{std::nullopt, CivilCalendar(QStringLiteral("UTC")), nullptr};
    store.setNow([&clock] { return clock.now(); });
    store.setDefaultReminder(true, 30);
    test::FakeNotificationCenter center;
    ReminderScheduler scheduler{store, center, clock};

    const TaskItem rent = store.addTask(QStringLiteral("Pay the rent"), store.inbox().id,
                                        Due(at(14, 10), true, {}, false), Priority::p4, {});
    store.addReminder(Reminder::Kind::relative(5), rent.id(), false);
    const TaskItem dad = store.addTask(QStringLiteral("Call Dad"), store.inbox().id,
                                       Due(at(14, 10, 30), true, {}, false), Priority::p4, {});
    store.setUsesDefaultReminder(false, dad.id());
    store.addReminder(Reminder::Kind::relative(0), dad.id(), false);
    scheduler.start();
    ASSERT_EQ(scheduler.scheduled().size(), 3);

    QFile shift(shiftFile);
    ASSERT_TRUE(shift.open(QIODevice::WriteOnly));
    shift.write("7200");
    shift.close();
    clock.readShift();
    QCoreApplication::processEvents();

    QStringList titles;
    for (const Notification& n : center.posted)
        titles << n.title;
    EXPECT_THAT(titles, ElementsAre("Pay the rent", "Call Dad"));

    // Tomorrow counts from 09:55, the later of the two.
    center.invoke(rent.id().toString(QUuid::WithoutBraces), QStringLiteral("snoozeTomorrow"));
    std::optional<Instant> until;
    for (const Reminder& r : store.snapshot().reminders)
        if (r.isSnooze.value_or(false) && r.kind.isAbsolute())
            until = r.kind.asAbsolute()->at;
    EXPECT_EQ(until, std::optional<Instant>(at(15, 9, 55)));
}

TEST(ReminderSnooze, TomorrowKeepsTheWallTimeAndSkipsAMissingHour) {
    const CivilCalendar berlin(QStringLiteral("Europe/Berlin"));
    const Instant now = berlin.instant(CivilDate{2025, 3, 29}, 2, 40);
    const Instant fired = berlin.instant(CivilDate{2025, 3, 29}, 2, 30);
    // 02:30 does not exist on 30 March in Berlin: the next valid time is 03:00.
    EXPECT_EQ(ReminderScheduler::snoozeEnd(QStringLiteral("snoozeTomorrow"), now, fired, berlin),
              berlin.instant(CivilDate{2025, 3, 30}, 3, 0));
    EXPECT_EQ(ReminderScheduler::snoozeEnd(QStringLiteral("snoozeTomorrow"), now.adding(3600), fired, berlin),
              berlin.instant(CivilDate{2025, 3, 30}, 3, 0));
    EXPECT_EQ(ReminderScheduler::snoozeEnd(QStringLiteral("snooze30"), now, fired, berlin), now.adding(1800));
    EXPECT_EQ(ReminderScheduler::snoozeEnd(QStringLiteral("snooze3h"), now, fired, berlin), now.adding(10800));
}

}  // namespace
}  // namespace qiro
