// Task deletion: the confirmation's sentence, and the deletion as one step
// with its toast.

#include "app/support/ModelRig.h"

#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include <gmock/gmock.h>
#include <QSet>

namespace qiro {
namespace {

using test::ModelRig;

struct DetailCase {
    const char* name;
    int subtasks;     // children of the task; with `deep`, the last one has a child of its own
    bool deep;
    int comments;     // spread over the task and its first subtask
    int reminders;
    const char* expected;
};

class DetailTest : public ::testing::TestWithParam<DetailCase> {};

TEST_P(DetailTest, NamesWhatGoesWithTheTask) {
    const DetailCase& c = GetParam();
    ModelRig rig;
    const QUuid task = rig.addTask(QStringLiteral("Plan trip"));
    QList<QUuid> family{task};
    for (int i = 0; i < c.subtasks; ++i)
        family << rig.addTask(QStringLiteral("sub %1").arg(i), (c.deep && i > 0) ? family.last() : task);
    for (int i = 0; i < c.comments; ++i)
        rig.addComment(family.at(i % family.size()), QStringLiteral("comment %1").arg(i));
    for (int i = 0; i < c.reminders; ++i)
        rig.addReminder(family.last(), 10 * (i + 1));
    rig.addComment(rig.addTask(QStringLiteral("unrelated")), QStringLiteral("not counted"));
    EXPECT_EQ(rig.model->deletion()->deletionDetail(task), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DetailTest,
    ::testing::Values(
        DetailCase{"nothingElse", 0, false, 0, 0, "You can undo this right after with Ctrl+Z."},
        DetailCase{"oneReminder", 0, false, 0, 1,
                   "This also deletes its 1 reminder. You can undo this right after with Ctrl+Z."},
        DetailCase{"twoKindsWithoutAComma", 1, false, 2, 0,
                   "This also deletes its 1 subtask and 2 comments. You can undo this right after with Ctrl+Z."},
        DetailCase{"allThree", 2, false, 1, 3,
                   "This also deletes its 2 subtasks, 1 comment and 3 reminders. You can undo this right after "
                   "with Ctrl+Z."},
        DetailCase{"grandchildrenAndTheirComments", 3, true, 4, 0,
                   "This also deletes its 3 subtasks and 4 comments. You can undo this right after with Ctrl+Z."}),
    [](const auto& info) { return std::string(info.param.name); });

class DeletionTest : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
};

TEST_F(DeletionTest, OneTaskIsNamedInTheToastWholeAndOneStep) {
    const QString title = QStringLiteral("Call the plumber about the kitchen sink before Friday's party");
    const QUuid task = rig.addTask(title);
    model.deletion()->deleteTasks(QSet<QUuid>{task});
    EXPECT_FALSE(rig.exists(task));
    ASSERT_TRUE(model.undoToasts()->undoToast());
    EXPECT_EQ(model.undoToasts()->undoToast()->text, QStringLiteral("Deleted \u201C%1\u201D").arg(title));
    EXPECT_TRUE(model.undoToasts()->undoToast()->allowsUndo);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Delete task"));
}

TEST_F(DeletionTest, ATaskWithItsOwnSubtaskCountsAsTwo) {
    const QUuid parent = rig.addTask(QStringLiteral("parent"));
    const QUuid child = rig.addTask(QStringLiteral("child"), parent);
    model.deletion()->deleteTasks(QSet<QUuid>{parent, child});
    EXPECT_EQ(model.undoToasts()->undoToast()->text, QStringLiteral("Deleted 2 tasks"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Delete tasks"));
    model.undoToasts()->undo();
    EXPECT_TRUE(rig.exists(parent));
    EXPECT_TRUE(rig.exists(child));
}

TEST_F(DeletionTest, IdsThatNoLongerExistChangeNothing) {
    const quint64 revision = rig.store->revision();
    model.deletion()->deleteTasks(QSet<QUuid>{QUuid::createUuid()});
    EXPECT_EQ(rig.store->revision(), revision);
    EXPECT_FALSE(model.undoToasts()->undoManager()->canUndo());
    EXPECT_FALSE(model.undoToasts()->undoToast());
}

TEST_F(DeletionTest, TheOpenTaskIsClosedAndUndoDoesNotReopenIt) {
    const QUuid task = rig.addTask(QStringLiteral("open one"));
    model.sidePane()->setOpenTask(task);
    model.selection()->setSelectedTasks({task});
    model.deletion()->deleteTasks(QSet<QUuid>{task});
    EXPECT_FALSE(model.sidePane()->openTask());
    EXPECT_FALSE(model.selection()->selectedTask());
    EXPECT_TRUE(model.selection()->selectedTasks().isEmpty());
    model.undoToasts()->undo();
    EXPECT_TRUE(rig.exists(task));
    EXPECT_FALSE(model.sidePane()->openTask());
}

}  // namespace
}  // namespace qiro
