// Quick add: every field a typed line names lands on the stored task, and the
// task lands in the right project and section. Now is Friday 14 March 2025,
// 09:00 in Berlin.

#include "TaskOpsSupport.h"

namespace qiro::taskstest {
namespace {

class QuickAddTest : public TaskStoreTest {
protected:
    QUuid home = addProject(QStringLiteral("Home"));
    QUuid work = addProject(QStringLiteral("Work"));
    QUuid calls = addSection(home, QStringLiteral("Calls"));

    TaskItem add(const QString& line, std::optional<QUuid> project = std::nullopt,
                 std::optional<QUuid> parent = std::nullopt, std::optional<Due> defaultDue = std::nullopt) {
        const std::optional<TaskItem> t = store->quickAdd(line, project, parent, defaultDue);
        EXPECT_TRUE(t) << line.toStdString();
        return t.value_or(TaskItem());
    }
    QList<Reminder> remindersOf(const QUuid& id) const {
        QList<Reminder> out;
        for (const Reminder& r : snap().reminders) {
            if (r.taskID == id)
                out.append(r);
        }
        return out;
    }
};

TEST_F(QuickAddTest, EveryParsedFieldIsStored) {
    open();
    const TaskItem t = add(QStringLiteral("Call Dad sunday 6pm p2 #home /calls @errand remind 1h before for 90 min"));
    EXPECT_EQ(t.content(), QStringLiteral("Call Dad"));
    EXPECT_EQ(t.projectID(), home) << "a project word in another letter case";
    EXPECT_EQ(t.sectionID(), calls);
    EXPECT_EQ(t.priority(), Priority::p2);
    EXPECT_EQ(t.labels(), QStringList{QStringLiteral("errand")});
    EXPECT_TRUE(snap().labels.contains(QStringLiteral("errand"))) << "the label is registered";
    ASSERT_TRUE(t.due());
    EXPECT_EQ(t.due()->date, at(2025, 3, 16, 18, 0));
    EXPECT_TRUE(t.due()->hasTime);
    ASSERT_EQ(remindersOf(t.id()).size(), 1);
    EXPECT_EQ(remindersOf(t.id())[0].kind, Reminder::Kind::relative(60));
    EXPECT_FALSE(remindersOf(t.id())[0].isSnooze);
    EXPECT_EQ(store->duration(t.id()), 90) << "the duration places a block on the day plan";
    EXPECT_FALSE(t.isCompleted());
    EXPECT_EQ(t.createdAt(), clockNow);
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(QuickAddTest, ALineOfFieldWordsOnlyStoresNothing) {
    open();
    const Mark start = mark();
    EXPECT_FALSE(store->quickAdd(QStringLiteral("#Home @errand p1")));
    EXPECT_FALSE(store->quickAdd(QStringLiteral("   \t ")));
    expectUnchanged(start);
}

TEST_F(QuickAddTest, TheProjectComesFromTheParentThePageOrTheLine) {
    const QUuid parent = addTask(home, QStringLiteral("parent"));
    open();
    EXPECT_EQ(add(QStringLiteral("on the page"), work).projectID(), work);
    EXPECT_EQ(add(QStringLiteral("nowhere")).projectID(), store->inbox().id);
    const TaskItem sub = add(QStringLiteral("a step"), work, parent);
    EXPECT_EQ(sub.projectID(), home) << "the parent's project wins over the page's";
    EXPECT_EQ(sub.parentID(), parent);
    EXPECT_EQ(add(QStringLiteral("elsewhere #work"), home).projectID(), work);
    EXPECT_EQ(add(QStringLiteral("lost page"), QUuid::createUuid()).projectID(), store->inbox().id)
        << "a project that does not exist is not used";
}

// Regression: a project word on a subtask line used to leave the subtask in
// another project than its parent.
TEST_F(QuickAddTest, AProjectWordOnASubtaskLineFilesItAtTheTopLevelThere) {
    const QUuid parent = addTask(home, QStringLiteral("parent"));
    open();
    const TaskItem t = add(QStringLiteral("a step #work"), std::nullopt, parent);
    EXPECT_EQ(t.projectID(), work);
    EXPECT_FALSE(t.parentID());
    EXPECT_TRUE(treesHoldTogether());
    const TaskItem same = add(QStringLiteral("b step #home"), std::nullopt, parent);
    EXPECT_EQ(same.parentID(), parent) << "naming the parent's own project keeps the link";
}

TEST_F(QuickAddTest, AnUnknownProjectNameCreatesASlateProject) {
    open();
    const TaskItem t = add(QStringLiteral("Book flights #Travel"));
    const std::optional<Project> created = store->project(t.projectID());
    ASSERT_TRUE(created);
    EXPECT_EQ(created->name, QStringLiteral("Travel"));
    EXPECT_EQ(created->color, ProjectColor::slate);
    EXPECT_FALSE(created->parentID);
    EXPECT_EQ(store->projectNamed(QStringLiteral("TRAVEL")), created->id);
}

TEST_F(QuickAddTest, SectionWordsMatchOnlyUnarchivedSectionsOfTheTasksProject) {
    const QUuid parent = addTask(home, QStringLiteral("parent"));
    ProjectSection shelved = section(home, QStringLiteral("Shelved"));
    shelved.archived = true;
    doc.sections.append(shelved);
    addSection(work, QStringLiteral("Desk"));
    open();
    EXPECT_FALSE(add(QStringLiteral("x /shelved"), home).sectionID());
    EXPECT_FALSE(add(QStringLiteral("y /desk"), home).sectionID()) << "a section of another project";
    EXPECT_FALSE(add(QStringLiteral("z /nothing"), home).sectionID()) << "no section is created";
    EXPECT_EQ(snap().sections.size(), 3);
    const TaskItem sub = add(QStringLiteral("w /calls"), std::nullopt, parent);
    EXPECT_EQ(sub.sectionID(), stored(parent).sectionID()) << "a subtask ignores section words";
}

TEST_F(QuickAddTest, DatesFromTheLineTheCallerOrNowhere) {
    open();
    const Due slot(at(2025, 3, 20, 10, 0), true, QStringLiteral("Mar 20"), false);
    EXPECT_EQ(add(QStringLiteral("plain"), std::nullopt, std::nullopt, slot).due(), slot);
    EXPECT_FALSE(add(QStringLiteral("never no date"), std::nullopt, std::nullopt, slot).due())
        << "no date wins over the caller's default";
    EXPECT_EQ(add(QStringLiteral("soon tomorrow"), std::nullopt, std::nullopt, slot).due()->date, at(2025, 3, 15));
    EXPECT_EQ(add(QStringLiteral("no priority")).priority(), Priority::p4);
}

TEST_F(QuickAddTest, AStartDateNeverLiesAfterTheDue) {
    open();
    const TaskItem onlyStart = add(QStringLiteral("Plan starts mar 20"));
    EXPECT_EQ(onlyStart.startDate(), at(2025, 3, 20));
    ASSERT_TRUE(onlyStart.due());
    EXPECT_EQ(onlyStart.due()->date, at(2025, 3, 20));
    EXPECT_FALSE(onlyStart.due()->hasTime);
    EXPECT_EQ(onlyStart.due()->string, QStringLiteral("Mar 20, 2025"));

    const TaskItem earlierDue = add(QStringLiteral("Paint mar 18 starts mar 20"));
    EXPECT_EQ(earlierDue.due()->date, at(2025, 3, 20)) << "the due moves to the start day";

    const TaskItem laterDue = add(QStringLiteral("Write mar 25 5pm starts mar 20"));
    EXPECT_EQ(laterDue.startDate(), at(2025, 3, 20));
    EXPECT_EQ(laterDue.due()->date, at(2025, 3, 25, 17, 0)) << "a due after the start stays";
}

TEST_F(QuickAddTest, ARecurrenceEndingAfterALengthOfTimeIsWrittenAsADate) {
    open();
    const TaskItem limited = add(QStringLiteral("Stretch every day for 2 weeks"));
    ASSERT_TRUE(limited.due());
    EXPECT_TRUE(limited.due()->isRecurring);
    EXPECT_EQ(limited.due()->string, QStringLiteral("every day ending 3/28/2025"));
    const TaskItem open = add(QStringLiteral("Stretch every day"));
    EXPECT_EQ(open.due()->string, QStringLiteral("every day"));
}

TEST_F(QuickAddTest, RemindersAreStoredOnceAndNoReminderExcludesTheTask) {
    open();
    const TaskItem t = add(QStringLiteral("Pack tomorrow 9am remind at time remind at the time remind 1d before"));
    QList<Reminder::Kind> kinds;
    for (const Reminder& r : remindersOf(t.id()))
        kinds.append(r.kind);
    EXPECT_EQ(kinds, (QList<Reminder::Kind>{Reminder::Kind::relative(0), Reminder::Kind::relative(1440)}));
    const TaskItem quiet = add(QStringLiteral("Nap tomorrow 2pm no reminder"));
    EXPECT_TRUE(snap().reminderSettings.excludedTaskIDs.contains(quiet.id()));
    EXPECT_TRUE(remindersOf(quiet.id()).isEmpty());
}

TEST_F(QuickAddTest, EachNewTaskSortsAfterTheLast) {
    open();
    const TaskItem first = add(QStringLiteral("first"));
    const TaskItem second = add(QStringLiteral("second"));
    EXPECT_GT(second.childOrder(), first.childOrder());
    EXPECT_GT(second.dayOrder(), first.dayOrder());
}

TEST_F(QuickAddTest, InsertTaskRefusesTakenIdsAndDanglingReferences) {
    const QUuid existing = addTask(home, QStringLiteral("existing"));
    open();
    const Mark start = mark();
    TaskItem copy = stored(existing);
    copy.setContent(QStringLiteral("changed"));
    EXPECT_FALSE(store->insertTask(copy));
    EXPECT_FALSE(store->insertTask(task(QUuid::createUuid(), QStringLiteral("no project"))));
    EXPECT_FALSE(store->insertTask(task(home, QStringLiteral("no parent"), QUuid::createUuid())));
    EXPECT_FALSE(store->insertTask(task(work, QStringLiteral("parent elsewhere"), existing)));
    expectUnchanged(start);
    EXPECT_EQ(stored(existing).content(), QStringLiteral("existing"));

    TaskItem labelled = task(home, QStringLiteral("labelled"));
    labelled.setLabels({QStringLiteral("Big  Deal")});
    EXPECT_TRUE(store->insertTask(labelled));
    EXPECT_EQ(stored(labelled.id()).labels(), QStringList{QStringLiteral("Big_Deal")});
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(QuickAddTest, AddTaskBuildsATaskFromExplicitFields) {
    open();
    const TaskItem t = store->addTask(QStringLiteral("Explicit"), work, std::nullopt, Priority::p1,
                                      {QStringLiteral("one"), QStringLiteral("ONE")});
    EXPECT_EQ(stored(t.id()).labels(), QStringList{QStringLiteral("one")});
    EXPECT_EQ(stored(t.id()).priority(), Priority::p1);
    EXPECT_EQ(stored(t.id()).projectID(), work);
}

}  // namespace
}  // namespace qiro::taskstest
