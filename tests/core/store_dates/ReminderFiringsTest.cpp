// The firings kept up to date by the change: after every kind of store change
// they are exactly what a pass over the whole store gives (same firings, same
// order), and a change of a few tasks is worked out for those tasks alone.

#include "DatesSupport.h"

#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Store/ReminderFirings.h"

#include <QCoreApplication>

namespace qiro {
namespace {

using namespace datestest;

struct Seen {
    QUuid task;
    QUuid reminder;
    Instant at;
    QString title;
    friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.title.toStdString() << " at " << s.at.isoString().toStdString();
}

QList<Seen> seen(const QList<ScheduledReminder>& list) {
    QList<Seen> out;
    for (const ScheduledReminder& s : list)
        out.append({s.task.id(), s.reminder.id, s.date, s.task.content()});
    return out;
}

class ReminderFiringsTest : public DatesFixture {};

TEST_F(ReminderFiringsTest, EveryKindOfChangeGivesWhatAWholePassGives) {
    QList<TaskItem> tasks;
    for (int i = 0; i < 40; ++i) {
        // Timed dues on the hour make ties between tasks; every fifth is all day.
        const Instant due = day(2026, 3, 10 + i % 6, 9 + i % 5);
        tasks.append(addTask(QStringLiteral("Task %1").arg(i), i % 5 == 4 ? allDay(due) : timed(due)));
        if (i % 7 == 0)
            doc.reminders.append(Reminder(QUuid::createUuid(), tasks.last().id(), Reminder::Kind::relative(10)));
    }
    Project archive(QUuid::createUuid(), QStringLiteral("Old"), ProjectColor::slate, 5, false, false);
    archive.archived = true;
    doc.projects.append(archive);
    open();

    // Writes every task of the store before the firings look again.
    const auto everyTask = [&](const std::function<void(TaskItem&)>& write) {
        for (const TaskItem& t : store->snapshot().tasks)
            store->update(t.id(), write);
    };

    ReminderFirings firings;
    Instant after = clockNow;
    EXPECT_FALSE(firings.update(store->snapshot(), after)) << "the first update is a whole pass";

    struct Step {
        const char* name;
        std::function<void()> change;
        bool incremental;  // worked out for the touched tasks alone
    };
    const QUuid home = this->home.id;
    const QList<Step> steps = {
        {"a new timed task", [&] { store->quickAdd(QStringLiteral("Call the bank tomorrow 9am")); }, true},
        {"a due moved to a tie", [&] { store->update(tasks[3].id(), [&](TaskItem& t) {
             t.setDue(timed(day(2026, 3, 10, 9))); }); }, true},
        {"a due removed", [&] { store->update(tasks[6].id(), [](TaskItem& t) { t.setDue(std::nullopt); }); }, true},
        {"a task completed", [&] { store->complete(tasks[8].id()); }, true},
        {"a title edited", [&] { store->update(tasks[9].id(), [](TaskItem& t) { t.setContent("Renamed"); }); }, true},
        {"two tasks in one turn", [&] {
             store->update(tasks[10].id(), [&](TaskItem& t) { t.setDue(timed(day(2026, 3, 12, 7))); });
             store->update(tasks[10].id(), [&](TaskItem& t) { t.setDue(timed(day(2026, 3, 12, 8))); });
             store->update(tasks[11].id(), [&](TaskItem& t) { t.setDue(timed(day(2026, 3, 13, 7))); });
         }, true},
        {"moved to an archived project", [&] { store->moveTasksToProject({tasks[12].id()}, archive.id); }, true},
        {"a stored reminder added", [&] { store->addReminder(Reminder::Kind::relative(45), tasks[13].id(), false); },
         false},
        {"the default reminder changed", [&] { store->setDefaultReminder(true, 15); }, false},
        {"a task deleted", [&] { store->deleteTasks(tasks[14].id()); }, false},
        {"a task after the deletion", [&] { store->update(tasks[15].id(), [&](TaskItem& t) {
             t.setDue(timed(day(2026, 3, 11, 11))); }); }, true},
        {"time passes", [&] { after = day(2026, 3, 11, 10); }, true},
        {"a project moved home", [&] { store->moveTasksToProject({tasks[16].id()}, home); }, true},
        // Most tasks at once: past the share followed task by task.
        {"every priority set at once", [&] { everyTask([](TaskItem& t) { t.setPriority(Priority::p1); }); }, true},
        {"every title edited at once", [&] { everyTask([](TaskItem& t) { t.setContent(t.content() + " (kept)"); }); },
         true},
        {"every due moved at once", [&] { everyTask([&](TaskItem& t) {
             if (t.due()) t.setDue(timed(t.due()->date.adding(3600))); }); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(firings.update(store->snapshot(), after), step.incremental);
        EXPECT_EQ(seen(firings.first(1000)), seen(Store::scheduledReminders(store->snapshot(), after)));
        EXPECT_GT(firings.size(), 0);
    }
}

// Worked out from the store, a pass from scratch looks only at the tasks its
// index says may still fire; after every kind of change the firings are
// still exactly a whole pass's.
TEST_F(ReminderFiringsTest, FromTheStoreEveryKindOfChangeGivesWhatAWholePassGives) {
    Project archive(QUuid::createUuid(), QStringLiteral("Old"), ProjectColor::slate, 5, false, false);
    archive.archived = true;
    doc.projects.append(archive);
    Project work(QUuid::createUuid(), QStringLiteral("Work"), ProjectColor::blue, 6, false, false);
    doc.projects.append(work);
    const auto remind = [&](const TaskItem& t, Reminder::Kind kind) {
        doc.reminders.append(Reminder(QUuid::createUuid(), t.id(), std::move(kind)));
    };
    // Ties on the hour; the days around the moment's (08:00) in both directions.
    QList<TaskItem> tasks;
    for (int i = 0; i < 24; ++i)
        tasks.append(addTask(QStringLiteral("Task %1").arg(i), timed(day(2026, 3, 8 + i % 5, 9 + i % 3)),
                             std::nullopt, i % 2 ? work.id : home.id));
    const TaskItem laterToday = addTask(QStringLiteral("Later today"), timed(day(2026, 3, 10, 18)));
    const TaskItem pastWithAfter = addTask(QStringLiteral("Overdue, reminded after"), timed(day(2026, 3, 10, 7)));
    remind(pastWithAfter, Reminder::Kind::relative(-120));
    const TaskItem longPast = addTask(QStringLiteral("Long past"), allDay(day(2026, 2, 1)));
    remind(longPast, Reminder::Kind::absolute(day(2026, 3, 12, 10)));
    const TaskItem undated = addTask(QStringLiteral("Undated"));
    remind(undated, Reminder::Kind::absolute(day(2026, 3, 11, 9)));
    addTask(QStringLiteral("Archived"), timed(day(2026, 3, 12, 9)), std::nullopt, archive.id);
    TaskItem done = addTask(QStringLiteral("Done"), timed(day(2026, 3, 12, 9)));
    done.setCompletedAt(day(2026, 3, 1));
    doc.tasks.last() = done;
    remind(tasks[20], Reminder::Kind::relative(10));
    open();

    // A document to import: its own project, dues on both sides of the moment,
    // stored reminders, one of its tasks due at the same minute as ours.
    Snapshot file;
    const Project imported(QUuid::createUuid(), QStringLiteral("Imported"), ProjectColor::sage, 1, false, false);
    file.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false),
                     imported};
    for (int i = 0; i < 12; ++i) {
        TaskItem t(QUuid::createUuid(), QStringLiteral("Imported %1").arg(i), QString(), Priority::p4,
                   i % 3 ? imported.id : Project::inboxID(), std::nullopt, {},
                   timed(day(2026, 3, 9 + i % 4, 9)), day(2026, 1, 1), i, 0);
        file.tasks.append(t);
        if (i % 4 == 1)
            file.reminders.append(Reminder(QUuid::createUuid(), t.id(), Reminder::Kind::relative(-60 * 24)));
    }

    ReminderFirings firings;
    Instant after = clockNow;
    Snapshot beforeArchive;
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const QList<Step> steps = {
        {"the first pass", [] {}},
        {"an import", [&] {
             bool landed = false;
             store->beginImport(DataPortability::importCopies(file).snapshot,
                                [&](const std::optional<QString>& failure) {
                                    EXPECT_FALSE(failure);
                                    landed = true;
                                });
             for (int turn = 0; !landed && turn < 1000; ++turn) {
                 storeWriterQueue().sync();
                 QCoreApplication::processEvents();
             }
             ASSERT_TRUE(landed);
         }},
        {"a task added", [&] { store->quickAdd(QStringLiteral("Call the bank tomorrow 9am")); }},
        {"a task deleted", [&] { store->deleteTasks(tasks[4].id()); }},
        {"moved between projects", [&] { store->moveTasksToProject({tasks[5].id(), tasks[6].id()}, work.id); }},
        {"moved to an archived project", [&] { store->moveTasksToProject({tasks[7].id()}, archive.id); }},
        {"a project archived", [&] {
             beforeArchive = store->snapshot();
             store->setProjectArchived(work.id, true);
         }},
        {"the archive undone", [&] {
             ASSERT_TRUE(store->restore(TalkStoreDelta::between(beforeArchive, store->snapshot()), std::nullopt));
         }},
        {"a task completed", [&] { store->complete(tasks[8].id()); }},
        {"time passes", [&] { after = day(2026, 3, 10, 9); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        firings.update(*store, after);
        EXPECT_EQ(seen(firings.first(1000)), seen(Store::scheduledReminders(store->snapshot(), after)));
        EXPECT_GT(firings.size(), 0);
    }
}

}  // namespace
}  // namespace qiro
