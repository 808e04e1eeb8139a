// Undo registration: each change is one named step holding the store delta,
// Undo and Redo write it back through the store, and the selection drops ids
// the store no longer holds.

#include "app/support/ModelRig.h"

#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Snapshot.h"

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <QSet>

namespace qiro {
namespace {

using test::ModelRig;

class UndoRegistrationTest : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
    UndoToasts& toasts = *model.undoToasts();
    UndoManager& undo = *toasts.undoManager();

    void retitle(const QUuid& id, const QString& title) {
        toasts.undoableEdit(QStringLiteral("Edit title"), std::nullopt,
                            [&] { rig.store->update(id, [&](TaskItem& t) { t.setContent(title); }); });
    }
};

TEST_F(UndoRegistrationTest, AChangeThatAltersNothingRegistersNothingAndShowsNoToast) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    retitle(a, QStringLiteral("b"));
    const bool changed = toasts.undoableEdit(QStringLiteral("Nothing"), QStringLiteral("Toast"), [&] {
        rig.store->update(a, [](TaskItem&) {});
        return true;
    });
    EXPECT_TRUE(changed) << "the change's result comes back";
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(undo.undoMenuTitle(), QStringLiteral("Undo Edit title")) << "the earlier title stays";
    EXPECT_FALSE(toasts.undoToast());
}

TEST_F(UndoRegistrationTest, UndoRedoUndoAlternatesTheDataUnderOneName) {
    const QUuid a = rig.addTask(QStringLiteral("before"));
    retitle(a, QStringLiteral("after"));
    toasts.undo();
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("before"));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Edit title"));
    toasts.redo();
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("after"));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Edit title"));
    toasts.undo();
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("before"));
    EXPECT_TRUE(undo.canRedo());
}

TEST_F(UndoRegistrationTest, AStepWhoseRowsChangedElsewhereIsRefusedAndCannotBeRedone) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    retitle(a, QStringLiteral("b"));
    rig.store->update(a, [](TaskItem& t) { t.setPriority(Priority::p1); });  // e.g. the assistant, no step
    toasts.undo();
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("b"));
    EXPECT_EQ(rig.task(a).priority(), Priority::p1);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoRegistrationTest, UndoingTheAdditionOfTheOpenSelectedTaskClearsTheSelection) {
    const QUuid kept = rig.addTask(QStringLiteral("kept"));
    const QUuid added = toasts.undoableEdit(QStringLiteral("Add task"), std::nullopt,
                                            [&] { return rig.addTask(QStringLiteral("new")); });
    model.sidePane()->setOpenTask(added);
    model.selection()->setSelectedTasks({added, kept});
    QSignalSpy selection(model.selection(), &Selection::selectedTasksChanged);
    toasts.undo();
    EXPECT_FALSE(rig.exists(added));
    EXPECT_FALSE(model.sidePane()->openTask());
    EXPECT_FALSE(model.selection()->selectedTask());
    EXPECT_EQ(model.selection()->selectedTasks(), QSet<QUuid>{kept});
    EXPECT_EQ(selection.count(), 1);

    // A change that keeps every task leaves the selection unwritten.
    retitle(kept, QStringLiteral("renamed"));
    model.selection()->setSelectedTask(kept);
    selection.clear();
    QSignalSpy selected(model.selection(), &Selection::selectedTaskChanged);
    toasts.undo();
    EXPECT_EQ(model.selection()->selectedTask(), kept);
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(selected.count(), 0);
}

TEST_F(UndoRegistrationTest, TwoRegistrationsAreTwoStepsAndTheInverseOpensNoGroupOfItsOwn) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    QSignalSpy closed(&undo, &UndoManager::didCloseUndoGroup);
    retitle(a, QStringLiteral("b"));
    retitle(a, QStringLiteral("c"));
    EXPECT_EQ(undo.undoCount(), 2);
    EXPECT_EQ(closed.count(), 2);
    toasts.undo();
    EXPECT_EQ(closed.count(), 2) << "the inverse joined the undo pass's own step";
    EXPECT_EQ(undo.redoCount(), 1);
}

TEST_F(UndoRegistrationTest, ADescriptionEditIsOneStepAndAnUnchangedOneNone) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    rig.store->update(a, [](TaskItem& t) { t.setDescription(QStringLiteral("typed")); });
    toasts.registerDescriptionUndo(QStringLiteral("Edit description"), a, QStringLiteral("typed"));
    EXPECT_FALSE(undo.canUndo());
    toasts.registerDescriptionUndo(QStringLiteral("Edit description"), a, QString());
    ASSERT_TRUE(undo.canUndo());
    toasts.undo();
    EXPECT_EQ(rig.task(a).description(), QString());
    toasts.registerDescriptionUndo(QStringLiteral("Edit description"), QUuid::createUuid(), QStringLiteral("x"));
    EXPECT_FALSE(undo.canUndo()) << "an unknown task registers nothing";
}

// Regression: a restore whose save then failed answered false, so Undo beeped,
// dropped the redo step and kept a stale selection although the data was back.
TEST_F(UndoRegistrationTest, AFailedSaveAfterARestoreStillGivesRedoAndCleansTheSelection) {
    const QUuid added = toasts.undoableEdit(QStringLiteral("Add task"), std::nullopt,
                                            [&] { return rig.addTask(QStringLiteral("new")); });
    model.selection()->setSelectedTask(added);
    rig.settle();
    rig.disk->failNextSaves(1);
    toasts.undo();
    // The write starts at once; the window does not wait for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.store->saveFailed(); }, 10000))
        << "the failure shows through the storage error";
    EXPECT_FALSE(rig.exists(added));
    EXPECT_TRUE(undo.canRedo());
    EXPECT_FALSE(model.selection()->selectedTask());
    toasts.redo();
    EXPECT_TRUE(rig.exists(added));
}

// Regression: opening an unread task clears its mark outside any step, and an
// earlier step on that task then failed to undo.
TEST_F(UndoRegistrationTest, OpeningAnUnreadTaskLeavesItsEarlierStepsUndoable) {
    const QUuid a = rig.addTask(QStringLiteral("report"), [](TaskItem& t) { t.setUnread(true); });
    retitle(a, QStringLiteral("report v2"));
    model.sidePane()->setOpenTask(a);
    ASSERT_FALSE(rig.task(a).unread());
    toasts.undo();
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("report"));
    EXPECT_FALSE(rig.task(a).unread()) << "read stays read";
    EXPECT_TRUE(undo.canRedo());
}

// Each step keeps whole rows; the stack keeps the newest hundred.
TEST_F(UndoRegistrationTest, OnlyTheNewestHundredEditsCanBeUndone) {
    const QUuid a = rig.addTask(QStringLiteral("0"));
    for (int i = 1; i <= 101; ++i)
        retitle(a, QString::number(i));
    int undone = 0;
    while (undo.canUndo()) {
        toasts.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("1"));
}

TEST_F(UndoRegistrationTest, DeletionAndItsUndoRestoreEverythingThatHung) {
    const QUuid parent = rig.addTask(QStringLiteral("parent"));
    const QUuid child = rig.addTask(QStringLiteral("child"), parent);
    rig.addComment(child, QStringLiteral("note"));
    rig.addReminder(parent, 10);
    const Snapshot before = rig.store->snapshot();
    model.deletion()->deleteTasks(QSet<QUuid>{parent});
    EXPECT_TRUE(rig.store->snapshot().comments.isEmpty());
    toasts.undo();
    EXPECT_TRUE(rig.exists(child));
    EXPECT_EQ(rig.store->snapshot().comments.size(), before.comments.size());
    EXPECT_EQ(rig.store->snapshot().reminders.size(), before.reminders.size());
}

}  // namespace
}  // namespace qiro
