// The page option setters and their one write-back: where each write lands,
// what is notified and which saves are requested.

#include "Qiro/FiltersPanel/FiltersPanelModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/PageStorage.h"
#include "app/Page/rules/PagesFixture.h"
#include "Qiro/PageViews/PageViews.h"

#include <QSignalSpy>

namespace qiro {
namespace {

using Kind = Destination::Kind;
using Who = PageViewOptions::Who;
using Mark = PageViewOptions::Mark;

class PageOptions : public test::PagesFixture {
protected:
    PageViewOptions entry(const QString& key) { return model().page()->viewOptions().value(key); }
    bool hasEntry(const QString& key) { return model().page()->viewOptions().contains(key); }
    SavedFilter userFilter(const QString& name = QStringLiteral("Errands")) {
        SavedFilter f;
        f.id = QUuid::createUuid();
        f.name = name;
        model().page()->setSavedFilters(model().page()->savedFilters() + QList<SavedFilter>{f});
        return f;
    }
};

TEST_F(PageOptions, TogglingADateFilterTwiceOnTheInboxStoresAndSavesBothTimes) {
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    model().page()->togglePageDateFilter(PageViewOptions::DateFilter::today);
    EXPECT_EQ(entry(QStringLiteral("inbox")).date, PageViewOptions::DateFilter::today);
    model().page()->togglePageDateFilter(PageViewOptions::DateFilter::today);
    EXPECT_EQ(entry(QStringLiteral("inbox")).date, PageViewOptions::DateFilter::all);
    EXPECT_EQ(saves(), 2);
}

TEST_F(PageOptions, AnUnchangedEntryIsNeitherNotifiedNorSaved) {
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    QSignalSpy notified(model().page(), &Page::viewOptionsChanged);
    model().page()->setPageDateFilter(PageViewOptions::DateFilter::all);
    EXPECT_EQ(notified.count(), 1) << "a page without an entry gets one";
    EXPECT_EQ(saves(), 1);
    model().page()->setPageDateFilter(PageViewOptions::DateFilter::all);
    model().page()->clearPageChoice(FiltersPanelChoice::group);
    model().page()->clearPageChoice(FiltersPanelChoice::sort);
    EXPECT_EQ(notified.count(), 1);
    EXPECT_EQ(saves(), 1);
}

TEST_F(PageOptions, TheOwnersFilterIsRewrittenWholeOnEveryChange) {
    const SavedFilter filter = userFilter();
    model().page()->setDestination(Destination::savedFilter(filter.id));
    QSignalSpy filters(model().page(), &Page::savedFiltersChanged);
    QSignalSpy options(model().page(), &Page::viewOptionsChanged);
    model().page()->setPageDateFilter(PageViewOptions::DateFilter::all);  // no change, still written
    model().page()->clearPageChoice(FiltersPanelChoice::group);
    model().page()->setPageWhoFilter(Who::mine);
    model().page()->setPageMarkFilter(Mark::needsYou);
    EXPECT_EQ(filters.count(), 4);
    EXPECT_EQ(options.count(), 0);
    EXPECT_EQ(saves(), 4);
    EXPECT_EQ(model().page()->savedFilters().first().options.who, Who::mine);
    EXPECT_EQ(model().page()->savedFilters().first().options.mark, Mark::needsYou);
    EXPECT_EQ(model().page()->pageWho(), Who::all) << "the page-wide filters stay";
    EXPECT_EQ(model().page()->pageMark(), Mark::any);
}

TEST_F(PageOptions, WhoAndMarkOfAnOrdinaryPageGoToThePageWideFilters) {
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    model().page()->setPageCompleted(false);  // makes the entry
    ASSERT_EQ(saves(), 1);
    QSignalSpy who(model().page(), &Page::pageWhoChanged);
    model().page()->setPageWhoFilter(Who::kiv);
    EXPECT_EQ(model().page()->pageWho(), Who::kiv);
    EXPECT_EQ(who.count(), 1);
    EXPECT_EQ(entry(QStringLiteral("inbox")).who, Who::all) << "stored as all";
    EXPECT_EQ(saves(), 1) << "the stored entry did not change";
    model().page()->setDestination(Destination::fixed(Kind::upcoming));
    EXPECT_EQ(model().page()->effectiveViewOptions().who, Who::kiv) << "every ordinary page shares it";
}

TEST_F(PageOptions, ChoosingMineDropsAWaitingMarkOnly) {
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    model().page()->setPageMarkFilter(Mark::waiting);
    model().page()->setPageWhoFilter(Who::kiv);
    EXPECT_EQ(model().page()->pageMark(), Mark::waiting);
    model().page()->setPageWhoFilter(Who::mine);
    EXPECT_EQ(model().page()->pageMark(), Mark::any);
    model().page()->setPageMarkFilter(Mark::needsYou);
    model().page()->setPageWhoFilter(Who::mine);
    EXPECT_EQ(model().page()->pageMark(), Mark::needsYou);
}

TEST_F(PageOptions, KivsPageStoresNoGroupingWhoOrMark) {
    const Destination kiv = Destination::savedFilter(SavedFilter::kivWork().id);
    model().page()->setDestination(kiv);
    model().page()->setPageWhoFilter(Who::mine);
    model().page()->setPageMarkFilter(Mark::needsYou);
    model().page()->setPageGrouping(PageViewOptions::Grouping::priority);
    model().page()->setPageCompleted(true);
    const PageViewOptions stored = entry(pageStorageKey(kiv));
    EXPECT_EQ(stored.grouping, PageViewOptions::Grouping::none);
    EXPECT_EQ(stored.who, Who::all);
    EXPECT_EQ(stored.mark, Mark::any);
    EXPECT_TRUE(stored.completed);
    EXPECT_EQ(model().page()->pageWho(), Who::all);
    EXPECT_EQ(model().page()->pageMark(), Mark::any);
    EXPECT_EQ(model().page()->storedViewOptions().grouping, PageViewOptions::Grouping::who) << "the built-in grouping";
}

TEST_F(PageOptions, ADeletedFiltersPageStoresUnderItsKeyLikeAnyPage) {
    const QUuid gone = QUuid::createUuid();
    model().page()->setDestination(Destination::savedFilter(gone));
    model().page()->setPageWhoFilter(Who::kiv);
    model().page()->setPageSort(PageViewOptions::Sort::name);
    EXPECT_EQ(entry(QStringLiteral("filter.") + uuidString(gone)).sort, PageViewOptions::Sort::name);
    EXPECT_EQ(model().page()->pageWho(), Who::kiv);
}

struct ChangeCase {
    const char* name;
    std::function<void(AppModel&)> change;
    std::function<bool(const PageViewOptions&)> holds;
};

class PageOptionChange : public PageOptions, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PageOptionChange, ReachesTheStoredOptionsAndSavesOnce) {
    model().page()->setDestination(Destination::labelPage(QStringLiteral("home")));
    model().page()->setPageLayout(ProjectLayout::board);
    model().page()->setPagePriorities({Priority::p2});
    model().page()->setPageLabels({QStringLiteral("x")});
    model().page()->setPageProjects({QUuid::createUuid()});
    model().page()->setPageGrouping(PageViewOptions::Grouping::label);
    const int before = saves();
    GetParam().change(model());
    EXPECT_TRUE(GetParam().holds(model().page()->storedViewOptions()));
    EXPECT_EQ(saves(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageOptionChange,
    ::testing::Values(
        ChangeCase{"grouping", [](AppModel& m) { m.page()->setPageGrouping(PageViewOptions::Grouping::date); },
                   [](const PageViewOptions& o) { return o.grouping == PageViewOptions::Grouping::date; }},
        ChangeCase{"sort", [](AppModel& m) { m.page()->setPageSort(PageViewOptions::Sort::priority); },
                   [](const PageViewOptions& o) { return o.sort == PageViewOptions::Sort::priority; }},
        ChangeCase{"descending", [](AppModel& m) { m.page()->setPageDescending(true); },
                   [](const PageViewOptions& o) { return o.descending; }},
        ChangeCase{"toggleDescending", [](AppModel& m) { m.page()->togglePageDescending(); },
                   [](const PageViewOptions& o) { return o.descending; }},
        ChangeCase{"completed", [](AppModel& m) { m.page()->setPageCompleted(true); },
                   [](const PageViewOptions& o) { return o.completed; }},
        ChangeCase{"filtersPanelCompleted",
                   [](AppModel& m) {
                       FiltersPanelModel panel;
                       panel.setViews(m.pageViews());
                       panel.setCompleted(true);
                   },
                   [](const PageViewOptions& o) { return o.completed; }},
        ChangeCase{"dateFilter", [](AppModel& m) { m.page()->setPageDateFilter(PageViewOptions::DateFilter::week); },
                   [](const PageViewOptions& o) { return o.date == PageViewOptions::DateFilter::week; }},
        ChangeCase{"emptyPriorities", [](AppModel& m) { m.page()->setPagePriorities({}); },
                   [](const PageViewOptions& o) { return o.priorities.empty(); }},
        ChangeCase{"togglePriority", [](AppModel& m) { m.page()->togglePagePriority(Priority::p2); },
                   [](const PageViewOptions& o) { return o.priorities.empty(); }},
        ChangeCase{"labelsAsGiven", [](AppModel& m) { m.page()->setPageLabels({QStringLiteral("No Such"), "y"}); },
                   [](const PageViewOptions& o) {
                       return o.labels == std::set<QString>{QStringLiteral("No Such"), QStringLiteral("y")};
                   }},
        ChangeCase{"clearLabels", [](AppModel& m) { m.page()->clearPageChoice(FiltersPanelChoice::label); },
                   [](const PageViewOptions& o) { return o.labels.empty(); }},
        ChangeCase{"clearProjects", [](AppModel& m) { m.page()->clearPageChoice(FiltersPanelChoice::project); },
                   [](const PageViewOptions& o) { return o.projects.empty(); }},
        ChangeCase{"toggleMarkTwiceIsAny",
                   [](AppModel& m) {
                       m.page()->togglePageMarkFilter(Mark::needsYou);
                       m.page()->togglePageMarkFilter(Mark::needsYou);
                       m.page()->setPageDescending(true);  // the marks alone store nothing
                   },
                   [](const PageViewOptions& o) { return o.mark == Mark::any && o.descending; }},
        ChangeCase{"resetKeepsTheBoard", [](AppModel& m) { m.page()->resetPageFilters(); },
                   [](const PageViewOptions& o) {
                       PageViewOptions expected;
                       expected.layout = ProjectLayout::board;
                       return o == expected;
                   }},
        ChangeCase{"updateWithAnEdit",
                   [](AppModel& m) {
                       m.page()->updatePageOptions([](PageViewOptions& o) { o.sort = PageViewOptions::Sort::added; });
                   },
                   [](const PageViewOptions& o) { return o.sort == PageViewOptions::Sort::added; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
