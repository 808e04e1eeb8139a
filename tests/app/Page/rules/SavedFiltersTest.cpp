// The owner's saved filters: add, rename, favourite, delete, and the counts
// of tasks needing the owner beside each filter.

#include "Qiro/Page/Page.h"
#include "Qiro/Base/PageStorage.h"
#include "app/Page/rules/PagesFixture.h"

#include <QSignalSpy>

namespace qiro {
namespace {

using Kind = Destination::Kind;

class SavedFilters : public test::PagesFixture {};

TEST_F(SavedFilters, AddingTrimsTheNameAndOpensTheFilter) {
    PageViewOptions options;
    options.priorities = {Priority::p1};
    const std::optional<SavedFilter> added = model().page()->addSavedFilter(QStringLiteral("  Errands\n"), options);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, QStringLiteral("Errands"));
    EXPECT_EQ(added->options, options);
    EXPECT_FALSE(added->isFavorite);
    EXPECT_EQ(model().page()->destination(), Destination::savedFilter(added->id));
    const std::optional<SavedFilter> twin = model().page()->addSavedFilter(QStringLiteral("Errands"), {});
    ASSERT_TRUE(twin);
    EXPECT_NE(twin->id, added->id) << "names need not be unique";
    EXPECT_EQ(model().page()->savedFilters().size(), 2);
    EXPECT_EQ(saves(), 2);
}

TEST_F(SavedFilters, ABlankNameAddsNothingAndSavesNothing) {
    EXPECT_FALSE(model().page()->addSavedFilter(QStringLiteral("   "), {}));
    EXPECT_TRUE(model().page()->savedFilters().isEmpty());
    EXPECT_EQ(model().page()->destination(), Destination::fixed(Kind::today));
    EXPECT_EQ(saves(), 0);
}

TEST_F(SavedFilters, RenamingAndFavouritesChangeOnlyTheOwnersFilters) {
    const SavedFilter filter = *model().page()->addSavedFilter(QStringLiteral("Errands"), {});
    const int added = saves();
    model().page()->renameSavedFilter(SavedFilter::kivWork().id, QStringLiteral("Mine now"));
    model().page()->renameSavedFilter(QUuid::createUuid(), QStringLiteral("Nobody"));
    model().page()->renameSavedFilter(filter.id, QStringLiteral(" \n"));
    model().page()->toggleSavedFilterFavorite(QUuid::createUuid());
    EXPECT_EQ(saves(), added);
    EXPECT_EQ(model().page()->allSavedFilters().first().name, QStringLiteral("Kiv"));

    model().page()->renameSavedFilter(filter.id, QStringLiteral(" Shopping "));
    EXPECT_EQ(model().page()->savedFilters().first().name, QStringLiteral("Shopping"));
    model().page()->renameSavedFilter(filter.id, QStringLiteral("Shopping"));
    EXPECT_EQ(saves(), added + 2) << "the same name is still written";

    model().page()->toggleSavedFilterFavorite(filter.id);
    EXPECT_TRUE(model().page()->savedFilters().first().isFavorite);
    model().page()->toggleSavedFilterFavorite(filter.id);
    EXPECT_FALSE(model().page()->savedFilters().first().isFavorite);
    EXPECT_EQ(saves(), added + 4);
}

TEST_F(SavedFilters, DeletingTheShownFilterLeavesItsPageAndItsStoredOptions) {
    const SavedFilter keep = *model().page()->addSavedFilter(QStringLiteral("Keep"), {});
    const SavedFilter doomed = *model().page()->addSavedFilter(QStringLiteral("Doomed"), {});
    const QString key = pageStorageKey(Destination::savedFilter(doomed.id));
    model().page()->setViewOptions({{key, PageViewOptions()}, {QStringLiteral("inbox"), PageViewOptions()}});
    const int before = saves();
    model().page()->deleteSavedFilter(doomed.id);
    EXPECT_EQ(model().page()->savedFilters(), QList<SavedFilter>{keep});
    EXPECT_FALSE(model().page()->viewOptions().contains(key));
    EXPECT_TRUE(model().page()->viewOptions().contains(QStringLiteral("inbox")));
    EXPECT_EQ(model().page()->destination(), Destination::fixed(Kind::inbox));
    EXPECT_EQ(saves(), before + 1);

    model().page()->setDestination(Destination::savedFilter(keep.id));
    model().page()->deleteSavedFilter(QUuid::createUuid());
    EXPECT_EQ(model().page()->destination(), Destination::savedFilter(keep.id)) << "another page stays";
    EXPECT_EQ(saves(), before + 2) << "an unknown id still saves";
}

TEST_F(SavedFilters, TheBuiltInFilterCannotBeDeleted) {
    const Destination kiv = Destination::savedFilter(SavedFilter::kivWork().id);
    model().page()->setDestination(kiv);
    model().page()->setViewOptions({{pageStorageKey(kiv), PageViewOptions()}});
    QSignalSpy filters(model().page(), &Page::savedFiltersChanged);
    model().page()->deleteSavedFilter(SavedFilter::kivWork().id);
    EXPECT_EQ(model().page()->destination(), kiv);
    EXPECT_TRUE(model().page()->viewOptions().contains(pageStorageKey(kiv)));
    EXPECT_EQ(filters.count(), 0);
    EXPECT_EQ(saves(), 0);
}

TEST_F(SavedFilters, AttentionCountsTheTasksNeedingTheOwnerEachFilterShows) {
    EXPECT_TRUE(model().page()->savedFilterAttentionCounts().isEmpty()) << "nobody needs the owner";
    const QUuid urgent = rig->addTask(QStringLiteral("urgent"), [](TaskItem& t) { t.setPriority(Priority::p1); });
    const QUuid urgentToo = rig->addTask(QStringLiteral("urgent too"), [](TaskItem& t) { t.setPriority(Priority::p1); });
    const QUuid later = rig->addTask(QStringLiteral("later"));
    rig->inputs->needsYou = {urgent, urgentToo, later};
    rig->inputs->agents = {urgent};

    PageViewOptions p1;
    p1.priorities = {Priority::p1};
    const SavedFilter two = *model().page()->addSavedFilter(QStringLiteral("P1"), p1);
    PageViewOptions p2;
    p2.priorities = {Priority::p2};
    model().page()->addSavedFilter(QStringLiteral("P2"), p2);
    PageViewOptions waiting;
    waiting.mark = PageViewOptions::Mark::waiting;
    model().page()->addSavedFilter(QStringLiteral("Waiting"), waiting);

    const QHash<QUuid, int> counts = model().page()->savedFilterAttentionCounts();
    EXPECT_EQ(counts.value(two.id), 2);
    // Kiv's filter shows Kiv's work and what needs the owner.
    EXPECT_EQ(counts.value(SavedFilter::kivWork().id), 3);
    EXPECT_EQ(counts.size(), 2) << "filters that show none of them have no entry";
}

}  // namespace
}  // namespace qiro
