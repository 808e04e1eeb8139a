// Restoring a recorded delta through the store: the document, the kept
// completion changes, the time zone and the answer.

#include "TaskOpsSupport.h"

#include "QiroCore/Assistant/TalkStoreDelta.h"

namespace qiro::taskstest {
namespace {

class RestoreTest : public TaskStoreTest {
protected:
    QUuid home = addProject(QStringLiteral("Home"));
    QUuid parent = addTask(due(task(home, QStringLiteral("parent")), at(2025, 3, 14, 23, 30), true));
    QUuid child = addTask(home, QStringLiteral("child"), parent);
    QUuid lone = addTask(home, QStringLiteral("lone"));
};

TEST_F(RestoreTest, UndoingAChangeRecordedAroundAStoreOperation) {
    open();
    const Snapshot before = snap();
    store->indent(lone);
    const TalkStoreDelta delta = TalkStoreDelta::between(before, snap());
    ASSERT_TRUE(store->restore(delta, std::nullopt));
    EXPECT_FALSE(stored(lone).parentID());
    EXPECT_TRUE(indexIsFresh());
    const Snapshot beforeDeletion = snap();
    store->deleteTasks(parent);  // and when rows come back after the others
    ASSERT_TRUE(store->restore(TalkStoreDelta::between(beforeDeletion, snap()), std::nullopt));
    EXPECT_TRUE(store->task(child));
    EXPECT_TRUE(indexIsFresh());
    EXPECT_EQ(disk->document(kFile)->tasks.size(), 3) << "saved at once";
}

// Listeners of snapshotChanged look tasks up at once (rows redraw from it):
// the index must already be the new document's, also when the restore
// replaces the whole document and tasks come back or go.
TEST_F(RestoreTest, ListenersOfTheChangeReadTheNewDocumentThroughTheIndex) {
    open();
    const Snapshot before = snap();
    store->deleteTasks(parent);
    const TalkStoreDelta delta = TalkStoreDelta::between(before, snap());
    int checked = 0;
    QObject::connect(store.get(), &Store::snapshotChanged, store.get(), [&] {
        for (const TaskItem& t : snap().tasks) {
            const std::optional<TaskItem> found = store->task(t.id());
            EXPECT_TRUE(found && found->content() == t.content()) << t.content().toStdString();
        }
        EXPECT_TRUE(indexIsFresh());
        ++checked;
    });
    ASSERT_TRUE(store->restore(delta, std::nullopt));
    store->update(lone, [](TaskItem& t) { t.setParentID(std::nullopt); t.setContent(QStringLiteral("renamed")); });
    EXPECT_GE(checked, 2);
}

// Undoing an edit puts the task back where it stands; the index, patched
// task by task on that path, must equal a fresh one.
TEST_F(RestoreTest, UndoingEditsInPlaceKeepsPositionsAndAFreshIndex) {
    open();
    const QList<QUuid> order{parent, child, lone};
    const Snapshot before = snap();
    store->update(parent, [](TaskItem& t) { t.setDue(std::nullopt); });
    store->update(child, [&](TaskItem& t) { t.setParentID(std::nullopt); });
    store->addComment(QStringLiteral("note"), lone, std::nullopt, Comment::Author::user);
    ASSERT_TRUE(store->restore(TalkStoreDelta::between(before, snap()), std::nullopt));
    QList<QUuid> ids;
    for (const TaskItem& t : snap().tasks)
        ids << t.id();
    EXPECT_EQ(ids, order);
    EXPECT_EQ(stored(child).parentID(), parent);
    EXPECT_TRUE(stored(parent).due());
    EXPECT_TRUE(snap().comments.isEmpty());
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(RestoreTest, ADeltaOfProjectsKeepsTheCompletionChanges) {
    open();
    store->complete(lone);
    const Snapshot before = snap();
    store->addProject(QStringLiteral("Later"), ProjectColor::blue);
    ASSERT_TRUE(store->restore(TalkStoreDelta::between(before, snap()), std::nullopt));
    EXPECT_TRUE(store->canUndoCompletion(lone));
}

TEST_F(RestoreTest, ADeltaTouchingOneTaskOfACompletionDropsTheWholeEntry) {
    open();
    store->complete(parent);
    ASSERT_EQ(store->completionChanges().value(parent).size(), 2);
    const Snapshot before = snap();
    store->update(child, [](TaskItem& t) { t.setDescription(QStringLiteral("note")); });
    ASSERT_TRUE(store->restore(TalkStoreDelta::between(before, snap()), std::nullopt));
    EXPECT_FALSE(store->canUndoCompletion(parent)) << "the restored child makes the kept changes stale";
}

TEST_F(RestoreTest, AConflictChangesNothing) {
    open();
    const Snapshot before = snap();
    store->update(lone, [](TaskItem& t) { t.setContent(QStringLiteral("once")); });
    const TalkStoreDelta delta = TalkStoreDelta::between(before, snap());
    store->update(lone, [](TaskItem& t) { t.setContent(QStringLiteral("twice")); });
    store->complete(parent);
    const Mark start = mark();
    EXPECT_FALSE(store->restore(delta, QStringLiteral("Asia/Tokyo")));
    expectUnchanged(start);
    EXPECT_EQ(store->calendar().timeZoneId(), kZone);
    EXPECT_TRUE(store->canUndoCompletion(parent));
}

TEST_F(RestoreTest, ATimeZoneGivenDecidesTheDayKeys) {
    open();
    const TalkStoreDelta nothing = TalkStoreDelta::between(snap(), snap());
    int announcements = 0;
    QObject::connect(store.get(), &Store::snapshotChanged, [&] { ++announcements; });
    const quint64 revision = store->revision();
    ASSERT_TRUE(store->restore(nothing, QStringLiteral("Asia/Tokyo")));
    EXPECT_EQ(announcements, 0) << "equal rows: nothing announced";
    EXPECT_EQ(store->revision(), revision + 1);
    // 23:30 in Berlin is 07:30 the next day in Tokyo.
    EXPECT_TRUE(store->index().dueOn(at(2025, 3, 15, 0, 0, QStringLiteral("Asia/Tokyo"))).contains(0));
}

// Regression: a restore whose write failed answered false although the
// document had been restored, so callers showed the undo as not done.
TEST_F(RestoreTest, ARestoredDocumentIsReportedAsRestoredWhenItsWriteFails) {
    open();
    const Snapshot before = snap();
    store->update(lone, [](TaskItem& t) { t.setContent(QStringLiteral("changed")); });
    const TalkStoreDelta delta = TalkStoreDelta::between(before, snap());
    disk->failNextSaves(1);
    EXPECT_TRUE(store->restore(delta, std::nullopt));
    EXPECT_EQ(stored(lone).content(), QStringLiteral("lone"));
    EXPECT_TRUE(store->saveFailed()) << "the failed write is told through the storage error";
}

}  // namespace
}  // namespace qiro::taskstest
