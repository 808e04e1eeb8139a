// The page edits on their own: a store in memory, the real undo, selection
// and boards, the page and the pane stood in for by a navigator over the
// fixture's fields and the rest by hooks, without the application model.

#include "app/support/UndoOverSelection.h"
#include "app/support/FieldsNavigator.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/Roles/CompletionHandoffs.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/CompletionRecord.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {
namespace {

class PageEditsAlone : public test::StoreAlone, public ::testing::Test {
public:
    PageEditsAlone() : StoreAlone(QStringLiteral("/pageedits/store.json")) {
        garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage, std::nullopt).id;
        beds = *store->addSection(garden, QStringLiteral("Beds"));
        a = addTask(QStringLiteral("a"));
        b = addTask(QStringLiteral("b"));
        store->createLabel(QStringLiteral("home"));
    }
    ~PageEditsAlone() {
        edits.reset();
        boards.reset();
        undo.reset();
        selection.reset();
        saving.reset();
    }

    UndoManager& steps() const { return *undo->undoManager(); }
    QString toast() const { return undo->undoToast() ? undo->undoToast()->text : QString(); }

    // What the page and the model's connections stand for.
    Destination page = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> recent;
    QList<QUuid> retained;
    QList<QUuid> order;
    std::optional<QUuid> open;
    test::FieldsNavigator navigator{page, order, open};

    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    std::unique_ptr<Selection> selection =
        std::make_unique<Selection>(*store, navigator, nullptr);
    std::unique_ptr<UndoToasts> undo = test::undoOverSelection(*store, scheduler, *saving, *selection);
    CompletionHandoffs noDrafts;
    CurrentPageTasks noPage;
    std::unique_ptr<Boards> boards = std::make_unique<Boards>(*store, *undo, *selection, noDrafts, noPage, nullptr);
    std::unique_ptr<PageEdits> edits =
        std::make_unique<PageEdits>(*store, *undo, *selection, *boards, navigator, nullptr);
    // The recent tasks follow each task the edits open.
    QMetaObject::Connection noting = QObject::connect(edits.get(), &PageEdits::taskOpened,
                                                      [this](const QUuid& taskID) { recent << taskID; });
    // The page keeps each task an added line made.
    QMetaObject::Connection keeping = QObject::connect(edits.get(), &PageEdits::taskAddedInline,
                                                       [this](const TaskItem& task) { retained << task.id(); });

    QUuid garden, a, b;
    ProjectSection beds;
};

// MARK: One named step each

struct StepCase {
    const char* name;
    std::function<void(PageEditsAlone&)> edit;
    const char* undoName;
    const char* toast;  // "" for none
    // What the store holds before the edit, written without a step; none: as made.
    std::function<void(PageEditsAlone&)> prepare = nullptr;
};

class OneStep : public PageEditsAlone, public ::testing::WithParamInterface<StepCase> {};

TEST_P(OneStep, IsOneNamedUndoStepWithItsToast) {
    const StepCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    ASSERT_EQ(steps().undoCount(), 0);
    const Snapshot before = store->snapshot();

    c.edit(*this);

    EXPECT_FALSE(store->snapshot() == before) << "the edit changed nothing";
    EXPECT_EQ(steps().undoCount(), 1);
    EXPECT_EQ(steps().undoActionName(), QString::fromUtf8(c.undoName));
    EXPECT_EQ(toast(), QString::fromUtf8(c.toast));
    undo->undo();
    EXPECT_TRUE(store->snapshot() == before) << "Undo brings the store back";
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneStep,
    ::testing::Values(
        StepCase{"addSection",
                 [](PageEditsAlone& f) { EXPECT_TRUE(f.edits->addSection(f.garden, QStringLiteral("Paths"))); },
                 "Add section", ""},
        StepCase{"moveOneTask", [](PageEditsAlone& f) { f.edits->moveTasksToProject({f.a}, f.garden); },
                 "Move task", "Moved 1 task to Garden"},
        StepCase{"moveTwoTasks", [](PageEditsAlone& f) { f.edits->moveTasksToProject({f.a, f.b}, f.garden); },
                 "Move tasks", "Moved 2 tasks to Garden"},
        StepCase{"bulkChange",
                 [](PageEditsAlone& f) {
                     f.edits->applyBulkChange({f.a, f.b}, Store::BulkEdit{Store::BulkEdit::SetPriority{Priority::p1}},
                                              QStringLiteral("Set priority"));
                 },
                 "Set priority", "Set 2 tasks to priority 1"},
        StepCase{"deleteLabel", [](PageEditsAlone& f) { f.edits->deleteLabel(QStringLiteral("home")); },
                 "Delete label", "Deleted @home"},
        StepCase{"addLabel", [](PageEditsAlone& f) { f.edits->addLabelFromPage(QStringLiteral("errand")); },
                 "Add label", ""},
        StepCase{"renameLabel",
                 [](PageEditsAlone& f) {
                     EXPECT_TRUE(f.edits->renameLabelFromPage(QStringLiteral("home"), QStringLiteral("house")));
                 },
                 "Rename label", ""},
        StepCase{"uncompleteTask", [](PageEditsAlone& f) { f.edits->uncompleteTask(f.a); }, "Uncomplete task", "",
                 [](PageEditsAlone& f) { f.store->complete(f.a); }},
        StepCase{"scheduleTask",
                 [](PageEditsAlone& f) { EXPECT_TRUE(f.edits->scheduleTask(f.a, QStringLiteral("tomorrow"))); },
                 "Schedule task", ""},
        StepCase{"setTaskPriority", [](PageEditsAlone& f) { f.edits->setTaskPriority(f.a, Priority::p2); },
                 "Set priority", ""},
        StepCase{"editTitle", [](PageEditsAlone& f) { f.edits->editTitle(f.a, QStringLiteral("Call Mom")); },
                 "Edit title", ""},
        StepCase{"addSubtask",
                 [](PageEditsAlone& f) { EXPECT_TRUE(f.edits->addSubtask(QStringLiteral("Buy stamps"), f.a)); },
                 "Add subtask", ""},
        StepCase{"addTaskInline",
                 [](PageEditsAlone& f) {
                     EXPECT_EQ(f.edits->addTaskInline(QStringLiteral("Water the beds"), f.garden, f.beds.id,
                                                      std::nullopt),
                               PageEdits::InlineAddResult::added);
                 },
                 "Add task", ""},
        StepCase{"dropOnSection",
                 [](PageEditsAlone& f) {
                     f.boards->setDraggedBoardTask(f.a);
                     EXPECT_TRUE(f.edits->dropOnSection(f.beds));
                     EXPECT_FALSE(f.boards->draggedBoardTask()) << "the drop ends the drag";
                 },
                 "Move task", "", [](PageEditsAlone& f) { f.store->moveTasksToProject({f.a}, f.garden); }}),
    [](const auto& info) { return std::string(info.param.name); });

// MARK: Nothing changed, nothing registered

struct NothingCase {
    const char* name;
    std::function<void(PageEditsAlone&)> edit;
};

class NothingChanged : public PageEditsAlone, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingChanged, LeavesNoStepAndNoToast) {
    const Snapshot before = store->snapshot();
    GetParam().edit(*this);
    EXPECT_TRUE(store->snapshot() == before);
    EXPECT_FALSE(steps().canUndo());
    EXPECT_FALSE(undo->undoToast());
}

INSTANTIATE_TEST_SUITE_P(
    Table, NothingChanged,
    ::testing::Values(
        NothingCase{"moveToAnUnknownProject",
                    [](PageEditsAlone& f) { f.edits->moveTasksToProject({f.a}, QUuid::createUuid()); }},
        NothingCase{"uncompleteAnOpenTask", [](PageEditsAlone& f) { f.edits->uncompleteTask(f.a); }},
        NothingCase{"removeAMissingDate", [](PageEditsAlone& f) { f.edits->removeDate(f.a); }},
        NothingCase{"renameAnUnknownLabel",
                    [](PageEditsAlone& f) {
                        EXPECT_FALSE(f.edits->renameLabel(QStringLiteral("nowhere"), QStringLiteral("x")));
                    }},
        NothingCase{"deleteAnUnknownLabel", [](PageEditsAlone& f) { f.edits->deleteLabel(QStringLiteral("nowhere")); }},
        NothingCase{"editToTheSameTitle", [](PageEditsAlone& f) { f.edits->editTitle(f.a, QStringLiteral("a")); }},
        NothingCase{"bulkChangeOfMissingTasks",
                    [](PageEditsAlone& f) {
                        const Store::BulkEditOutcome outcome = f.edits->applyBulkChange(
                            {QUuid::createUuid()}, Store::BulkEdit{Store::BulkEdit::AddLabel{QStringLiteral("x")}},
                            QStringLiteral("Add label"));
                        EXPECT_EQ(outcome.missing.size(), 1);
                    }},
        NothingCase{"inlineAddOfNothing",
                    [](PageEditsAlone& f) {
                        EXPECT_EQ(f.edits->addTaskInline(QStringLiteral("  "), std::nullopt, std::nullopt,
                                                         std::nullopt),
                                  PageEdits::InlineAddResult::nothing);
                    }},
        NothingCase{"dropWithoutADrag", [](PageEditsAlone& f) { EXPECT_FALSE(f.edits->dropOnSection(f.beds)); }},
        NothingCase{"dropOfAnotherProjectsTask",
                    [](PageEditsAlone& f) {
                        f.boards->setDraggedBoardTask(f.a);  // an Inbox task
                        EXPECT_FALSE(f.edits->acceptsSectionDrop(f.beds));
                        EXPECT_FALSE(f.edits->dropOnSection(f.beds));
                        EXPECT_EQ(f.boards->draggedBoardTask(), f.a) << "a refused drop keeps the drag";
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// MARK: The page and the pane

TEST_F(PageEditsAlone, LabelEditsMoveTheShownLabelsPageAlong) {
    page = Destination::labelPage(QStringLiteral("HOME"));
    EXPECT_TRUE(edits->renameLabel(QStringLiteral("home"), QStringLiteral("house")));
    EXPECT_EQ(page, Destination::labelPage(QStringLiteral("house")));
    edits->deleteLabel(QStringLiteral("House"));
    EXPECT_EQ(page, Destination::fixed(Destination::Kind::labels));

    page = Destination::fixed(Destination::Kind::today);
    edits->addLabel(QStringLiteral("errand"));
    edits->deleteLabel(QStringLiteral("errand"));
    EXPECT_EQ(page, Destination::fixed(Destination::Kind::today)) << "another page stays";
}

TEST_F(PageEditsAlone, AnInlineAddStaysOnThePageAndLandsInItsSection) {
    ASSERT_EQ(edits->addTaskInline(QStringLiteral("Rake"), garden, beds.id, std::nullopt),
              PageEdits::InlineAddResult::added);
    ASSERT_EQ(retained.size(), 1);
    const std::optional<TaskItem> added = store->task(retained.first());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->projectID(), garden);
    EXPECT_EQ(added->sectionID(), beds.id);
}

TEST_F(PageEditsAlone, OpeningACompletedTaskShowsItInThePaneWithoutAStep) {
    store->complete(a);
    steps().removeAllActions();
    edits->openCompletedTask(CompletionRecord{QUuid::createUuid(), QUuid::createUuid(), {}, {}, {}});
    EXPECT_FALSE(open) << "a task the store lost opens nothing";
    edits->openCompletedTask(CompletionRecord{QUuid::createUuid(), a, QStringLiteral("a"), {}, {}});
    EXPECT_EQ(open, a);
    EXPECT_EQ(selection->selectedTask(), a);
    EXPECT_EQ(recent, QList<QUuid>{a});
    EXPECT_FALSE(steps().canUndo());
}

}  // namespace
}  // namespace qiro
