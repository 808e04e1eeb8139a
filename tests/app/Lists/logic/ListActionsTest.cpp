// What the list pages and their keys change through the app model: moving
// and extending the selection, reordering, copying links, the inline add
// (defaults, sections, filtered pages, a line of fields only), drops onto
// sections, and the multi-selection ending with its page.

#include "app/support/ModelRig.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gmock/gmock.h>
#include <QSet>
#include <QUrl>

namespace qiro {
namespace {

using test::ModelRig;

class ListActionsTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    QList<QUuid> ids;

    void SetUp() override {
        for (const char* title : {"One", "Two", "Three", "Four"})
            ids << rig.addTask(QString::fromLatin1(title));
        model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        ASSERT_EQ(model.pageTaskOrder(), ids);
    }
    QStringList inboxTitles() {
        QStringList titles;
        for (const QUuid& id : model.pageTaskOrder())
            titles << rig.task(id).content();
        return titles;
    }
};

TEST_F(ListActionsTest, MovingTheSelection) {
    struct Case {
        const char* name;
        std::optional<int> selected;
        std::optional<int> open;
        int step;
        int expected;
    };
    const QList<Case> cases{
        {"down with nothing selected takes the first", std::nullopt, std::nullopt, 1, 0},
        {"up with nothing selected takes the last", std::nullopt, std::nullopt, -1, 3},
        {"down from the second", 1, std::nullopt, 1, 2},
        {"up from the first stays", 0, std::nullopt, -1, 0},
        {"down from the last stays", 3, std::nullopt, 1, 3},
        {"from the open task when none is selected", std::nullopt, 2, -1, 1},
    };
    for (const Case& c : cases) {
        model.sidePane()->setOpenTask(std::nullopt);
        model.selection()->setSelectedTask(std::nullopt);
        if (c.open)
            model.sidePane()->setOpenTask(ids.at(*c.open));
        model.selection()->setSelectedTask(c.selected ? std::optional(ids.at(*c.selected)) : std::nullopt);
        // A move that stays on the selected task leaves the anchor alone.
        model.selection()->setSelectionAnchor(c.selected ? std::optional(ids.at(*c.selected)) : std::nullopt);
        model.selection()->setSelectedTasks({ids.at(0), ids.at(3)});
        EXPECT_EQ(model.sidePane()->moveSelection(c.step), ids.at(c.expected)) << c.name;
        EXPECT_EQ(model.selection()->selectedTask(), ids.at(c.expected)) << c.name;
        EXPECT_TRUE(model.selection()->selectedTasks().isEmpty()) << c.name;
        EXPECT_EQ(model.selection()->selectionAnchor(), ids.at(c.expected)) << c.name;
        // An open pane follows the selection.
        EXPECT_EQ(model.sidePane()->openTask(), c.open ? std::optional(ids.at(c.expected)) : std::nullopt) << c.name;
    }
}

TEST_F(ListActionsTest, ExtendingTheSelectionGrowsAndShrinksFromTheAnchor) {
    model.selection()->setSelectedTask(ids.at(1));
    EXPECT_EQ(model.taskActions()->extendSelection(1), ids.at(2));
    EXPECT_EQ(model.selection()->selectedTasks(), (QSet<QUuid>{ids.at(1), ids.at(2)}));
    EXPECT_EQ(model.taskActions()->extendSelection(1), ids.at(3));
    EXPECT_EQ(model.selection()->selectedTasks().size(), 3);
    EXPECT_EQ(model.taskActions()->extendSelection(-1), ids.at(2));
    EXPECT_EQ(model.selection()->selectedTasks(), (QSet<QUuid>{ids.at(1), ids.at(2)})) << "moving back lets the end go";
    EXPECT_EQ(model.selection()->selectionAnchor(), ids.at(1));
}

TEST_F(ListActionsTest, AnEmptyPageMovesNothing) {
    model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    EXPECT_FALSE(model.sidePane()->moveSelection(1));
    EXPECT_FALSE(model.taskActions()->extendSelection(1));
}

TEST_F(ListActionsTest, ReorderingMovesOnePlaceAsOneStep) {
    EXPECT_TRUE(model.taskActions()->reorderTask(ids.at(1), 1));
    EXPECT_EQ(inboxTitles(), QStringList({"One", "Three", "Two", "Four"}));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Reorder task"));
    EXPECT_TRUE(model.taskActions()->reorderTask(ids.at(1), -1));
    EXPECT_TRUE(model.taskActions()->reorderTask(ids.at(1), -1));
    EXPECT_EQ(inboxTitles(), QStringList({"Two", "One", "Three", "Four"}));
    EXPECT_FALSE(model.taskActions()->reorderTask(ids.at(1), -1)) << "the first cannot go higher";
    model.undoToasts()->undo();
    EXPECT_EQ(inboxTitles(), QStringList({"One", "Two", "Three", "Four"}));
}

TEST_F(ListActionsTest, CopyingALinkPutsTheTaskLinkOnTheClipboard) {
    model.taskActions()->copyTaskLinks(ids.at(0));
    ASSERT_EQ(rig.clipboard->links.size(), 1);
    EXPECT_EQ(rig.clipboard->links.first(), QUrl(QStringLiteral("kiv://task/") + idText(ids.at(0))));
}

TEST_F(ListActionsTest, AChangeOfPageEndsTheMultiSelection) {
    model.selection()->setSelectedTasks({ids.at(0), ids.at(1)});
    model.selection()->setSelectionAnchor(ids.at(0));
    model.page()->setDestination(Destination::fixed(Destination::Kind::today));
    EXPECT_TRUE(model.selection()->selectedTasks().isEmpty());
    EXPECT_FALSE(model.selection()->selectionAnchor());
}

TEST_F(ListActionsTest, TheInlineAddUsesThePlacesDefaults) {
    const QUuid p = rig.addProject("Home");
    const QUuid s = store.addSection(p, "Garden")->id;
    const QUuid existing = rig.addTask("Rake", std::nullopt, p);
    store.update(existing, [&](TaskItem& t) { t.setSectionID(s); });
    model.page()->setDestination(Destination::project(p));

    EXPECT_EQ(model.pageEdits()->addTaskInline("Plant bulbs", p, s, std::nullopt), PageEdits::InlineAddResult::added);
    const QList<TaskItem> column = model.projector().boardColumn(*store.sections(p, false).begin()).all();
    ASSERT_EQ(column.size(), 2);
    EXPECT_EQ(column.last().content(), QStringLiteral("Plant bulbs")) << "last in its section";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add task"));

    const CivilCalendar& cal = store.calendar();
    const Instant day = cal.addingDays(cal.startOfDay(store.now()), 3);
    model.pageEdits()->addTaskInline("Call Dad p2", std::nullopt, std::nullopt, Due(day, false, "May 12", false));
    const TaskItem dated = store.snapshot().tasks.last();
    ASSERT_TRUE(dated.due());
    EXPECT_EQ(cal.startOfDay(dated.due()->date), day);
    EXPECT_EQ(dated.priority(), Priority::p2);

    model.undoToasts()->undo();
    EXPECT_FALSE(std::any_of(store.snapshot().tasks.cbegin(), store.snapshot().tasks.cend(),
                             [](const TaskItem& t) { return t.content() == "Call Dad"; }));
}

TEST_F(ListActionsTest, ALineOfFieldsOnlyAddsNothingAndSaysSo) {
    const qsizetype before = store.snapshot().tasks.size();
    EXPECT_EQ(model.pageEdits()->addTaskInline("tomorrow p1", std::nullopt, std::nullopt, std::nullopt),
              PageEdits::InlineAddResult::fieldsOnly);
    EXPECT_EQ(model.pageEdits()->addTaskInline("   ", std::nullopt, std::nullopt, std::nullopt), PageEdits::InlineAddResult::nothing);
    EXPECT_EQ(store.snapshot().tasks.size(), before);
}

TEST_F(ListActionsTest, ATaskAddedOnAFilteredPageStaysShown) {
    model.page()->togglePagePriority(Priority::p1);
    ASSERT_TRUE(model.pageTaskOrder().isEmpty());
    model.pageEdits()->addTaskInline("Low priority errand", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(model.pageTaskOrder().size(), 1);
    EXPECT_EQ(rig.task(model.pageTaskOrder().first()).content(), QStringLiteral("Low priority errand"));
}

TEST_F(ListActionsTest, DropsOntoSections) {
    const QUuid p = rig.addProject("Home");
    const QUuid other = rig.addProject("Work");
    const ProjectSection open = *store.addSection(p, "Open");
    const ProjectSection archived = *store.addSection(p, "Old");
    store.setSectionArchived(archived.id, true);
    const ProjectSection archivedNow = store.sections(p, true).last();
    const QUuid top = rig.addTask("Top", std::nullopt, p);
    const QUuid sub = rig.addTask("Sub", top);
    const QUuid foreign = rig.addTask("Foreign", std::nullopt, other);
    model.page()->setDestination(Destination::project(p));

    struct Case {
        const char* name;
        std::optional<QUuid> dragged;
        ProjectSection section;
    };
    for (const Case& c : {Case{"a subtask", sub, open}, Case{"a task of another project", foreign, open},
                          Case{"onto an archived section", top, archivedNow}, Case{"nothing dragged", std::nullopt, open}}) {
        model.boards()->setDraggedBoardTask(c.dragged);
        const Snapshot before = store.snapshot();
        EXPECT_FALSE(model.pageEdits()->acceptsSectionDrop(c.section)) << c.name;
        EXPECT_FALSE(model.pageEdits()->dropOnSection(c.section)) << c.name;
        EXPECT_EQ(store.snapshot().tasks, before.tasks) << c.name;
        EXPECT_EQ(model.boards()->draggedBoardTask(), c.dragged) << c.name << ": the drag goes on";
    }
    model.boards()->setDraggedBoardTask(top);
    EXPECT_TRUE(model.pageEdits()->dropOnSection(open));
    EXPECT_EQ(rig.task(top).sectionID(), open.id);
    EXPECT_EQ(rig.task(sub).sectionID(), open.id) << "subtasks follow";
    EXPECT_FALSE(model.boards()->draggedBoardTask());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move task"));
}

TEST_F(ListActionsTest, AnInlineAddStaysOnItsFilteredPageAndRevealsTheProjectItMade) {
    PageViewOptions today;
    today.date = PageViewOptions::DateFilter::today;
    ASSERT_TRUE(model.page()->addSavedFilter(QStringLiteral("Due today"), today));
    const CivilCalendar& cal = store.calendar();
    const Due dueToday(cal.startOfDay(store.now()), false, QStringLiteral("Today"), false);
    ASSERT_EQ(model.pageEdits()->addTaskInline("Water plants #Balcony", std::nullopt, std::nullopt, dueToday),
              PageEdits::InlineAddResult::added);
    const TaskItem added = store.snapshot().tasks.last();
    EXPECT_TRUE(model.page()->pageRetained().contains(added.id())) << "kept shown on the filtered page";
    EXPECT_EQ(model.requests()->property("revealedProject").toString(), idText(added.projectID()))
        << "the sidebar scrolls to the new project";
}

}  // namespace
}  // namespace qiro
