// The page edits: each one named Undo step through the real undo manager,
// with its toast where it has one; edits that change nothing leave nothing;
// the label edits move the page along.

#include "app/support/ModelRig.h"
#include "Qiro/Preferences/Preferences.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Store/Snapshot.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;
using Kind = Destination::Kind;

class PageEdits : public ::testing::Test {
protected:
    QString toast() const { return rig.model->undoToasts()->undoToast() ? rig.model->undoToasts()->undoToast()->text : QString(); }
    bool hasStep() const { return rig.model->undoToasts()->undoManager()->canUndo(); }
    // Undo brings the document back; Redo forward again.
    void expectUndoRedo() {
        const Snapshot after = rig.store->snapshot();
        rig.model->undoToasts()->undo();
        EXPECT_FALSE(rig.store->snapshot() == after) << "undo changed nothing";
        rig.model->undoToasts()->redo();
        EXPECT_TRUE(rig.store->snapshot() == after) << "redo did not return";
    }
    ModelRig rig;
};

struct EditCase {
    const char* name;
    // Makes the change on a rig holding project "Garden" with sections "Beds"
    // and "Paths", tasks "a" and "b" in the Inbox, and the label "home".
    std::function<void(ModelRig&, const QUuid& project, const ProjectSection& beds, const QUuid& a, const QUuid& b)>
        edit;
    const char* undoName;
    const char* toast;  // "" for none
};

class PageEditTable : public PageEdits, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PageEditTable, IsOneNamedStepWithItsToast) {
    const EditCase& c = GetParam();
    const QUuid project = rig.addProject(QStringLiteral("Garden"));
    const ProjectSection beds = *rig.store->addSection(project, QStringLiteral("Beds"));
    rig.store->addSection(project, QStringLiteral("Paths"));
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    rig.store->createLabel(QStringLiteral("home"));
    ASSERT_FALSE(hasStep());

    c.edit(rig, project, beds, a, b);
    EXPECT_EQ(rig.undoName(), QString::fromUtf8(c.undoName));
    EXPECT_EQ(toast(), QString::fromUtf8(c.toast));
    expectUndoRedo();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageEditTable,
    ::testing::Values(
        EditCase{"deleteSection", [](auto& r, auto&, auto& s, auto&, auto&) { r.model->boards()->deleteSection(s.id, false); },
                 "Delete section", "Deleted \u201CBeds\u201D section"},
        EditCase{"renameSection",
                 [](auto& r, auto&, auto& s, auto&, auto&) { r.model->boards()->renameSection(s.id, QStringLiteral("Rows")); },
                 "Rename section", ""},
        EditCase{"moveSection", [](auto& r, auto&, auto& s, auto&, auto&) { r.model->boards()->moveSection(s.id, 1); },
                 "Move section", ""},
        EditCase{"addSection",
                 [](auto& r, auto& p, auto&, auto&, auto&) {
                     EXPECT_TRUE(r.model->pageEdits()->addSection(p, QStringLiteral("New section")));
                 },
                 "Add section", ""},
        EditCase{"moveOneTask",
                 [](auto& r, auto& p, auto&, auto& a, auto&) { r.model->pageEdits()->moveTasksToProject({a}, p); }, "Move task",
                 "Moved 1 task to Garden"},
        EditCase{"moveTasks",
                 [](auto& r, auto& p, auto&, auto& a, auto& b) { r.model->pageEdits()->moveTasksToProject({a, b, QUuid()}, p); },
                 "Move tasks", "Moved 3 tasks to Garden"},
        EditCase{"moveTaskIntoAColumn",
                 [](auto& r, auto& p, auto& s, auto& a, auto&) {
                     r.model->pageEdits()->moveTasksToProject({a}, p);
                     EXPECT_TRUE(r.model->pageEdits()->moveTask(a, s.id, 0));
                 },
                 "Move task", ""},
        EditCase{"bulkChange",
                 [](auto& r, auto&, auto&, auto& a, auto& b) {
                     const Store::BulkEditOutcome outcome = r.model->pageEdits()->applyBulkChange(
                         {a, b}, Store::BulkEdit{Store::BulkEdit::SetPriority{Priority::p1}}, QStringLiteral("Set priority"));
                     EXPECT_EQ(outcome.changed.size(), 2);
                 },
                 "Set priority", "Set 2 tasks to priority 1"},
        EditCase{"deleteLabel",
                 [](auto& r, auto&, auto&, auto& a, auto&) {
                     r.store->update(a, [](TaskItem& t) { t.setLabels({QStringLiteral("home")}); });
                     r.model->pageEdits()->deleteLabel(QStringLiteral("home"));
                 },
                 "Delete label", "Deleted @home"},
        EditCase{"addLabel", [](auto& r, auto&, auto&, auto&, auto&) { r.model->pageEdits()->addLabel(QStringLiteral("errand")); },
                 "Add label", ""},
        EditCase{"renameLabel",
                 [](auto& r, auto&, auto&, auto&, auto&) {
                     EXPECT_TRUE(r.model->pageEdits()->renameLabel(QStringLiteral("home"), QStringLiteral("house")));
                 },
                 "Rename label", ""},
        EditCase{"uncompleteTask",
                 [](auto& r, auto&, auto&, auto& a, auto&) {
                     r.store->complete(a);
                     r.model->pageEdits()->uncompleteTask(a);
                 },
                 "Uncomplete task", ""},
        EditCase{"scheduleTask",
                 [](auto& r, auto&, auto&, auto& a, auto&) {
                     EXPECT_TRUE(r.model->pageEdits()->scheduleTask(a, QStringLiteral("tomorrow")));
                 },
                 "Schedule task", ""},
        EditCase{"removeDate",
                 [](auto& r, auto&, auto&, auto& a, auto&) {
                     r.store->applyDue(a, QStringLiteral("tomorrow"));
                     r.model->pageEdits()->removeDate(a);
                 },
                 "Remove date", ""},
        EditCase{"setTaskPriority",
                 [](auto& r, auto&, auto&, auto& a, auto&) { r.model->pageEdits()->setTaskPriority(a, Priority::p2); },
                 "Set priority", ""},
        EditCase{"editTitle",
                 [](auto& r, auto&, auto&, auto& a, auto&) { r.model->pageEdits()->editTitle(a, QStringLiteral("Call Mom")); },
                 "Edit title", ""},
        EditCase{"addSubtask",
                 [](auto& r, auto&, auto&, auto& a, auto&) {
                     EXPECT_TRUE(r.model->pageEdits()->addSubtask(QStringLiteral("Buy stamps"), a));
                 },
                 "Add subtask", ""},
        EditCase{"addProject",
                 [](auto& r, auto&, auto&, auto&, auto&) {
                     r.model->sidebar()->addProject(QStringLiteral("Attic"), ProjectColor::sand);
                 },
                 "Add project", ""},
        EditCase{"renameProject",
                 [](auto& r, auto& p, auto&, auto&, auto&) {
                     r.model->sidebar()->renameProject(p, QStringLiteral("Yard"));
                 },
                 "Rename project", ""},
        EditCase{"archiveProject",
                 [](auto& r, auto& p, auto&, auto&, auto&) { r.model->sidebar()->toggleProjectArchived(p); },
                 "Archive project", "Archived \u201CGarden\u201D"},
        EditCase{"restoreProject",
                 [](auto& r, auto& p, auto&, auto&, auto&) {
                     r.store->setProjectArchived(p, true);
                     r.model->sidebar()->toggleProjectArchived(p);
                 },
                 "Restore project", "Restored \u201CGarden\u201D"},
        EditCase{"duplicateProject",
                 [](auto& r, auto& p, auto&, auto&, auto&) { EXPECT_TRUE(r.model->sidebar()->duplicateProject(p)); },
                 "Duplicate project", ""},
        EditCase{"addToFavorites",
                 [](auto& r, auto& p, auto&, auto&, auto&) { r.model->sidebar()->toggleFavorite(p); },
                 "Add to Favorites", ""},
        EditCase{"removeFromFavorites",
                 [](auto& r, auto& p, auto&, auto&, auto&) {
                     r.store->updateProject(p, [](Project& x) { x.isFavorite = true; });
                     r.model->sidebar()->toggleFavorite(p);
                 },
                 "Remove from Favorites", ""},
        EditCase{"setProjectColor",
                 [](auto& r, auto& p, auto&, auto&, auto&) {
                     r.model->sidebar()->setProjectColor(p, ProjectColor::rose);
                 },
                 "Set color", ""},
        EditCase{"moveProject",
                 [](auto& r, auto& p, auto&, auto&, auto&) {
                     r.addProject(QStringLiteral("First"));
                     EXPECT_TRUE(r.model->sidebar()->moveProject(p, std::nullopt, 1));
                 },
                 "Move project", "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageEdits, EditsThatChangeNothingLeaveNoStepAndNoToast) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    rig.model->boards()->deleteSection(QUuid::createUuid(), true);
    rig.model->pageEdits()->moveTasksToProject({a}, QUuid::createUuid());
    rig.model->pageEdits()->uncompleteTask(a);  // open: nothing to take back
    rig.model->sidebar()->toggleProjectArchived(QUuid::createUuid());
    rig.model->sidebar()->toggleFavorite(QUuid::createUuid());
    const Store::BulkEditOutcome outcome = rig.model->pageEdits()->applyBulkChange(
        {QUuid::createUuid()}, Store::BulkEdit{Store::BulkEdit::AddLabel{QStringLiteral("x")}}, QStringLiteral("Add label"));
    EXPECT_EQ(outcome.missing.size(), 1) << "the store's outcome is handed back";
    rig.model->boards()->renameSection(QUuid::createUuid(), QStringLiteral("x"));
    EXPECT_FALSE(hasStep());
    EXPECT_FALSE(rig.model->undoToasts()->undoToast());
}

TEST_F(PageEdits, DeletingTheShownLabelInAnyCaseMovesToTheLabelsPage) {
    rig.store->createLabel(QStringLiteral("Home"));
    rig.store->createLabel(QStringLiteral("work"));
    rig.model->page()->setDestination(Destination::labelPage(QStringLiteral("home")));
    rig.model->pageEdits()->deleteLabel(QStringLiteral("work"));
    EXPECT_EQ(rig.model->page()->destination(), Destination::labelPage(QStringLiteral("home")));
    rig.model->pageEdits()->deleteLabel(QStringLiteral("HOME"));
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Kind::labels));
}

TEST_F(PageEdits, RenamingTheShownLabelFollowsItToItsStoredName) {
    rig.store->createLabel(QStringLiteral("home"));
    rig.store->createLabel(QStringLiteral("House"));
    rig.store->createLabel(QStringLiteral("work"));
    rig.model->page()->setDestination(Destination::labelPage(QStringLiteral("Home")));
    EXPECT_TRUE(rig.model->pageEdits()->renameLabel(QStringLiteral("home"), QStringLiteral("house")));
    EXPECT_EQ(rig.model->page()->destination(), Destination::labelPage(QStringLiteral("House"))) << "the stored label";

    rig.model->page()->setDestination(Destination::labelPage(QStringLiteral("work")));
    EXPECT_TRUE(rig.model->pageEdits()->renameLabel(QStringLiteral("work"), QStringLiteral("Job")));
    EXPECT_EQ(rig.model->page()->destination(), Destination::labelPage(QStringLiteral("Job")));

    EXPECT_FALSE(rig.model->pageEdits()->renameLabel(QStringLiteral("nothing"), QStringLiteral("else")));
    EXPECT_EQ(rig.model->page()->destination(), Destination::labelPage(QStringLiteral("Job"))) << "a refused rename";
}

TEST_F(PageEdits, UndoOfTwoTitleEditsReturnsTheTitleTheEditBeganWith) {
    const QUuid a = rig.addTask(QStringLiteral("Call"));
    // The title editor wrote intermediate titles itself before each edit ends.
    rig.store->update(a, [](TaskItem& t) { t.setContent(QStringLiteral("Call M")); });
    rig.model->pageEdits()->editTitle(a, QStringLiteral("Call Mo"), {}, QStringLiteral("Call"));
    rig.model->pageEdits()->editTitle(a, QStringLiteral("Call Mom"), {}, QStringLiteral("Call"));
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("Call Mom"));
    rig.model->undoToasts()->undo();
    EXPECT_EQ(rig.task(a).content(), QStringLiteral("Call"));
}

TEST_F(PageEdits, AnAddedSubtaskIsSavedAtOnce) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    rig.settle();
    const int saves = rig.disk->saveCount();
    ASSERT_TRUE(rig.model->pageEdits()->addSubtask(QStringLiteral("Buy stamps"), a));
    EXPECT_EQ(rig.disk->saveCount(), saves + 1) << "without waiting for the scheduled save";
    EXPECT_FALSE(rig.model->pageEdits()->addSubtask(QStringLiteral("   "), a));
    EXPECT_EQ(rig.disk->saveCount(), saves + 1);
}

TEST_F(PageEdits, OpeningACompletedTaskOpensItWithoutAStep) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    rig.store->complete(a);
    const CompletionRecord record = rig.store->completionHistory().first();
    rig.model->pageEdits()->openCompletedTask(record);
    EXPECT_EQ(rig.model->preferences()->recentTaskIDs(), QList<QUuid>{a});
    EXPECT_EQ(rig.model->selection()->selectedTask(), a);
    EXPECT_EQ(rig.model->sidePane()->openTask(), a);
    EXPECT_FALSE(hasStep());
    CompletionRecord gone = record;
    gone.taskID = QUuid::createUuid();
    rig.model->sidePane()->setOpenTask(std::nullopt);
    rig.model->pageEdits()->openCompletedTask(gone);
    EXPECT_FALSE(rig.model->sidePane()->openTask());
}

TEST_F(PageEdits, DeletingASectionWithItsTasksDropsThemFromTheSelection) {
    const QUuid project = rig.addProject(QStringLiteral("Garden"));
    const ProjectSection beds = *rig.store->addSection(project, QStringLiteral("Beds"));
    const QUuid a = rig.addTask(QStringLiteral("a"), [&](TaskItem& t) {
        t.setProjectID(project);
        t.setSectionID(beds.id);
    });
    rig.model->selection()->setSelectedTask(a);
    rig.model->selection()->setSelectedTasks({a});
    rig.model->boards()->deleteSection(beds.id, true);
    EXPECT_FALSE(rig.exists(a));
    EXPECT_FALSE(rig.model->selection()->selectedTask());
    EXPECT_TRUE(rig.model->selection()->selectedTasks().isEmpty());
}

}  // namespace
}  // namespace qiro
