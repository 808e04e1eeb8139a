// The page object on its own: a store in memory, the real window state, and
// the rest of the model (hand-off sets, start flow, selection, saving) stood
// in for by fakes, hooks and connections that count their calls.

#include "app/support/PageFakes.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Base/PageStorage.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/Store.h"

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {
namespace {

using Kind = Destination::Kind;
using Who = PageViewOptions::Who;
using Mark = PageViewOptions::Mark;
using G = PageViewOptions::Grouping;
using S = PageViewOptions::Sort;
using D = PageViewOptions::DateFilter;

class PageAlone : public test::StoreAlone, public ::testing::Test {
public:
    PageAlone() : StoreAlone(QStringLiteral("/page/store.json")) {
        garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage, std::nullopt).id;
    }
    ~PageAlone() { page.reset(); }

    void resetCounts() { saves = holds = leaves = opens = selectionClears = 0; }

    // The page's own saved filter named "Errands", shown; none when adding failed.
    QUuid addErrands(const PageViewOptions& options = {}) {
        const std::optional<SavedFilter> added = page->addSavedFilter(QStringLiteral("Errands"), options);
        EXPECT_TRUE(added.has_value());
        return added ? added->id : QUuid();
    }

    test::FakeHandoffInputs handoffs;
    WindowState window{scheduler, nullptr};
    int saves = 0;
    int holds = 0;
    int leaves = 0;
    int opens = 0;
    int selectionClears = 0;
    QUuid garden;
    std::unique_ptr<Page> page = makePage();

private:
    std::unique_ptr<Page> makePage() {
        auto made = std::make_unique<Page>(*store, handoffs, window, nullptr);
        QObject::connect(made.get(), &Page::startPageLeft, [this] { ++leaves; });
        QObject::connect(made.get(), &Page::startPageShown, [this] { ++opens; });
        // The selection, as the model connects it, drops its multi-selection
        // once the new page's mark and kept rows are reset.
        QObject::connect(made.get(), &Page::pageLeft, [this, page = made.get()] {
            ++selectionClears;
            EXPECT_EQ(page->pageMark(), Mark::any);
            EXPECT_TRUE(page->pageRetained().isEmpty());
        });
        window.setWindowMovability([this](bool movable) {
            if (!movable)
                ++holds;
        });
        QObject::connect(made.get(), &Page::viewPreferencesEdited, [this] { ++saves; });
        return made;
    }
};

// MARK: Changing the page

struct DestinationCase {
    const char* name;
    Destination from;
    Destination to;
    bool changes;
    int leaves;  // the start flow's leave and open run on every assignment
    int opens;
};

class PageDestination : public PageAlone, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(PageDestination, AChangeResetsTheMarkAndRetainedRowsAndTheSelection) {
    const DestinationCase& c = GetParam();
    page->setDestination(c.from);
    page->setPageMark(Mark::needsYou);
    const QUuid kept = addTask(QStringLiteral("Kept"));
    page->setPageRetained({kept});
    resetCounts();
    QSignalSpy destination(page.get(), &Page::destinationChanged);
    QSignalSpy mark(page.get(), &Page::pageMarkChanged);
    QSignalSpy retained(page.get(), &Page::pageRetainedChanged);

    page->setDestination(c.to);

    EXPECT_EQ(page->destination(), c.to);
    EXPECT_EQ(destination.count(), c.changes ? 1 : 0);
    EXPECT_EQ(page->pageMark(), c.changes ? Mark::any : Mark::needsYou);
    EXPECT_EQ(mark.count(), c.changes ? 1 : 0);
    EXPECT_EQ(page->pageRetained().isEmpty(), c.changes);
    EXPECT_EQ(retained.count(), c.changes ? 1 : 0);
    EXPECT_EQ(selectionClears, c.changes ? 1 : 0);
    EXPECT_EQ(leaves, c.leaves);
    EXPECT_EQ(opens, c.opens);
    EXPECT_EQ(saves, 0) << "showing a page stores nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageDestination,
    ::testing::Values(
        DestinationCase{"another", Destination::fixed(Kind::inbox), Destination::fixed(Kind::today), true, 0, 0},
        DestinationCase{"same", Destination::fixed(Kind::inbox), Destination::fixed(Kind::inbox), false, 0, 0},
        DestinationCase{"leavesStart", Destination::fixed(Kind::start), Destination::fixed(Kind::inbox), true, 1, 0},
        DestinationCase{"opensStart", Destination::fixed(Kind::inbox), Destination::fixed(Kind::start), true, 0, 1},
        DestinationCase{"startAgain", Destination::fixed(Kind::start), Destination::fixed(Kind::start), false, 1, 1},
        DestinationCase{"otherLabel", Destination::labelPage(QStringLiteral("a")),
                        Destination::labelPage(QStringLiteral("b")), true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageAlone, ShowFacesReadTextAndIgnoreWhatTheyCannotRead) {
    const QUuid id = QUuid::createUuid();
    const QString text = id.toString(QUuid::WithoutBraces).toUpper();
    const std::pair<std::function<void()>, Destination> cases[] = {
        {[&] { page->showPage(QStringLiteral("today")); }, Destination::fixed(Kind::today)},
        {[&] { page->showPage(QStringLiteral("no such page")); }, Destination::fixed(Kind::today)},
        {[&] { page->showProject(text); }, Destination::project(id)},
        {[&] { page->showProject(QStringLiteral("not an id")); }, Destination::project(id)},
        {[&] { page->showLabel(QStringLiteral("Home")); }, Destination::labelPage(QStringLiteral("Home"))},
        {[&] { page->showSavedFilter(text); }, Destination::savedFilter(id)},
        {[&] { page->showSavedFilter(QString()); }, Destination::savedFilter(id)},
    };
    for (const auto& [show, expected] : cases) {
        show();
        EXPECT_EQ(page->destination(), expected) << expected.kindName().toStdString();
    }
}

// MARK: Who and mark as QML names them

TEST_F(PageAlone, WhoNamesRoundTripAndUnknownNamesChangeNothing) {
    const std::pair<const char*, Who> known[] = {
        {"mine", Who::mine}, {"kiv", Who::kiv}, {"work", Who::work}, {"all", Who::all}};
    for (const auto& [name, who] : known) {
        page->setPageWhoName(QLatin1String(name));
        EXPECT_EQ(page->pageWho(), who) << name;
        EXPECT_EQ(page->pageWhoName(), QLatin1String(name));
    }
    page->setPageWho(Who::kiv);
    QSignalSpy spy(page.get(), &Page::pageWhoChanged);
    for (const char* unknown : {"", "Mine", "everyone", "any"}) {
        page->setPageWhoName(QLatin1String(unknown));
        EXPECT_EQ(page->pageWho(), Who::kiv) << unknown;
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(PageAlone, MarkNamesRoundTripAndUnknownNamesChangeNothing) {
    const std::pair<const char*, Mark> known[] = {
        {"needsYou", Mark::needsYou}, {"waiting", Mark::waiting}, {"any", Mark::any}};
    for (const auto& [name, mark] : known) {
        page->setPageMarkName(QLatin1String(name));
        EXPECT_EQ(page->pageMark(), mark) << name;
        EXPECT_EQ(page->pageMarkName(), QLatin1String(name));
    }
    page->setPageMark(Mark::waiting);
    QSignalSpy spy(page.get(), &Page::pageMarkChanged);
    for (const char* unknown : {"", "needsyou", "all", "asleep"}) {
        page->setPageMarkName(QLatin1String(unknown));
        EXPECT_EQ(page->pageMark(), Mark::waiting) << unknown;
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(PageAlone, TheWaitingMarkSelectsTheAsleepTasks) {
    handoffs.asleep = {QUuid::createUuid()};
    EXPECT_EQ(page->markTaskIDs(Mark::waiting), handoffs.asleep);
    EXPECT_TRUE(page->markTaskIDs(Mark::any).isEmpty());
}

// MARK: Effective options per page

struct EffectiveCase {
    const char* name;
    std::function<Destination(PageAlone&)> page;
    G grouping;
    S sort;
    bool descending;
    D date;
    bool keepsProjects;
    bool completed;
};

class PageEffective : public PageAlone, public ::testing::WithParamInterface<EffectiveCase> {};

TEST_P(PageEffective, FieldsThePageDoesNotHonourAreNeutral) {
    const EffectiveCase& c = GetParam();
    const Destination shown = c.page(*this);
    PageViewOptions stored;
    stored.grouping = G::priority;
    stored.sort = S::name;
    stored.descending = true;
    stored.date = D::week;
    stored.projects = {garden};
    stored.completed = true;
    page->setViewOptions({{pageStorageKey(shown), stored}});
    page->setDestination(shown);

    const PageViewOptions e = page->effectiveViewOptions();
    EXPECT_EQ(e.grouping, c.grouping);
    EXPECT_EQ(e.sort, c.sort);
    EXPECT_EQ(e.descending, c.descending);
    EXPECT_EQ(e.date, c.date);
    EXPECT_EQ(e.projects.empty(), !c.keepsProjects);
    EXPECT_EQ(e.completed, c.completed);
    EXPECT_EQ(page->storedViewOptions().sort, S::name) << "the stored options stay as they are";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageEffective,
    ::testing::Values(
        EffectiveCase{"inbox", [](PageAlone&) { return Destination::fixed(Kind::inbox); }, G::priority, S::name, true,
                      D::week, false, true},
        EffectiveCase{"today", [](PageAlone&) { return Destination::fixed(Kind::today); }, G::priority, S::name, true,
                      D::all, true, true},
        EffectiveCase{"label", [](PageAlone&) { return Destination::labelPage(QStringLiteral("Home")); },
                      G::priority, S::name, true, D::week, false, true},
        EffectiveCase{"labelsList", [](PageAlone&) { return Destination::fixed(Kind::labels); }, G::none, S::manual,
                      false, D::all, false, true},
        EffectiveCase{"completedList", [](PageAlone&) { return Destination::fixed(Kind::completed); }, G::none,
                      S::manual, false, D::all, false, true},
        EffectiveCase{"project", [](PageAlone& f) { return Destination::project(f.garden); }, G::priority, S::name,
                      true, D::week, false, true},
        EffectiveCase{"kivWork", [](PageAlone&) { return Destination::savedFilter(SavedFilter::kivWork().id); },
                      G::who, S::name, true, D::week, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageAlone, AProjectBoardHasItsSectionsAsColumnsSoNoGrouping) {
    store->updateProject(garden, [](Project& p) { p.layout = ProjectLayout::board; });
    PageViewOptions stored;
    stored.grouping = G::priority;
    page->setViewOptions({{pageStorageKey(Destination::project(garden)), stored}});
    page->setDestination(Destination::project(garden));
    EXPECT_EQ(page->pageLayout(), ProjectLayout::board);
    EXPECT_FALSE(page->pageAllowsGrouping());
    EXPECT_EQ(page->effectiveViewOptions().grouping, G::none);
    EXPECT_EQ(page->pageProject(), garden);
}

// MARK: Saved filters

TEST_F(PageAlone, BlankNamesAddOrRenameNothing) {
    const QUuid id = addErrands();
    resetCounts();
    QSignalSpy filters(page.get(), &Page::savedFiltersChanged);
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral("\t\n")}) {
        EXPECT_FALSE(page->addSavedFilter(blank, {}).has_value());
        page->renameSavedFilter(id, blank);
    }
    ASSERT_EQ(page->savedFilters().size(), 1);
    EXPECT_EQ(page->savedFilters().first().name, QStringLiteral("Errands"));
    EXPECT_EQ(filters.count(), 0);
    EXPECT_EQ(saves, 0);
}

TEST_F(PageAlone, AddRenameFavoriteAndDeleteAFilter) {
    struct Step {
        const char* name;
        std::function<void(PageAlone&, const QUuid&)> act;
        QString expectedName;
        bool expectedFavorite;
    };
    const Step steps[] = {
        {"rename trims", [](PageAlone& f, const QUuid& id) { f.page->renameSavedFilter(id, QStringLiteral(" Shop ")); },
         QStringLiteral("Shop"), false},
        {"favorite", [](PageAlone& f, const QUuid& id) { f.page->toggleSavedFilterFavorite(id); },
         QStringLiteral("Shop"), true},
        {"renameByText",
         [](PageAlone& f, const QUuid& id) {
             f.page->renameSavedFilter(id.toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("Run"));
         },
         QStringLiteral("Run"), true},
        {"unfavoriteByText",
         [](PageAlone& f, const QUuid& id) {
             f.page->toggleSavedFilterFavorite(id.toString(QUuid::WithoutBraces).toUpper());
         },
         QStringLiteral("Run"), false},
        {"unknownIdChangesNothing",
         [](PageAlone& f, const QUuid&) { f.page->renameSavedFilter(QUuid::createUuid(), QStringLiteral("X")); },
         QStringLiteral("Run"), false},
    };
    page->setDestination(Destination::fixed(Kind::today));
    resetCounts();
    const std::optional<SavedFilter> added = page->addSavedFilter(QStringLiteral("  Errands  "), {});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, QStringLiteral("Errands"));
    EXPECT_EQ(page->destination(), Destination::savedFilter(added->id)) << "a new filter is shown";
    EXPECT_EQ(saves, 1);
    for (const Step& step : steps) {
        step.act(*this, added->id);
        ASSERT_EQ(page->savedFilters().size(), 1) << step.name;
        EXPECT_EQ(page->savedFilters().first().name, step.expectedName) << step.name;
        EXPECT_EQ(page->savedFilters().first().isFavorite, step.expectedFavorite) << step.name;
    }
    EXPECT_EQ(page->allSavedFilters().size(), 2) << "the built-in filter first, then the owner's";
    EXPECT_EQ(page->allSavedFilters().first().id, SavedFilter::kivWork().id);

    page->deleteSavedFilter(SavedFilter::kivWork().id);
    EXPECT_EQ(page->savedFilters().size(), 1) << "the built-in filter is not deletable";
    EXPECT_EQ(page->destination(), Destination::savedFilter(added->id));

    page->setViewOptions({{pageStorageKey(Destination::savedFilter(added->id)), PageViewOptions{}}});
    page->deleteSavedFilter(added->id);
    EXPECT_TRUE(page->savedFilters().isEmpty());
    EXPECT_TRUE(page->viewOptions().isEmpty()) << "its stored page options go with it";
    EXPECT_EQ(page->destination(), Destination::fixed(Kind::inbox)) << "its page is left";
}

// MARK: Where a setter writes

struct WriteCase {
    const char* name;
    std::function<Destination(PageAlone&)> page;
    // Where the sort lands: in the filter's options, else under the page's key.
    bool inFilter;
    // Whether the who choice lands in pageWho (else it stays as it was).
    bool whoInPage;
    // Saves asked for: a filter is written whole each time; elsewhere who
    // alone leaves the stored entry as it was.
    int saves;
};

class PageWrites : public PageAlone, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(PageWrites, ASetterWritesWhereThePageKeepsItsOptions) {
    const WriteCase& c = GetParam();
    const Destination shown = c.page(*this);
    page->setDestination(shown);
    resetCounts();

    page->setPageSort(S::priority);
    page->setPageWhoFilter(Who::mine);

    const QString key = pageStorageKey(shown);
    if (c.inFilter) {
        ASSERT_EQ(page->savedFilters().size(), 1);
        EXPECT_EQ(page->savedFilters().first().options.sort, S::priority);
        EXPECT_EQ(page->savedFilters().first().options.who, Who::mine);
        EXPECT_FALSE(page->viewOptions().contains(key));
    } else {
        ASSERT_TRUE(page->viewOptions().contains(key));
        EXPECT_EQ(page->viewOptions().value(key).sort, S::priority);
        EXPECT_EQ(page->viewOptions().value(key).who, Who::all) << "who is never stored per page";
        EXPECT_EQ(page->viewOptions().value(key).grouping, G::none);
    }
    EXPECT_EQ(page->pageWho(), c.whoInPage ? Who::mine : Who::all);
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(page->storedViewOptions().sort, S::priority) << "read back where it was written";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageWrites,
    ::testing::Values(
        WriteCase{"inbox", [](PageAlone&) { return Destination::fixed(Kind::inbox); }, false, true, 1},
        WriteCase{"project", [](PageAlone& f) { return Destination::project(f.garden); }, false, true, 1},
        WriteCase{"ownFilter", [](PageAlone& f) { return Destination::savedFilter(f.addErrands()); }, true, false, 2},
        WriteCase{"kivWork", [](PageAlone&) { return Destination::savedFilter(SavedFilter::kivWork().id); }, false,
                  false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageAlone, AProjectKeepsItsLayoutInTheStoreAndOtherPagesInTheirOptions) {
    page->setPageLayout(ProjectLayout::board, Destination::project(garden));
    EXPECT_EQ(store->project(garden)->effectiveLayout(), ProjectLayout::board);
    EXPECT_TRUE(page->viewOptions().isEmpty());
    EXPECT_EQ(saves, 0) << "the store saves a project's change itself";

    page->setPageLayout(ProjectLayout::board, Destination::fixed(Kind::inbox));
    EXPECT_EQ(page->viewOptions().value(pageStorageKey(Destination::fixed(Kind::inbox))).layout, ProjectLayout::board);
    EXPECT_EQ(saves, 1);

    page->setPageLayout(ProjectLayout::roadmap, Destination::fixed(Kind::inbox));
    EXPECT_EQ(page->viewOptions().value(pageStorageKey(Destination::fixed(Kind::inbox))).layout, ProjectLayout::board)
        << "a layout the page does not offer changes nothing";
    EXPECT_EQ(saves, 1);
}

TEST_F(PageAlone, TogglingThePlanHoldsTheWindowAndSaves) {
    QSignalSpy hidden(page.get(), &Page::planHiddenChanged);
    page->togglePlanHidden();
    EXPECT_TRUE(page->planHidden());
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(holds, 1);
    EXPECT_TRUE(window.windowHeldStill());
    EXPECT_EQ(saves, 1);
    page->setPlanHidden(true);
    EXPECT_EQ(hidden.count(), 1) << "no notification without a change";
}

}  // namespace
}  // namespace qiro
