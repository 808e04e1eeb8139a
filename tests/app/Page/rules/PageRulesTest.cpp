// The page view rules (layout, effective options, title) and the page view
// state (storage keys, layout choices, stored options, marks).

#include "Qiro/Page/Page.h"
#include "Qiro/Base/PageStorage.h"
#include "Qiro/Rows/RowInputs.h"
#include "app/support/ModelRig.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <gmock/gmock.h>
#include <QSet>

namespace qiro {
namespace {

using test::ModelRig;
using Kind = Destination::Kind;
using G = PageViewOptions::Grouping;
using S = PageViewOptions::Sort;
using D = PageViewOptions::DateFilter;

// MARK: Storage keys and layout choices

TEST(PageStorage, KeysKeepTheLabelsCaseAndWriteIdsInUpperCase) {
    const QUuid id = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"));
    const std::pair<Destination, const char*> cases[] = {
        {Destination::labelPage(QStringLiteral("Home")), "label.Home"},
        {Destination::savedFilter(SavedFilter::kivWork().id), "filter.5C1E11D2-5C1E-4C1E-8C1E-5C1E11D25C1E"},
        {Destination::project(id), "project.6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        {Destination::savedFilter(id), "filter.6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        {Destination::fixed(Kind::inbox), "inbox"},
        {Destination::fixed(Kind::today), "today"},
        {Destination::fixed(Kind::upcoming), "upcoming"},
        {Destination::fixed(Kind::labels), "labels"},
        {Destination::fixed(Kind::completed), "completed"},
        {Destination::fixed(Kind::search), "search"},
        {Destination::fixed(Kind::start), "start"},
    };
    for (const auto& [page, key] : cases)
        EXPECT_EQ(pageStorageKey(page), QString::fromUtf8(key));
}

TEST(PageStorage, LayoutChoicesByPage) {
    using L = ProjectLayout;
    const QList<L> three{L::list, L::board, L::calendar};
    const QList<L> four{L::list, L::board, L::calendar, L::roadmap};
    const std::pair<Destination, QList<L>> cases[] = {
        {Destination::savedFilter(QUuid::createUuid()), three}, {Destination::labelPage(QStringLiteral("x")), three},
        {Destination::fixed(Kind::inbox), three},                {Destination::fixed(Kind::today), three},
        {Destination::project(QUuid::createUuid()), four},      {Destination::fixed(Kind::upcoming), four},
        {Destination::fixed(Kind::labels), {}},                 {Destination::fixed(Kind::completed), {}},
        {Destination::fixed(Kind::search), {}},                 {Destination::fixed(Kind::start), {}},
    };
    for (const auto& [page, layouts] : cases)
        EXPECT_EQ(layoutChoices(page), layouts) << page.kindName().toStdString();
}

// MARK: Page x stored options x layout

struct RuleCase {
    const char* name;
    std::function<Destination(ModelRig&)> page;
    PageViewOptions stored;  // under the page's key; nothing is stored for the defaults
    ProjectLayout layout;
    const char* title;
    G grouping;
    S sort;
    D date;
    bool keepsProjects;
    bool completed;
};

PageViewOptions stored(std::function<void(PageViewOptions&)> edit) {
    PageViewOptions o;
    edit(o);
    return o;
}

const QUuid kProjectFilter = QUuid::createUuid();

// Grouped by priority, sorted by name, dated today, one project, completed shown.
PageViewOptions everything(ProjectLayout layout) {
    return stored([&](PageViewOptions& o) {
        o.layout = layout;
        o.grouping = G::priority;
        o.sort = S::name;
        o.date = D::today;
        o.projects = {kProjectFilter};
        o.completed = true;
    });
}

Destination fixedPage(Kind kind) {
    return Destination::fixed(kind);
}

QUuid projectWith(ModelRig& rig, std::optional<ProjectLayout> layout, std::optional<bool> boardView) {
    const QUuid id = rig.addProject(QStringLiteral("Garden"));
    rig.store->updateProject(id, [&](Project& p) {
        p.layout = layout;
        p.boardView = boardView;
    });
    return id;
}

class PageRuleTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PageRuleTable, LayoutTitleAndEffectiveOptions) {
    const RuleCase& c = GetParam();
    ModelRig rig;
    const Destination page = c.page(rig);
    rig.model->page()->setDestination(page);
    if (!(c.stored == PageViewOptions()))
        rig.model->page()->setViewOptions({{pageStorageKey(page), c.stored}});
    const AppModel& m = *rig.model;
    EXPECT_EQ(m.page()->pageLayout(), c.layout);
    EXPECT_EQ(m.page()->pageTitle(), QString::fromUtf8(c.title));
    const PageViewOptions e = m.page()->effectiveViewOptions();
    EXPECT_EQ(e.grouping, c.grouping);
    EXPECT_EQ(e.sort, c.sort);
    EXPECT_EQ(e.descending, c.stored.descending && c.sort != S::manual);
    EXPECT_EQ(e.date, c.date);
    EXPECT_EQ(!e.projects.empty(), c.keepsProjects);
    EXPECT_EQ(e.completed, c.completed);
    EXPECT_EQ(m.page()->isGroupedList(), c.layout == ProjectLayout::list && c.grouping != G::none);
}

using L = ProjectLayout;

INSTANTIATE_TEST_SUITE_P(
    Table, PageRuleTable,
    ::testing::Values(
        RuleCase{"todayNothingStored", [](ModelRig&) { return fixedPage(Kind::today); }, PageViewOptions(),
                 L::calendar, "Today", G::none, S::manual, D::all, false, false},
        RuleCase{"todayRoadmapReadsAsList", [](ModelRig&) { return fixedPage(Kind::today); },
                 stored([](auto& o) { o.layout = L::roadmap; }), L::list, "Today", G::none, S::manual, D::all, false,
                 false},
        RuleCase{"todaySortsOnlyWhileGroupedDropsDateKeepsProjects", [](ModelRig&) { return fixedPage(Kind::today); },
                 everything(L::list), L::list, "Today", G::priority, S::name, D::all, true, true},
        RuleCase{"todayUngroupedKeepsNoSort", [](ModelRig&) { return fixedPage(Kind::today); },
                 stored([](auto& o) { o.sort = S::name; }), L::list, "Today", G::none, S::manual, D::all, false, false},
        RuleCase{"todayBoardHonoursGrouping", [](ModelRig&) { return fixedPage(Kind::today); }, everything(L::board),
                 L::board, "Today", G::priority, S::name, D::all, true, true},
        RuleCase{"inboxAlwaysSortsDropsProjectsKeepsDate", [](ModelRig&) { return fixedPage(Kind::inbox); },
                 stored([](auto& o) {
                     o.sort = S::name;
                     o.descending = true;
                     o.date = D::week;
                     o.projects = {kProjectFilter};
                 }),
                 L::list, "Inbox", G::none, S::name, D::week, false, false},
        RuleCase{"inboxBoardIgnoresGrouping", [](ModelRig&) { return fixedPage(Kind::inbox); }, everything(L::board),
                 L::board, "Inbox", G::none, S::name, D::today, false, true},
        RuleCase{"labelRoadmapReadsAsList", [](ModelRig&) { return Destination::labelPage(QStringLiteral("home")); },
                 stored([](auto& o) { o.layout = L::roadmap; }), L::list, "@home", G::none, S::manual, D::all, false,
                 false},
        RuleCase{"labelBoardHonoursGroupingAndSort",
                 [](ModelRig&) { return Destination::labelPage(QStringLiteral("home")); }, everything(L::board),
                 L::board, "@home", G::priority, S::name, D::today, false, true},
        RuleCase{"projectKeepsItsRoadmap",
                 [](ModelRig& r) { return Destination::project(projectWith(r, L::roadmap, std::nullopt)); },
                 everything(L::list), L::roadmap, "Garden", G::none, S::manual, D::today, false, true},
        RuleCase{"projectBoardViewIsABoardThatNeverSorts",
                 [](ModelRig& r) { return Destination::project(projectWith(r, std::nullopt, true)); },
                 stored([](auto& o) { o.sort = S::name; }), L::board, "Garden", G::none, S::manual, D::all, false,
                 false},
        RuleCase{"projectListSorts",
                 [](ModelRig& r) { return Destination::project(projectWith(r, std::nullopt, false)); },
                 everything(L::board), L::list, "Garden", G::priority, S::name, D::today, false, true},
        RuleCase{"missingProject", [](ModelRig&) { return Destination::project(QUuid::createUuid()); },
                 stored([](auto&) {}), L::list, "Project", G::none, S::manual, D::all, false, false},
        RuleCase{"deletedFilterUsesItsPageKey", [](ModelRig&) { return Destination::savedFilter(QUuid::createUuid()); },
                 everything(L::board), L::list, "Filter", G::priority, S::name, D::today, true, true},
        RuleCase{"kivPageTakesTheBuiltInGroupingAndNeverShowsCompleted",
                 [](ModelRig&) { return Destination::savedFilter(SavedFilter::kivWork().id); },
                 stored([](auto& o) {
                     o.completed = true;
                     o.layout = L::board;
                 }),
                 L::board, "Kiv", G::who, S::manual, D::all, false, false},
        RuleCase{"searchHonoursGrouping", [](ModelRig&) { return fixedPage(Kind::search); }, everything(L::list),
                 L::list, "Tasks", G::priority, S::name, D::all, false, true},
        RuleCase{"completedNeverGroups", [](ModelRig&) { return fixedPage(Kind::completed); }, everything(L::board),
                 L::list, "Tasks", G::none, S::manual, D::all, false, true},
        RuleCase{"upcomingRoadmapNeverGroups", [](ModelRig&) { return fixedPage(Kind::upcoming); },
                 everything(L::roadmap), L::roadmap, "Upcoming", G::none, S::manual, D::all, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageRules, TheOwnersSavedFilterPageTakesTheFiltersOptionsWhole) {
    ModelRig rig;
    SavedFilter filter;
    filter.id = QUuid::createUuid();
    filter.name = QStringLiteral("Errands");
    filter.options = everything(L::calendar);
    filter.options.who = PageViewOptions::Who::mine;
    rig.model->page()->setSavedFilters({filter});
    rig.model->page()->setDestination(Destination::savedFilter(filter.id));
    rig.model->page()->setPageWho(PageViewOptions::Who::kiv);
    EXPECT_EQ(rig.model->page()->storedViewOptions(), filter.options) << "pageWho has no say on a saved filter";
    EXPECT_EQ(rig.model->page()->pageLayout(), L::calendar);
    EXPECT_EQ(rig.model->page()->pageTitle(), QStringLiteral("Errands"));
    EXPECT_EQ(rig.model->page()->savedFilterForDestination(), filter);
    EXPECT_TRUE(rig.model->page()->pageAllowsSorting());
    EXPECT_EQ(rig.model->page()->allSavedFilters(), (QList<SavedFilter>{SavedFilter::kivWork(), filter}));
}

TEST(PageRules, OrdinaryPagesTakeWhoAndMarkFromThePageNotFromStorage) {
    ModelRig rig;
    rig.model->page()->setDestination(Destination::fixed(Kind::inbox));
    rig.model->page()->setViewOptions({{QStringLiteral("inbox"), stored([](auto& o) {
                                    o.who = PageViewOptions::Who::mine;
                                    o.mark = PageViewOptions::Mark::needsYou;
                                })}});
    PageViewOptions o = rig.model->page()->storedViewOptions();
    EXPECT_EQ(o.who, PageViewOptions::Who::all);
    EXPECT_EQ(o.mark, PageViewOptions::Mark::any);
    rig.model->page()->setPageWho(PageViewOptions::Who::kiv);
    EXPECT_EQ(rig.model->page()->effectiveViewOptions().who, PageViewOptions::Who::kiv);
}

TEST(PageRules, MarksSelectTheirHandOffSets) {
    ModelRig rig;
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    rig.inputs->needsYou = {a};
    rig.inputs->asleep = {b};
    EXPECT_TRUE(rig.model->page()->markTaskIDs(PageViewOptions::Mark::any).isEmpty());
    EXPECT_EQ(rig.model->page()->markTaskIDs(PageViewOptions::Mark::needsYou), QSet<QUuid>{a});
    EXPECT_EQ(rig.model->page()->markTaskIDs(PageViewOptions::Mark::waiting), QSet<QUuid>{b});
}

TEST(PageRules, TheOwnerFilterShowsWhereKivWorksOrAWhoOrMarkIsChosen) {
    ModelRig rig;
    const QUuid a = rig.addTask(QStringLiteral("a"));
    rig.model->page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_FALSE(rig.model->page()->pageShowsOwnerFilter());
    rig.model->page()->setPageWho(PageViewOptions::Who::mine);
    EXPECT_TRUE(rig.model->page()->pageShowsOwnerFilter());
    rig.model->page()->setPageWho(PageViewOptions::Who::all);
    rig.inputs->agents = {a};
    rig.model->rows()->raiseAgentRevision();
    EXPECT_TRUE(rig.model->page()->pageShowsOwnerFilter());
    rig.model->page()->setDestination(Destination::savedFilter(SavedFilter::kivWork().id));
    EXPECT_FALSE(rig.model->page()->pageShowsOwnerFilter()) << "never on Kiv's page";
}

TEST(PageRules, ANewPageStartsWithoutAMarkOrRetainedRows) {
    ModelRig rig;
    const QUuid a = rig.addTask(QStringLiteral("a"));
    rig.model->page()->setPageMark(PageViewOptions::Mark::waiting);
    rig.model->page()->setPageRetained({a});
    rig.model->page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_EQ(rig.model->page()->pageMark(), PageViewOptions::Mark::any);
    EXPECT_TRUE(rig.model->page()->pageRetained().isEmpty());
}

}  // namespace
}  // namespace qiro
