// The owner's saved filters: add, rename, favourite, delete, and the counts
// of tasks needing the owner beside each filter.

#include "Qiro/Pages/PageStorage.h"
#include "app/pagerules/PagesFixture.h"

#include <QSignalSpy>

namespace qiro {
namespace {

using Kind = Destination::Kind;

class SavedFilters : public test::PagesFixture {};

TEST_F(SavedFilters, AddingTrimsTheNameAndOpensTheFilter) {
    PageViewOptions options;
    options.priorities = {Priority::p1};
    const std::optional<SavedFilter> added = model().addSavedFilter(QStringLiteral("  Errands\n"), options);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, QStringLiteral("Errands"));
    EXPECT_EQ(added->options, options);
    EXPECT_FALSE(added->isFavorite);
    EXPECT_EQ(model().destination(), Destination::savedFilter(added->id));
    const std::optional<SavedFilter> twin = model().addSavedFilter(QStringLiteral("Errands"), {});
    ASSERT_TRUE(twin);
    EXPECT_NE(twin->id, added->id) << "names need not be unique";
    EXPECT_EQ(model().savedFilters().size(), 2);
    EXPECT_EQ(saves(), 2);
}

TEST_F(SavedFilters, ABlankNameAddsNothingAndSavesNothing) {
    EXPECT_FALSE(model().addSavedFilter(QStringLiteral("   "), {}));
    EXPECT_TRUE(model().savedFilters().isEmpty());
    EXPECT_EQ(model().destination(), Destination::fixed(Kind::today));
    EXPECT_EQ(saves(), 0);
}

TEST_F(SavedFilters, RenamingAndFavouritesChangeOnlyTheOwnersFilters) {
    const SavedFilter filter = *model().addSavedFilter(QStringLiteral("Errands"), {});
    const int added = saves();
    model().renameSavedFilter(SavedFilter::kivWork().id, QStringLiteral("Mine now"));
    model().renameSavedFilter(QUuid::createUuid(), QStringLiteral("Nobody"));
    model().renameSavedFilter(filter.id, QStringLiteral(" \n"));
    model().toggleSavedFilterFavorite(QUuid::createUuid());
    EXPECT_EQ(saves(), added);
    EXPECT_EQ(model().allSavedFilters().first().name, QStringLiteral("Kiv"));

    model().renameSavedFilter(filter.id, QStringLiteral(" Shopping "));
    EXPECT_EQ(model().savedFilters().first().name, QStringLiteral("Shopping"));
    model().renameSavedFilter(filter.id, QStringLiteral("Shopping"));
    EXPECT_EQ(saves(), added + 2) << "the same name is still written";

    model().toggleSavedFilterFavorite(filter.id);
    EXPECT_TRUE(model().savedFilters().first().isFavorite);
    model().toggleSavedFilterFavorite(filter.id);
    EXPECT_FALSE(model().savedFilters().first().isFavorite);
    EXPECT_EQ(saves(), added + 4);
}

TEST_F(SavedFilters, DeletingTheShownFilterLeavesItsPageAndItsStoredOptions) {
    const SavedFilter keep = *model().addSavedFilter(QStringLiteral("Keep"), {});
    const SavedFilter doomed = *model().addSavedFilter(QStringLiteral("Doomed"), {});
    const QString key = pageStorageKey(Destination::savedFilter(doomed.id));
    model().setViewOptions({{key, PageViewOptions()}, {QStringLiteral("inbox"), PageViewOptions()}});
    const int before = saves();
    model().deleteSavedFilter(doomed.id);
    EXPECT_EQ(model().savedFilters(), QList<SavedFilter>{keep});
    EXPECT_FALSE(model().viewOptions().contains(key));
    EXPECT_TRUE(model().viewOptions().contains(QStringLiteral("inbox")));
    EXPECT_EQ(model().destination(), Destination::fixed(Kind::inbox));
    EXPECT_EQ(saves(), before + 1);

    model().setDestination(Destination::savedFilter(keep.id));
    model().deleteSavedFilter(QUuid::createUuid());
    EXPECT_EQ(model().destination(), Destination::savedFilter(keep.id)) << "another page stays";
    EXPECT_EQ(saves(), before + 2) << "an unknown id still saves";
}

TEST_F(SavedFilters, TheBuiltInFilterCannotBeDeleted) {
    const Destination kiv = Destination::savedFilter(SavedFilter::kivWork().id);
    model().setDestination(kiv);
    model().setViewOptions({{pageStorageKey(kiv), PageViewOptions()}});
    QSignalSpy filters(&model(), &AppModel::savedFiltersChanged);
    model().deleteSavedFilter(SavedFilter::kivWork().id);
    EXPECT_EQ(model().destination(), kiv);
    EXPECT_TRUE(model().viewOptions().contains(pageStorageKey(kiv)));
    EXPECT_EQ(filters.count(), 0);
    EXPECT_EQ(saves(), 0);
}

TEST_F(SavedFilters, AttentionCountsTheTasksNeedingTheOwnerEachFilterShows) {
    EXPECT_TRUE(model().savedFilterAttentionCounts().isEmpty()) << "nobody needs the owner";
    const QUuid urgent = rig->addTask(QStringLiteral("urgent"), [](TaskItem& t) { t.setPriority(Priority::p1); });
    const QUuid urgentToo = rig->addTask(QStringLiteral("urgent too"), [](TaskItem& t) { t.setPriority(Priority::p1); });
    const QUuid later = rig->addTask(QStringLiteral("later"));
    rig->inputs->needsYou = {urgent, urgentToo, later};
    rig->inputs->agents = {urgent};

    PageViewOptions p1;
    p1.priorities = {Priority::p1};
    const SavedFilter two = *model().addSavedFilter(QStringLiteral("P1"), p1);
    PageViewOptions p2;
    p2.priorities = {Priority::p2};
    model().addSavedFilter(QStringLiteral("P2"), p2);
    PageViewOptions waiting;
    waiting.mark = PageViewOptions::Mark::waiting;
    model().addSavedFilter(QStringLiteral("Waiting"), waiting);

    const QHash<QUuid, int> counts = model().savedFilterAttentionCounts();
    EXPECT_EQ(counts.value(two.id), 2);
    // Kiv's filter shows Kiv's work and what needs the owner.
    EXPECT_EQ(counts.value(SavedFilter::kivWork().id), 3);
    EXPECT_EQ(counts.size(), 2) << "filters that show none of them have no entry";
}

}  // namespace
}  // namespace qiro
