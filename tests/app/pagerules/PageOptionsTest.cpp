// The page option setters and their one write-back: where each write lands,
// what is notified and which saves are requested.

#include "Qiro/FiltersPanel/FiltersPanelModel.h"
#include "Qiro/Pages/PageStorage.h"
#include "app/pagerules/PagesFixture.h"

#include <QSignalSpy>

namespace qiro {
namespace {

using Kind = Destination::Kind;
using Who = PageViewOptions::Who;
using Mark = PageViewOptions::Mark;

class PageOptions : public test::PagesFixture {
protected:
    PageViewOptions entry(const QString& key) { return model().viewOptions().value(key); }
    bool hasEntry(const QString& key) { return model().viewOptions().contains(key); }
    SavedFilter userFilter(const QString& name = QStringLiteral("Errands")) {
        SavedFilter f;
        f.id = QUuid::createUuid();
        f.name = name;
        model().setSavedFilters(model().savedFilters() + QList<SavedFilter>{f});
        return f;
    }
};

TEST_F(PageOptions, TogglingADateFilterTwiceOnTheInboxStoresAndSavesBothTimes) {
    model().setDestination(Destination::fixed(Kind::inbox));
    model().togglePageDateFilter(PageViewOptions::DateFilter::today);
    EXPECT_EQ(entry(QStringLiteral("inbox")).date, PageViewOptions::DateFilter::today);
    model().togglePageDateFilter(PageViewOptions::DateFilter::today);
    EXPECT_EQ(entry(QStringLiteral("inbox")).date, PageViewOptions::DateFilter::all);
    EXPECT_EQ(saves(), 2);
}

TEST_F(PageOptions, AnUnchangedEntryIsNeitherNotifiedNorSaved) {
    model().setDestination(Destination::fixed(Kind::inbox));
    QSignalSpy notified(&model(), &AppModel::viewOptionsChanged);
    model().setPageDateFilter(PageViewOptions::DateFilter::all);
    EXPECT_EQ(notified.count(), 1) << "a page without an entry gets one";
    EXPECT_EQ(saves(), 1);
    model().setPageDateFilter(PageViewOptions::DateFilter::all);
    model().clearPageChoice(FiltersPanelChoice::group);
    model().clearPageChoice(FiltersPanelChoice::sort);
    EXPECT_EQ(notified.count(), 1);
    EXPECT_EQ(saves(), 1);
}

TEST_F(PageOptions, TheOwnersFilterIsRewrittenWholeOnEveryChange) {
    const SavedFilter filter = userFilter();
    model().setDestination(Destination::savedFilter(filter.id));
    QSignalSpy filters(&model(), &AppModel::savedFiltersChanged);
    QSignalSpy options(&model(), &AppModel::viewOptionsChanged);
    model().setPageDateFilter(PageViewOptions::DateFilter::all);  // no change, still written
    model().clearPageChoice(FiltersPanelChoice::group);
    model().setPageWhoFilter(Who::mine);
    model().setPageMarkFilter(Mark::needsYou);
    EXPECT_EQ(filters.count(), 4);
    EXPECT_EQ(options.count(), 0);
    EXPECT_EQ(saves(), 4);
    EXPECT_EQ(model().savedFilters().first().options.who, Who::mine);
    EXPECT_EQ(model().savedFilters().first().options.mark, Mark::needsYou);
    EXPECT_EQ(model().pageWho(), Who::all) << "the page-wide filters stay";
    EXPECT_EQ(model().pageMark(), Mark::any);
}

TEST_F(PageOptions, WhoAndMarkOfAnOrdinaryPageGoToThePageWideFilters) {
    model().setDestination(Destination::fixed(Kind::inbox));
    model().setPageCompleted(false);  // makes the entry
    ASSERT_EQ(saves(), 1);
    QSignalSpy who(&model(), &AppModel::pageWhoChanged);
    model().setPageWhoFilter(Who::kiv);
    EXPECT_EQ(model().pageWho(), Who::kiv);
    EXPECT_EQ(who.count(), 1);
    EXPECT_EQ(entry(QStringLiteral("inbox")).who, Who::all) << "stored as all";
    EXPECT_EQ(saves(), 1) << "the stored entry did not change";
    model().setDestination(Destination::fixed(Kind::upcoming));
    EXPECT_EQ(model().effectiveViewOptions().who, Who::kiv) << "every ordinary page shares it";
}

TEST_F(PageOptions, ChoosingMineDropsAWaitingMarkOnly) {
    model().setDestination(Destination::fixed(Kind::inbox));
    model().setPageMarkFilter(Mark::waiting);
    model().setPageWhoFilter(Who::kiv);
    EXPECT_EQ(model().pageMark(), Mark::waiting);
    model().setPageWhoFilter(Who::mine);
    EXPECT_EQ(model().pageMark(), Mark::any);
    model().setPageMarkFilter(Mark::needsYou);
    model().setPageWhoFilter(Who::mine);
    EXPECT_EQ(model().pageMark(), Mark::needsYou);
}

TEST_F(PageOptions, KivsPageStoresNoGroupingWhoOrMark) {
    const Destination kiv = Destination::savedFilter(SavedFilter::kivWork().id);
    model().setDestination(kiv);
    model().setPageWhoFilter(Who::mine);
    model().setPageMarkFilter(Mark::needsYou);
    model().setPageGrouping(PageViewOptions::Grouping::priority);
    model().setPageCompleted(true);
    const PageViewOptions stored = entry(pageStorageKey(kiv));
    EXPECT_EQ(stored.grouping, PageViewOptions::Grouping::none);
    EXPECT_EQ(stored.who, Who::all);
    EXPECT_EQ(stored.mark, Mark::any);
    EXPECT_TRUE(stored.completed);
    EXPECT_EQ(model().pageWho(), Who::all);
    EXPECT_EQ(model().pageMark(), Mark::any);
    EXPECT_EQ(model().storedViewOptions().grouping, PageViewOptions::Grouping::who) << "the built-in grouping";
}

TEST_F(PageOptions, ADeletedFiltersPageStoresUnderItsKeyLikeAnyPage) {
    const QUuid gone = QUuid::createUuid();
    model().setDestination(Destination::savedFilter(gone));
    model().setPageWhoFilter(Who::kiv);
    model().setPageSort(PageViewOptions::Sort::name);
    EXPECT_EQ(entry(QStringLiteral("filter.") + uuidString(gone)).sort, PageViewOptions::Sort::name);
    EXPECT_EQ(model().pageWho(), Who::kiv);
}

struct ChangeCase {
    const char* name;
    std::function<void(AppModel&)> change;
    std::function<bool(const PageViewOptions&)> holds;
};

class PageOptionChange : public PageOptions, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PageOptionChange, ReachesTheStoredOptionsAndSavesOnce) {
    model().setDestination(Destination::labelPage(QStringLiteral("home")));
    model().setPageLayout(ProjectLayout::board);
    model().setPagePriorities({Priority::p2});
    model().setPageLabels({QStringLiteral("x")});
    model().setPageProjects({QUuid::createUuid()});
    model().setPageGrouping(PageViewOptions::Grouping::label);
    const int before = saves();
    GetParam().change(model());
    EXPECT_TRUE(GetParam().holds(model().storedViewOptions()));
    EXPECT_EQ(saves(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageOptionChange,
    ::testing::Values(
        ChangeCase{"grouping", [](AppModel& m) { m.setPageGrouping(PageViewOptions::Grouping::date); },
                   [](const PageViewOptions& o) { return o.grouping == PageViewOptions::Grouping::date; }},
        ChangeCase{"sort", [](AppModel& m) { m.setPageSort(PageViewOptions::Sort::priority); },
                   [](const PageViewOptions& o) { return o.sort == PageViewOptions::Sort::priority; }},
        ChangeCase{"descending", [](AppModel& m) { m.setPageDescending(true); },
                   [](const PageViewOptions& o) { return o.descending; }},
        ChangeCase{"toggleDescending", [](AppModel& m) { m.togglePageDescending(); },
                   [](const PageViewOptions& o) { return o.descending; }},
        ChangeCase{"completed", [](AppModel& m) { m.setPageCompleted(true); },
                   [](const PageViewOptions& o) { return o.completed; }},
        ChangeCase{"filtersPanelCompleted",
                   [](AppModel& m) {
                       FiltersPanelModel panel;
                       panel.setModel(&m);
                       panel.setCompleted(true);
                   },
                   [](const PageViewOptions& o) { return o.completed; }},
        ChangeCase{"dateFilter", [](AppModel& m) { m.setPageDateFilter(PageViewOptions::DateFilter::week); },
                   [](const PageViewOptions& o) { return o.date == PageViewOptions::DateFilter::week; }},
        ChangeCase{"emptyPriorities", [](AppModel& m) { m.setPagePriorities({}); },
                   [](const PageViewOptions& o) { return o.priorities.empty(); }},
        ChangeCase{"togglePriority", [](AppModel& m) { m.togglePagePriority(Priority::p2); },
                   [](const PageViewOptions& o) { return o.priorities.empty(); }},
        ChangeCase{"labelsAsGiven", [](AppModel& m) { m.setPageLabels({QStringLiteral("No Such"), "y"}); },
                   [](const PageViewOptions& o) {
                       return o.labels == std::set<QString>{QStringLiteral("No Such"), QStringLiteral("y")};
                   }},
        ChangeCase{"clearLabels", [](AppModel& m) { m.clearPageChoice(FiltersPanelChoice::label); },
                   [](const PageViewOptions& o) { return o.labels.empty(); }},
        ChangeCase{"clearProjects", [](AppModel& m) { m.clearPageChoice(FiltersPanelChoice::project); },
                   [](const PageViewOptions& o) { return o.projects.empty(); }},
        ChangeCase{"toggleMarkTwiceIsAny",
                   [](AppModel& m) {
                       m.togglePageMarkFilter(Mark::needsYou);
                       m.togglePageMarkFilter(Mark::needsYou);
                       m.setPageDescending(true);  // the marks alone store nothing
                   },
                   [](const PageViewOptions& o) { return o.mark == Mark::any && o.descending; }},
        ChangeCase{"resetKeepsTheBoard", [](AppModel& m) { m.resetPageFilters(); },
                   [](const PageViewOptions& o) {
                       PageViewOptions expected;
                       expected.layout = ProjectLayout::board;
                       return o == expected;
                   }},
        ChangeCase{"updateWithAnEdit",
                   [](AppModel& m) { m.updatePageOptions([](PageViewOptions& o) { o.sort = PageViewOptions::Sort::added; }); },
                   [](const PageViewOptions& o) { return o.sort == PageViewOptions::Sort::added; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
