// Duplicating a task with its subtree, and where the copy lands.

#include "TaskOpsSupport.h"

namespace qiro::taskstest {
namespace {

class DuplicateTest : public TaskStoreTest {
protected:
    QUuid home = addProject(QStringLiteral("Home"));
};

TEST_F(DuplicateTest, TheCopyIsANewTreeOfTheSameShapeRightAfterTheOriginal) {
    const QUuid s = addSection(home, QStringLiteral("S"));
    TaskItem original = due(task(home, QStringLiteral("Trip"), std::nullopt, 1), at(2025, 3, 20));
    original.setSectionID(s);
    original.setLabels({QStringLiteral("travel")});
    original.setPriority(Priority::p2);
    original.setStartDate(at(2025, 3, 18));
    original.setResult(TaskResult(TaskResult::Kind::summary, QStringLiteral("n"), QStringLiteral("b"), std::nullopt,
                                  std::nullopt, at(2025, 3, 10), std::nullopt, std::nullopt));
    const QUuid id = addTask(original);
    TaskItem next = task(home, QStringLiteral("Next"), std::nullopt, 2);
    next.setSectionID(s);
    addTask(next);
    const QUuid child = addTask(home, QStringLiteral("Pack"), id, 5);
    const QUuid grand = addTask(completed(task(home, QStringLiteral("Socks"), child, 7), at(2025, 3, 12)));
    doc.reminderSettings.excludedTaskIDs.insert(id);
    doc.reminders.append(Reminder(QUuid::createUuid(), id, Reminder::Kind::relative(30)));
    doc.reminders.append(Reminder(QUuid::createUuid(), id, Reminder::Kind::absolute(at(2025, 3, 19, 12)), true));
    open();

    const std::optional<TaskItem> copy = store->duplicateTask(id);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id(), id);
    EXPECT_EQ(copy->content(), QStringLiteral("Trip"));
    EXPECT_EQ(copy->childOrder(), 1.5) << "between the original and the next sibling";
    EXPECT_EQ(copy->sectionID(), s);
    EXPECT_EQ(copy->labels(), original.labels());
    EXPECT_EQ(copy->due(), original.due());
    EXPECT_EQ(copy->startDate(), original.startDate());
    EXPECT_EQ(copy->priority(), Priority::p2);
    EXPECT_FALSE(copy->result()) << "nothing the assistant produced is copied";
    EXPECT_TRUE(snap().reminderSettings.excludedTaskIDs.contains(copy->id()));

    QList<Reminder> copied;
    for (const Reminder& r : snap().reminders) {
        if (r.taskID == copy->id())
            copied.append(r);
    }
    ASSERT_EQ(copied.size(), 1) << "snoozes are not copied";
    EXPECT_EQ(copied[0].kind, Reminder::Kind::relative(30));
    EXPECT_FALSE(copied[0].isSnooze);

    const QList<TaskItem> copiedChildren = store->children(copy->id());
    ASSERT_EQ(titles(copiedChildren), QStringList{QStringLiteral("Pack")});
    EXPECT_NE(copiedChildren[0].id(), child);
    EXPECT_EQ(copiedChildren[0].childOrder(), 5) << "subtasks keep their keys";
    const QList<TaskItem> copiedGrand = store->children(copiedChildren[0].id());
    ASSERT_EQ(titles(copiedGrand), QStringList{QStringLiteral("Socks")});
    EXPECT_FALSE(copiedGrand[0].isCompleted()) << "a completed subtask is copied open";
    EXPECT_EQ(store->children(child).size(), 1) << "the original tree is untouched";
    EXPECT_TRUE(stored(grand).isCompleted());
    EXPECT_TRUE(treesHoldTogether());
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(DuplicateTest, TheLastSiblingsCopyGoesOneAfterItAndAMissingTaskGivesNone) {
    const QUuid only = addTask(home, QStringLiteral("Only"), std::nullopt, 4);
    open();
    EXPECT_EQ(store->duplicateTask(only)->childOrder(), 5);
    const Mark start = mark();
    EXPECT_FALSE(store->duplicateTask(QUuid::createUuid()));
    expectUnchanged(start);
}

}  // namespace
}  // namespace qiro::taskstest
