// Task actions through the application model: links, batch completion,
// sections, selection by keys, reordering, row drops, moving to a project and
// the menu.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Page/Page.h"
#include "Qiro/TaskActions/TaskMenuModel.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "app/support/ModelRig.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QUrl>

namespace qiro {
namespace {

using test::ModelRig;

QString text(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class TaskActionsOfModel : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
    TaskActions& actions = *rig.model->taskActions();
    Store& store = *rig.store;

    QList<QUuid> childOrderOf(const QList<QUuid>& ids) {
        QList<std::pair<double, QUuid>> keyed;
        for (const QUuid& id : ids)
            keyed.append({rig.task(id).childOrder(), id});
        std::sort(keyed.begin(), keyed.end());
        QList<QUuid> out;
        for (const auto& k : keyed)
            out.append(k.second);
        return out;
    }
};

TEST_F(TaskActionsOfModel, TaskLinks) {
    const QUuid id = rig.addTask(QStringLiteral("Call the plumber"));
    const QString upper = text(id);
    const QString lower = upper.toLower();
    EXPECT_EQ(TaskActions::taskLink(id).toString(), QStringLiteral("kiv://task/") + upper);
    struct Case {
        const char* name;
        QString link;
        bool opens;
    } cases[] = {
        {"upper-case id", QStringLiteral("kiv://task/") + upper, true},
        {"lower-case id", QStringLiteral("kiv://task/") + lower, true},
        {"extra segment before the id", QStringLiteral("kiv://task/old/") + upper, true},
        {"scheme in capitals", QStringLiteral("KIV://task/") + upper, false},
        {"host in capitals", QStringLiteral("kiv://TASK/") + upper, false},
        {"another host", QStringLiteral("kiv://project/") + upper, false},
        {"https", QStringLiteral("https://task/") + upper, false},
        {"not an id", QStringLiteral("kiv://task/hello"), false},
        {"unknown task", QStringLiteral("kiv://task/") + text(QUuid::createUuid()), false},
    };
    for (const Case& c : cases) {
        model.sidePane()->setOpenTask(std::nullopt);
        EXPECT_EQ(actions.openTaskLink(c.link), c.opens) << c.name;
        EXPECT_EQ(model.sidePane()->openTask().has_value(), c.opens) << c.name;
    }
    // Opening shows the task's project and reveals it.
    EXPECT_EQ(model.page()->destination(), Destination::project(store.inbox().id));
    ASSERT_TRUE(model.requests()->taskReveal());
}

TEST_F(TaskActionsOfModel, CopyingALinkReplacesTheClipboardOnlyForAKnownTask) {
    const QUuid id = rig.addTask(QStringLiteral("a"));
    actions.copyTaskLinks(QUuid::createUuid());
    EXPECT_TRUE(rig.clipboard->links.isEmpty());
    actions.copyTaskLinks(id);
    ASSERT_EQ(rig.clipboard->links.size(), 1);
    EXPECT_EQ(rig.clipboard->links.first(), TaskActions::taskLink(id));
}

TEST_F(TaskActionsOfModel, CompletingASetCoversChildrenThroughSelectedAncestors) {
    const QUuid parent = rig.addTask(QStringLiteral("parent"));
    const QUuid child = rig.addTask(QStringLiteral("child"), parent);
    const QUuid grandchild = rig.addTask(QStringLiteral("grandchild"), child);
    const QUuid alone = rig.addTask(QStringLiteral("alone child"), rig.addTask(QStringLiteral("unselected")));
    model.selection()->setSelectedTasks({parent, grandchild, alone});
    EXPECT_EQ(model.completion()->completeTasks(model.selection()->selectedTasks()), 2);
    EXPECT_TRUE(model.completion()->isPendingCompletion(parent));
    EXPECT_FALSE(model.completion()->isPendingCompletion(grandchild)) << "covered by its selected grandparent";
    EXPECT_TRUE(model.completion()->isPendingCompletion(alone)) << "its parent is not in the set";
    EXPECT_TRUE(model.selection()->selectedTasks().isEmpty());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Complete tasks"));
    model.undoToasts()->undo();
    EXPECT_FALSE(model.completion()->isPendingCompletion(parent));
    EXPECT_FALSE(model.completion()->isPendingCompletion(alone)) << "one Undo reverts the batch";
}

TEST_F(TaskActionsOfModel, CompletingOnlyDoneOrPendingTasksKeepsTheSelection) {
    const QUuid done = rig.addTask(QStringLiteral("done"));
    const QUuid held = rig.addTask(QStringLiteral("held"));
    store.complete(done);
    model.completion()->completeTask(held);
    model.selection()->setSelectedTasks({done, held});
    const QString before = rig.undoName();
    EXPECT_EQ(model.completion()->completeTasks(model.selection()->selectedTasks()), 0);
    EXPECT_EQ(model.selection()->selectedTasks(), (QSet<QUuid>{done, held}));
    EXPECT_EQ(rig.undoName(), before) << "no new step";
}

TEST_F(TaskActionsOfModel, AParentLoopEndsTheAncestorWalk) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"), a);
    // A loop the store would refuse, made by hand on a copy.
    TaskItem looped = rig.task(a);
    looped.setParentID(b);
    EXPECT_TRUE(model.completion()->hasNoAncestorIn(looped, {QUuid::createUuid()}));
    EXPECT_FALSE(model.completion()->hasNoAncestorIn(rig.task(b), {a}));
}

TEST_F(TaskActionsOfModel, ExtendingTheSelection) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    const QUuid c = rig.addTask(QStringLiteral("c"));
    EXPECT_FALSE(actions.extendSelection(1)) << "empty page";
    rig.page->order = {a, b, c};
    EXPECT_EQ(actions.extendSelection(1), a) << "nothing selected, down: the first";
    model.selection()->setSelectedTask(std::nullopt);
    EXPECT_EQ(actions.extendSelection(-1), c) << "nothing selected, up: the last";
    EXPECT_EQ(actions.extendSelection(-5), a) << "clamped";
    EXPECT_EQ(model.selection()->selectedTask(), a);
}

TEST_F(TaskActionsOfModel, ReorderingAmongSiblings) {
    const QUuid project = rig.addProject(QStringLiteral("Home"));
    const QUuid a = rig.addTask(QStringLiteral("a"), std::nullopt, project);
    const QUuid b = rig.addTask(QStringLiteral("b"), std::nullopt, project);
    const QUuid c = rig.addTask(QStringLiteral("c"), std::nullopt, project);
    const QUuid sub = rig.addTask(QStringLiteral("sub"), a);
    model.page()->setDestination(Destination::project(project));
    rig.page->order = {a, sub, b, c};
    EXPECT_FALSE(actions.reorderTask(a, -1)) << "first upward";
    EXPECT_FALSE(actions.reorderTask(c, 1)) << "last downward";
    EXPECT_FALSE(actions.reorderTask(sub, 1)) << "no sibling below";
    EXPECT_FALSE(actions.reorderTask(QUuid::createUuid(), 1));
    ASSERT_TRUE(actions.reorderTask(a, 1));
    EXPECT_EQ(childOrderOf({a, b, c}), (QList<QUuid>{b, a, c}));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Reorder task"));
    ASSERT_TRUE(actions.reorderTask(c, -2));
    EXPECT_EQ(childOrderOf({a, b, c}), (QList<QUuid>{c, b, a}));
    // A filtered, sorted or grouped page refuses.
    model.page()->updatePageOptions([](PageViewOptions& o) { o.sort = PageViewOptions::Sort::name; });
    EXPECT_FALSE(actions.reorderTask(a, -1));
}

TEST_F(TaskActionsOfModel, ReorderingOnTodayMovesDayOrderOnly) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    model.page()->setDestination(Destination::fixed(Destination::Kind::today));
    rig.page->order = {a, b};
    const double childA = rig.task(a).childOrder();
    const double childB = rig.task(b).childOrder();
    ASSERT_TRUE(actions.reorderTask(a, 1));
    EXPECT_GT(rig.task(a).dayOrder(), rig.task(b).dayOrder());
    EXPECT_EQ(rig.task(a).childOrder(), childA);
    EXPECT_EQ(rig.task(b).childOrder(), childB);
}

TEST_F(TaskActionsOfModel, SiblingRule) {
    const QUuid project = rig.addProject(QStringLiteral("Work"));
    const QUuid s1 = store.addSection(project, QStringLiteral("One"))->id;
    const QUuid s2 = store.addSection(project, QStringLiteral("Two"))->id;
    const QUuid top1 = rig.addTask(QStringLiteral("t1"), [&](TaskItem& t) {
        t.setProjectID(project);
        t.setSectionID(s1);
    });
    const QUuid top2 = rig.addTask(QStringLiteral("t2"), [&](TaskItem& t) {
        t.setProjectID(project);
        t.setSectionID(s2);
    });
    TaskItem sub1 = rig.task(rig.addTask(QStringLiteral("s1"), top1));
    TaskItem sub2 = rig.task(rig.addTask(QStringLiteral("s2"), top1));
    sub2.setSectionID(s2);
    EXPECT_FALSE(TaskActions::isReorderSibling(rig.task(top1), rig.task(top2))) << "top-level, other sections";
    EXPECT_TRUE(TaskActions::isReorderSibling(sub1, sub2)) << "one parent, any section";
}

TEST_F(TaskActionsOfModel, MovingTasksToASectionOfAnotherProject) {
    const QUuid project = rig.addProject(QStringLiteral("Garden"));
    const QUuid section = store.addSection(project, QStringLiteral("Beds"))->id;
    const QUuid already = rig.addTask(QStringLiteral("already there"), [&](TaskItem& t) {
        t.setProjectID(project);
        t.setSectionID(section);
    });
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid sub = rig.addTask(QStringLiteral("sub"), a);
    actions.moveTasksToSection({a, sub}, QUuid::createUuid(), project);
    EXPECT_EQ(rig.task(a).projectID(), store.inbox().id) << "unknown section: nothing";
    actions.moveTasksToSection({a, sub}, section, project);
    EXPECT_EQ(rig.task(a).projectID(), project);
    EXPECT_EQ(rig.task(a).sectionID(), section);
    EXPECT_EQ(rig.task(sub).parentID(), a);
    EXPECT_GT(rig.task(a).childOrder(), rig.task(already).childOrder()) << "after the section's last task";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move tasks to section"));
    model.undoToasts()->undo();
    EXPECT_EQ(rig.task(a).projectID(), store.inbox().id);
    EXPECT_EQ(rig.task(sub).projectID(), store.inbox().id);
}

TEST_F(TaskActionsOfModel, MovingATaskToAnotherProjectTakesItsSubtreeWithOneUndo) {
    const QUuid from = rig.addProject(QStringLiteral("Old"));
    const QUuid oldSection = store.addSection(from, QStringLiteral("Old section"))->id;
    const QUuid to = rig.addProject(QStringLiteral("New"));
    const QUuid parent = rig.addTask(QStringLiteral("parent"), std::nullopt, from);
    const QUuid task = rig.addTask(QStringLiteral("task"), parent);
    store.update(task, [&](TaskItem& t) { t.setSectionID(oldSection); });
    const QUuid child = rig.addTask(QStringLiteral("child"), task);
    actions.moveTaskToProject(text(task), text(to), QString());
    EXPECT_EQ(rig.task(task).projectID(), to);
    EXPECT_FALSE(rig.task(task).parentID()) << "its parent stays behind: top-level";
    EXPECT_FALSE(rig.task(task).sectionID()) << "no old section";
    EXPECT_EQ(rig.task(child).projectID(), to) << "the subtree moves along";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move task"));
    ASSERT_TRUE(model.undoToasts()->undoToast());
    EXPECT_EQ(model.undoToasts()->undoToast()->text, QStringLiteral("Moved to New"));
    model.undoToasts()->undo();
    EXPECT_EQ(rig.task(task).projectID(), from);
    EXPECT_EQ(rig.task(task).parentID(), parent);
    EXPECT_EQ(rig.task(task).sectionID(), oldSection);
    EXPECT_EQ(rig.task(child).projectID(), from);
}

TEST_F(TaskActionsOfModel, MovingToAnUnknownPlaceChangesNothing) {
    const QUuid project = rig.addProject(QStringLiteral("P"));
    const QUuid archivedSection = store.addSection(project, QStringLiteral("Old"))->id;
    store.setSectionArchived(archivedSection, true);
    const QUuid task = rig.addTask(QStringLiteral("t"));
    const quint64 revision = store.revision();
    actions.moveTaskToProject(task, QUuid::createUuid(), std::nullopt);
    actions.moveTaskToProject(task, project, archivedSection);
    actions.moveTaskToProject(task, project, QUuid::createUuid());
    EXPECT_EQ(store.revision(), revision);
    EXPECT_FALSE(model.undoToasts()->undoToast());
}

TEST_F(TaskActionsOfModel, RowDropsMoveIntoTheRowSectionOrToItsPlace) {
    const QUuid project = rig.addProject(QStringLiteral("Home"));
    const QUuid section = store.addSection(project, QStringLiteral("Kitchen"))->id;
    const QUuid row = rig.addTask(QStringLiteral("row"), [&](TaskItem& t) {
        t.setProjectID(project);
        t.setSectionID(section);
    });
    const QUuid other = rig.addTask(QStringLiteral("other"), std::nullopt, project);
    const QUuid sub = rig.addTask(QStringLiteral("sub of other"), other);
    model.page()->setDestination(Destination::project(project));
    // Nothing dropped, no peers, or the row not among them: refused.
    EXPECT_FALSE(actions.dropOnRow(row, {}, {row}));
    EXPECT_FALSE(actions.dropOnRow(row, {other}, {}));
    EXPECT_FALSE(actions.dropOnRow(row, {other}, {other}));
    ASSERT_TRUE(actions.dropOnRow(row, {other}, {row, other}));
    EXPECT_EQ(rig.task(other).sectionID(), section);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move task"));
    // A subtask dropped on a top-level row of its own project page leaves its parent.
    ASSERT_TRUE(actions.dropOnRow(row, {sub}, {row, other}));
    EXPECT_FALSE(rig.task(sub).parentID());
    EXPECT_EQ(rig.task(sub).sectionID(), section);
    // Dropping the row on itself moves nothing: the truth is "not taken".
    EXPECT_FALSE(actions.dropOnRow(row, {row}, {row, other}));
}

TEST_F(TaskActionsOfModel, RowDropsElsewhereReorderUnderTheOrderKey) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    const QUuid c = rig.addTask(QStringLiteral("c"));
    model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    ASSERT_TRUE(actions.dropOnRow(a, {b, c}, {a, b, c}));
    EXPECT_EQ(childOrderOf({a, b, c}), (QList<QUuid>{b, c, a}));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move tasks"));
}

TEST_F(TaskActionsOfModel, StructureDrops) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    EXPECT_FALSE(actions.structureDropOnRow(text(a), {text(a), text(b)}, 1)) << "two tasks";
    ASSERT_TRUE(actions.structureDropOnRow(text(a), {text(b)}, 1));
    EXPECT_EQ(rig.task(b).parentID(), a);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Indent task"));
    ASSERT_TRUE(actions.structureDropOnRow(text(a), {text(b)}, -1));
    EXPECT_FALSE(rig.task(b).parentID());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Outdent task"));
}

TEST_F(TaskActionsOfModel, RowClicks) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    const QUuid c = rig.addTask(QStringLiteral("c"));
    rig.page->order = {a, b, c};
    actions.rowClicked(text(a), Qt::NoModifier);
    EXPECT_EQ(model.selection()->selectedTask(), a);
    EXPECT_EQ(model.sidePane()->openTask(), a) << "a plain click opens";
    actions.rowClicked(text(c), Qt::ShiftModifier);
    EXPECT_EQ(model.selection()->selectedTasks(), (QSet<QUuid>{a, b, c}));
    actions.rowClicked(text(b), Qt::ControlModifier);
    EXPECT_EQ(model.selection()->selectedTasks(), (QSet<QUuid>{a, c}));
    actions.rowClicked(text(b), Qt::NoModifier);
    EXPECT_TRUE(model.selection()->selectedTasks().isEmpty()) << "a plain click ends the multi-selection";
    EXPECT_EQ(model.selection()->selectedTask(), b);
    EXPECT_EQ(model.sidePane()->openTask(), b) << "and opens the clicked task";
    actions.rowClicked(text(c), Qt::ShiftModifier);
    EXPECT_EQ(model.selection()->selectedTasks(), (QSet<QUuid>{b, c})) << "the plain click anchored the next range";
}

TEST_F(TaskActionsOfModel, ScheduleFromTheMenuThenUndo) {
    const QUuid id = rig.addTask(QStringLiteral("pay rent"));
    actions.runTaskMenuAction(text(id), QStringLiteral("schedule:today"));
    ASSERT_TRUE(rig.task(id).due().has_value());
    const Instant today = rig.task(id).due()->date;
    actions.runTaskMenuAction(text(id), QStringLiteral("schedule:tomorrow"));
    EXPECT_GT(rig.task(id).due()->date.secondsSince2001, today.secondsSince2001);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Schedule task"));
    model.undoToasts()->undo();
    EXPECT_EQ(rig.task(id).due()->date, today);
}

TEST_F(TaskActionsOfModel, LinksFromTaskTextOpenOnlyAllowedSchemes) {
    const QUuid id = rig.addTask(QStringLiteral("t"));
    struct Case {
        const char* url;
        bool external;
    } cases[] = {{"https://example.org/a", true}, {"http://example.org", true}, {"mailto:me@example.org", true},
                 {"file:///etc/passwd", false},   {"javascript:alert(1)", false}, {"ftp://example.org", false},
                 {"data:text/html,x", false}};
    for (const Case& c : cases)
        actions.openLink(QString::fromLatin1(c.url));
    QStringList opened;
    for (const QUrl& url : rig.links->opened)
        opened.append(url.toString());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.org/a"), QStringLiteral("http://example.org"),
                                   QStringLiteral("mailto:me@example.org")}));
    EXPECT_TRUE(actions.openLink(QStringLiteral("kiv://task/") + text(id))) << "kiv links open in the app";
    EXPECT_EQ(rig.links->opened.size(), 3);
}

}  // namespace
}  // namespace qiro
