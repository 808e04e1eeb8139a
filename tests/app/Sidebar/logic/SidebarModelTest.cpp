// The sidebar's rows and counts: favourites, the tree with its depth cap and
// collapsing, the archived tree, the filters with their needs-you counts,
// and updates that touch only the rows that changed.

#include "Qiro/Page/Page.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/Sidebar/SidebarModel.h"
#include "app/support/ModelRig.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Persistence/Files/DataPortability.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro {
namespace {

QStringList column(const QAbstractItemModel& list, const QByteArray& role) {
    const int r = list.roleNames().key(role);
    QStringList values;
    for (int i = 0; i < list.rowCount(); ++i)
        values << list.data(list.index(i, 0), r).toString();
    return values;
}

class SidebarModelTest : public ::testing::Test {
protected:
    // The sidebar reads the store on the next turn of the event loop.
    static void turn() { QCoreApplication::processEvents(); }
    test::ModelRig rig;
    SidebarModel sidebar;
    Store& store() { return *rig.store; }
};

TEST_F(SidebarModelTest, ListsTheTreeCappedAtFourLevelsAndFavouritesApart) {
    std::optional<QUuid> parent;
    for (int level = 0; level < 6; ++level)
        parent = store().addProject(QStringLiteral("L%1").arg(level), ProjectColor::sage, parent).id;
    const QUuid fav = rig.addProject(QStringLiteral("Fav"));
    store().updateProject(fav, [](Project& p) { p.isFavorite = true; });
    const QUuid old = rig.addProject(QStringLiteral("Old"));
    store().setProjectArchived(old, true);
    sidebar.setViews(rig.model->pageViews());

    EXPECT_EQ(column(*sidebar.projects(), "name"), (QStringList{"L0", "L1", "L2", "L3", "L4", "L5", "Fav"}));
    EXPECT_EQ(column(*sidebar.projects(), "depth"), (QStringList{"0", "1", "2", "3", "4", "4", "0"}));
    EXPECT_EQ(column(*sidebar.favoriteProjects(), "name"), QStringList{"Fav"});
    EXPECT_EQ(column(*sidebar.archivedProjects(), "name"), QStringList{"Old"});
    EXPECT_TRUE(sidebar.hasFavorites());
    EXPECT_TRUE(sidebar.hasArchived());

    // Collapsing L1 hides everything below it; L1 keeps its chevron.
    rig.model->sidebar()->toggleProjectCollapsed(sidebar.projects()->rows().at(1).projectID);
    turn();
    EXPECT_EQ(column(*sidebar.projects(), "name"), (QStringList{"L0", "L1", "Fav"}));
    EXPECT_TRUE(sidebar.projects()->rows().at(1).hasChildren);
    EXPECT_TRUE(sidebar.projects()->rows().at(1).collapsed);
}

TEST_F(SidebarModelTest, FavouritesAreShownOnlyWithAFavourite) {
    sidebar.setViews(rig.model->pageViews());
    EXPECT_FALSE(sidebar.hasFavorites());
    const SavedFilter filter = *rig.model->page()->addSavedFilter(QStringLiteral("Work"), {});
    turn();
    EXPECT_FALSE(sidebar.hasFavorites());
    rig.model->page()->toggleSavedFilterFavorite(filter.id);
    turn();
    EXPECT_TRUE(sidebar.hasFavorites());
    EXPECT_EQ(column(*sidebar.favoriteFilters(), "name"), QStringList{"Work"});
    EXPECT_EQ(sidebar.favoriteProjects()->rowCount(), 0);
    // Kiv's filter leads FILTERS and is never a favourite.
    EXPECT_EQ(column(*sidebar.filters(), "name"), (QStringList{SavedFilter::kivWork().name, "Work"}));
}

TEST_F(SidebarModelTest, CountsShowFromOneAndNeedsYouReadsAsWords) {
    sidebar.setViews(rig.model->pageViews());
    EXPECT_EQ(sidebar.inboxCount(), QString());
    const QUuid task = rig.addTask(QStringLiteral("One"));
    turn();
    EXPECT_EQ(sidebar.inboxCount(), QStringLiteral("1"));

    // Nothing needs the owner: no filter has a count.
    EXPECT_EQ(column(*sidebar.filters(), "countText"), QStringList{QString()});
    rig.inputs->needsYou = {task};
    PageViewOptions all;
    (void)rig.model->page()->addSavedFilter(QStringLiteral("All"), all);
    turn();
    EXPECT_EQ(column(*sidebar.filters(), "countText").last(), QStringLiteral("1"));
    EXPECT_EQ(column(*sidebar.filters(), "needsYouValue").last(), QStringLiteral("1 needs you"));

    EXPECT_EQ(SidebarModel::needsYouValue(0), QStringLiteral("0 need you"));
    EXPECT_EQ(SidebarModel::needsYouValue(3), QStringLiteral("3 need you"));
}

TEST_F(SidebarModelTest, AStoreChangeRepaintsOnlyTheRowThatChanged) {
    const QUuid a = rig.addProject(QStringLiteral("A"));
    rig.addProject(QStringLiteral("B"));
    sidebar.setViews(rig.model->pageViews());
    QSignalSpy reset(sidebar.projects(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(sidebar.projects(), &QAbstractItemModel::dataChanged);

    rig.addTask(QStringLiteral("Task"), std::nullopt, a);
    turn();
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(sidebar.projects()->rows().at(0).countText, QStringLiteral("1"));
}

// Dozens of new projects at once (as an import brings) reach the view a
// dozen a turn, in their places among the rows already there, without the
// view starting over; the counts and flags read the whole list at once.
TEST_F(SidebarModelTest, ManyNewRowsReachTheViewAFewATurn) {
    constexpr int perTurn = SidebarProjectList::kRowsPerTurn;
    constexpr int newRows = 2 * perTurn + 5;
    rig.addProject(QStringLiteral("First"));
    rig.addProject(QStringLiteral("Last"));
    sidebar.setViews(rig.model->pageViews());
    QSignalSpy reset(sidebar.projects(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(sidebar.projects(), &QAbstractItemModel::rowsInserted);
    // Each new project after the previous one, before "Last".
    for (int i = 1; i <= newRows; ++i)
        ASSERT_TRUE(store().moveProject(rig.addProject(QStringLiteral("New %1").arg(i)), std::nullopt, i));

    turn();
    const QList<SidebarProjectEntry>& all = sidebar.projects()->rows();
    ASSERT_EQ(all.size(), newRows + 2);
    EXPECT_EQ(all.first().name, QStringLiteral("First"));
    EXPECT_EQ(all.last().name, QStringLiteral("Last"));
    EXPECT_EQ(sidebar.projects()->rowCount(), 2 + perTurn);
    int turns = 1;
    while (sidebar.projects()->rowCount() < all.size() && turns < 50) {
        const qsizetype before = inserted.count();
        turn();
        ++turns;
        EXPECT_LE(inserted.count() - before, perTurn) << "turn " << turns;
    }
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(inserted.count(), newRows);
    EXPECT_EQ(reset.count(), 0);
    QStringList expected;
    for (const SidebarProjectEntry& row : all)
        expected << row.name;
    EXPECT_EQ(column(*sidebar.projects(), "name"), expected);
}

// Each project's count (the Inbox's too) is how many open tasks it holds at
// any depth, counted from the store's tasks, after every kind of change.
TEST_F(SidebarModelTest, CountsAreTheOpenTasksOfEachProjectAfterEveryKindOfChange) {
    const QUuid a = rig.addProject(QStringLiteral("A"));
    const QUuid b = rig.addProject(QStringLiteral("B"));
    const QUuid c = rig.addProject(QStringLiteral("C"));
    store().updateProject(a, [](Project& p) { p.isFavorite = true; });
    const QUuid inA = rig.addTask(QStringLiteral("In A"), std::nullopt, a);
    const QUuid child = rig.addTask(QStringLiteral("Under it"), inA);
    const QUuid doneInA = rig.addTask(QStringLiteral("Done in A"), std::nullopt, a);
    store().complete(doneInA);
    const QUuid inB = rig.addTask(QStringLiteral("In B"), std::nullopt, b);
    rig.addTask(QStringLiteral("Also in B"), std::nullopt, b);
    rig.addTask(QStringLiteral("In C"), std::nullopt, c);
    const QUuid inInbox = rig.addTask(QStringLiteral("In the Inbox"));
    sidebar.setViews(rig.model->pageViews());

    // A file's projects and tasks: open, completed and a subtask, into the Inbox too.
    Snapshot file;
    const Project home(QUuid::createUuid(), QStringLiteral("Home"), ProjectColor::sage, 1, false, false);
    file.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false), home};
    for (int i = 0; i < 9; ++i) {
        TaskItem t(QUuid::createUuid(), QStringLiteral("Imported %1").arg(i), QString(), Priority::p4,
                   i % 3 ? home.id : Project::inboxID(), std::nullopt, {}, std::nullopt, rig.clock, i, 0);
        if (i % 4 == 2)
            t.setCompletedAt(rig.clock);
        if (i == 5)
            t.setParentID(file.tasks.at(4).id());
        file.tasks.append(t);
    }

    const auto openIn = [&](const QUuid& project) {
        int n = 0;
        for (const TaskItem& t : store().snapshot().tasks)
            n += t.projectID() == project && !t.isCompleted();
        return n;
    };
    UndoToasts& undo = *rig.model->undoToasts();
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const QList<Step> steps = {
        {"as opened", [] {}},
        {"an import", [&] {
             bool landed = false;
             store().beginImport(DataPortability::importCopies(file).snapshot,
                                 [&](const std::optional<QString>& failure) {
                                     EXPECT_FALSE(failure);
                                     landed = true;
                                 });
             ASSERT_TRUE(QTest::qWaitFor([&] { return landed; }, 30'000));
         }},
        {"a task added", [&] { rig.addTask(QStringLiteral("New in B"), std::nullopt, b); }},
        {"a subtask added", [&] { rig.addTask(QStringLiteral("New under it"), child); }},
        {"a task completed", [&] { store().complete(inB); }},
        {"a task reopened", [&] { store().uncomplete(doneInA); }},
        {"a task deleted", [&] { store().deleteTasks(inInbox); }},
        {"moved between projects", [&] { store().moveTasksToProject({inA}, b); }},
        {"a project archived", [&] { store().setProjectArchived(c, true); }},
        {"a deletion", [&] { undo.undoableEdit(QStringLiteral("Delete"), std::nullopt, [&] { store().deleteTasks(inA); }); }},
        {"undone", [&] { undo.undoManager()->undo(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        turn();
        for (const SidebarProjectList* list : {sidebar.projects(), sidebar.favoriteProjects(), sidebar.archivedProjects()})
            for (const SidebarProjectEntry& row : list->rows()) {
                EXPECT_EQ(row.count, openIn(QUuid::fromString(row.projectID))) << row.name.toStdString();
                EXPECT_EQ(row.countText, SidebarModel::countText(row.count));
            }
        EXPECT_EQ(sidebar.inboxCount(), SidebarModel::countText(openIn(store().inbox().id)));
    }
    EXPECT_EQ(sidebar.archivedProjects()->rows().size(), 1);
    // The rows compared above: the imported ones among them.
    QStringList names;
    for (const SidebarProjectEntry& row : sidebar.projects()->rows())
        names << row.name;
    EXPECT_EQ(names, (QStringList{"Inbox (imported)", "A", "Home (imported)", "B"}));
}

}  // namespace
}  // namespace qiro
