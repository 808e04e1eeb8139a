// The task operations the section and result operations stand on: subtasks in
// order, completing (with subtasks, or moving a repeating task on) and deleting
// a task with everything that points at it.

#include "StoreOpsSupport.h"

namespace qiro {
namespace {

using namespace opstest;

class CompletionDeletionTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home"));
    TaskItem parent = task(home.id, QStringLiteral("Parent"));
    TaskItem childA = task(home.id, QStringLiteral("A"), parent.id(), 2);
    TaskItem childB = task(home.id, QStringLiteral("B"), parent.id(), 1);
    TaskItem grandchild = task(home.id, QStringLiteral("Grandchild"), childA.id());
    TaskItem earlier = completed(task(home.id, QStringLiteral("Earlier"), parent.id(), 3), at(2025, 3, 13));
    TaskItem sibling = task(home.id, QStringLiteral("Sibling"));

    void SetUp() override {
        doc.projects = {home};
        doc.tasks = {parent, childA, childB, grandchild, earlier, sibling};
        open();
    }
};

TEST_F(CompletionDeletionTest, ChildrenByChildOrderCompletedIncluded) {
    EXPECT_EQ(titles(store->children(parent.id())), (QStringList{"B", "A", "Earlier"}));
    EXPECT_TRUE(store->children(sibling.id()).isEmpty());
    EXPECT_TRUE(store->children(QUuid::createUuid()).isEmpty());
}

TEST_F(CompletionDeletionTest, CompletingTakesOpenSubtasks) {
    store->complete(parent.id());
    for (const TaskItem& t : {parent, childA, childB, grandchild}) {
        EXPECT_EQ(stored(t.id()).completedAt(), clockNow) << t.content().toStdString();
        EXPECT_EQ(stored(t.id()).status(), TaskStatus::done) << t.content().toStdString();
    }
    EXPECT_EQ(stored(earlier.id()).completedAt(), earlier.completedAt());
    ASSERT_EQ(snap().completions.size(), 1);
    EXPECT_EQ(snap().completions.first().taskID, parent.id());
    EXPECT_EQ(store->completionChanges().value(parent.id()).size(), 4);  // not the earlier one
    EXPECT_TRUE(indexIsFresh());

    const auto before = mark();
    store->complete(parent.id());
    store->complete(QUuid::createUuid());
    expectUnchanged(before);
}

TEST_F(CompletionDeletionTest, ARepeatingTaskMovesOnAndResetsSubtasks) {
    TaskItem water = task(home.id, QStringLiteral("Water"));
    water.setDue(Due(at(2025, 3, 14), false, QStringLiteral("every day"), true));
    TaskItem step = completed(task(home.id, QStringLiteral("Step"), water.id()), at(2025, 3, 13));
    doc.tasks = {water, step};
    doc.reminders = {Reminder(QUuid::createUuid(), water.id(), Reminder::Kind::absolute(at(2025, 3, 14, 8)), true),
                     Reminder(QUuid::createUuid(), water.id(), Reminder::Kind::relative(0))};
    store.reset();
    open();

    store->complete(water.id());
    const TaskItem after = stored(water.id());
    EXPECT_FALSE(after.isCompleted());
    EXPECT_EQ(after.due()->date, at(2025, 3, 15));
    EXPECT_EQ(after.due()->string, QStringLiteral("every day"));
    EXPECT_FALSE(stored(step.id()).isCompleted());
    ASSERT_EQ(snap().reminders.size(), 1);
    EXPECT_FALSE(snap().reminders.first().isSnooze);
    EXPECT_EQ(snap().completions.size(), 1);

    store->complete(water.id(), std::nullopt, true);
    EXPECT_TRUE(stored(water.id()).isCompleted());
}

TEST_F(CompletionDeletionTest, DeletingTakesSubtasksAndWhatPointsAtThem) {
    doc.comments = {comment(grandchild.id(), QStringLiteral("deep"), at(2025, 3, 2)),
                    comment(sibling.id(), QStringLiteral("stays"), at(2025, 3, 2))};
    doc.completions = {CompletionRecord{QUuid::createUuid(), earlier.id(), QStringLiteral("Earlier"), home.id,
                                        at(2025, 3, 13)}};
    doc.dayBlocks = {DayBlock(QUuid::createUuid(), at(2025, 3, 14), DaySpan{540, 600},
                              DayBlock::Kind::task(childA.id())),
                     DayBlock(QUuid::createUuid(), at(2025, 3, 14), DaySpan{600, 615},
                              DayBlock::Kind::ghost(QStringLiteral("Break")))};
    doc.reminderSettings.excludedTaskIDs = {grandchild.id(), sibling.id()};
    store.reset();
    open();

    store->deleteTasks(parent.id());
    EXPECT_EQ(titles(snap().tasks), QStringList{"Sibling"});
    ASSERT_EQ(snap().comments.size(), 1);
    EXPECT_EQ(snap().comments.first().body, QStringLiteral("stays"));
    EXPECT_TRUE(snap().completions.isEmpty());
    ASSERT_EQ(snap().dayBlocks.size(), 1);
    EXPECT_FALSE(snap().dayBlocks.first().taskID());
    EXPECT_EQ(snap().reminderSettings.excludedTaskIDs, QSet<QUuid>{sibling.id()});
    EXPECT_TRUE(indexIsFresh());
    EXPECT_EQ(store->comments(sibling.id()).size(), 1);
}

// Observers react to each change at once; the index must never point past the
// end of the task list while the removal is announced.
TEST_F(CompletionDeletionTest, ObserversSeeAConsistentIndexDuringDeletion) {
    bool consistent = true;
    QObject::connect(store.get(), &Store::snapshotChanged, [&] {
        const QHash<QUuid, qsizetype> positions = store->index().position.toHash();
        for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
            if (it.value() >= store->snapshot().tasks.size() || store->snapshot().tasks.at(it.value()).id() != it.key())
                consistent = false;
        }
        for (const QList<qsizetype>& positions : store->index().comments) {
            for (qsizetype p : positions)
                consistent = consistent && p < store->snapshot().comments.size();
        }
    });
    store->deleteTasks(parent.id());
    EXPECT_TRUE(consistent);
}

}  // namespace
}  // namespace qiro
