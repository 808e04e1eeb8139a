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

#include <QCoreApplication>
#include <QSignalSpy>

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

}  // namespace
}  // namespace qiro
