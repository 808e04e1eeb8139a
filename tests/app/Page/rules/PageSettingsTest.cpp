// The page settings: layouts, saving a page as a filter, retained rows, the
// plan, display preferences, recent tasks and the shared page functions.

#include "Qiro/Base/IdText.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Settings/DisplayTokens.h"
#include "Qiro/Base/PageStorage.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "QiroCore/Rules/EmptyPageMessage.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"
#include "app/Page/rules/PagesFixture.h"
#include "Qiro/Page/Page.h"
#include "Qiro/WindowState/WindowState.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

namespace qiro {
namespace {

using Kind = Destination::Kind;
using L = ProjectLayout;

class PageSettings : public test::PagesFixture {};

// MARK: Layout

TEST_F(PageSettings, TwoLayoutChangesWriteTwiceInOrderAndTheFileEndsWithTheSecond) {
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    model().page()->setPageLayout(L::board);
    model().page()->setPageLayout(L::calendar);
    EXPECT_EQ(saves(), 2);
    const QByteArray last = files->lastWrite(viewsFile);
    EXPECT_TRUE(last.contains(R"("inbox":{"grouping":"None","layout":"calendar")")) << last.constData();
}

TEST_F(PageSettings, WhereALayoutLands) {
    const QUuid project = rig->addProject(QStringLiteral("Garden"));
    const QUuid gone = QUuid::createUuid();
    const Destination kiv = Destination::savedFilter(SavedFilter::kivWork().id);

    model().page()->setDestination(Destination::fixed(Kind::today));
    model().page()->setPageLayout(L::roadmap);
    model().page()->setPageLayout(L::roadmap, Destination::labelPage(QStringLiteral("home")));
    EXPECT_TRUE(model().page()->viewOptions().isEmpty()) << "a layout the page does not offer changes nothing";
    EXPECT_EQ(saves(), 0);

    model().page()->setPageLayout(L::roadmap, Destination::project(project));
    EXPECT_EQ(rig->store->project(project)->layout, L::roadmap);
    EXPECT_TRUE(model().page()->viewOptions().isEmpty());
    EXPECT_EQ(saves(), 0) << "a project keeps its layout in the store";

    QSignalSpy options(model().page(), &Page::viewOptionsChanged);
    model().page()->setPageLayout(L::board, kiv);
    model().page()->setPageLayout(L::board, kiv);
    EXPECT_EQ(model().page()->viewOptions().value(pageStorageKey(kiv)).layout, L::board);
    EXPECT_EQ(options.count(), 2) << "the same layout again still notifies";
    EXPECT_EQ(SavedFilter::kivWork().options.layout, L::list);
    model().page()->setPageLayout(L::calendar, Destination::savedFilter(gone));
    EXPECT_EQ(model().page()->viewOptions().value(QStringLiteral("filter.") + uuidString(gone)).layout, L::calendar);
    EXPECT_EQ(saves(), 3);

    SavedFilter filter;
    filter.id = QUuid::createUuid();
    model().page()->setSavedFilters({filter});
    model().page()->setPageLayout(L::calendar, Destination::savedFilter(filter.id));
    EXPECT_EQ(model().page()->savedFilters().first().options.layout, L::calendar);
    EXPECT_EQ(saves(), 4);
}

// MARK: Saving a page as a filter

TEST_F(PageSettings, SavingARoadmapProjectPageMakesAListFilterOfThatProject) {
    const QUuid project = rig->addProject(QStringLiteral("Garden"));
    model().page()->setDestination(Destination::project(project));
    model().page()->setPageLayout(L::roadmap);
    model().page()->setPageProjects({QUuid::createUuid()});
    const std::optional<SavedFilter> filter = model().page()->saveFilterFromPage(QStringLiteral("  Garden work \n"));
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->name, QStringLiteral("Garden work"));
    EXPECT_EQ(filter->options.layout, L::list);
    EXPECT_EQ(filter->options.projects, std::set<QUuid>{project});
    EXPECT_EQ(model().page()->destination(), Destination::savedFilter(filter->id));
    EXPECT_EQ(model().page()->savedFilters(), QList<SavedFilter>{*filter});
}

TEST_F(PageSettings, SavingPagesMakesThemIndependentOfThePage) {
    model().page()->setDestination(Destination::fixed(Kind::today));
    EXPECT_EQ(model().page()->saveFilterFromPage(QStringLiteral("Now"))->options.date,
              PageViewOptions::DateFilter::today);

    model().page()->setDestination(Destination::labelPage(QStringLiteral("home")));
    model().page()->setPageLabels({QStringLiteral("work"), QStringLiteral("home")});
    EXPECT_EQ(model().page()->saveFilterFromPage(QStringLiteral("Home"))->options.labels, std::set<QString>{"home"});

    model().page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_EQ(model().page()->saveFilterFromPage(QStringLiteral("In"))->options.projects,
              std::set<QUuid>{rig->store->inbox().id});

    const qsizetype count = model().page()->savedFilters().size();
    EXPECT_FALSE(model().page()->saveFilterFromPage(QStringLiteral(" \n ")));
    EXPECT_EQ(model().page()->savedFilters().size(), count);
}

// MARK: Retained rows

TEST_F(PageSettings, AnAddedTaskIsRetainedOnlyOnAFilteredPageItBelongsOn) {
    const QUuid project = rig->addProject(QStringLiteral("Garden"));
    const QUuid task = rig->addTask(QStringLiteral("new"));
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    model().page()->retainAddedTask(rig->task(task));
    EXPECT_TRUE(model().page()->pageRetained().isEmpty()) << "an unfiltered page shows it anyway";

    model().page()->setPageDescending(true);  // not a filter
    model().page()->setPagePriorities({Priority::p4});
    QSignalSpy retained(model().page(), &Page::pageRetainedChanged);
    model().page()->retainAddedTask(rig->task(task));
    EXPECT_EQ(model().page()->pageRetained(), QSet<QUuid>{task}) << "even though it matches the filters";
    model().page()->retainAddedTask(rig->task(task));
    EXPECT_EQ(retained.count(), 2) << "an in-place change always notifies";

    model().page()->setDestination(Destination::project(project));
    model().page()->setPagePriorities({Priority::p1});
    model().page()->retainAddedTask(rig->task(task));
    EXPECT_TRUE(model().page()->pageRetained().isEmpty()) << "the task belongs on another page";
}

TEST_F(PageSettings, AShownTaskIsRetainedOnFilteredPagesAndKivsPage) {
    const QUuid task = rig->addTask(QStringLiteral("shown"));
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    model().page()->retainShownTask(task);
    EXPECT_TRUE(model().page()->pageRetained().isEmpty());
    model().page()->setPagePriorities({Priority::p4});
    model().page()->retainShownTask(task);
    EXPECT_EQ(model().page()->pageRetained(), QSet<QUuid>{task});
    model().page()->setPagePriorities({Priority::p1});
    model().page()->setPageRetained({});
    model().page()->retainShownTask(task);
    EXPECT_TRUE(model().page()->pageRetained().isEmpty()) << "not shown, not kept";
}

// MARK: Plan, display, recent tasks

TEST_F(PageSettings, TogglingThePlanTwiceRestoresItAndWritesTwice) {
    const qint64 stillness = model().windowState()->stillness();
    model().page()->togglePlanHidden();
    EXPECT_TRUE(model().page()->planHidden());
    model().page()->togglePlanHidden();
    EXPECT_FALSE(model().page()->planHidden());
    EXPECT_EQ(saves(), 2);
    EXPECT_GT(model().windowState()->stillness(), stillness) << "the window is held still";
}

// The clamping and notifying is the display settings' own (tests/app/Settings/logic);
// here only that the model saves the view preferences for every change.
TEST_F(PageSettings, DisplayPreferencesAreSavedWithTheViewPreferences) {
    model().display().setDisplayPreferences(AppAppearance::dark, 7, 8);
    EXPECT_EQ(model().display().textSizeStep(), 3);
    EXPECT_EQ(saves(), 1);
    model().display().setDisplayPreferences({}, {}, {});
    EXPECT_EQ(saves(), 2) << "a save even when nothing changed";
}

TEST_F(PageSettings, DisplayPreferencesDriveTheTokensAndTheCalendar) {
    // As the shell does: attach, load QML that imports the design, then follow.
    QQmlEngine engine;
    installDesign(engine);
    model().display().setAppearance(AppAppearance::dark);
    AppModel::attach(engine, model());
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport QiroDesign\nQtObject { property bool dark: Tokens.dark }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    Tokens* tokens = qiro::tokens(engine);
    ASSERT_TRUE(tokens);
    followDisplayPreferences(model().display(), *tokens);
    EXPECT_TRUE(object->property("dark").toBool()) << "the appearance chosen before the window existed";
    model().display().setDisplayPreferences(AppAppearance::light);
    EXPECT_FALSE(tokens->dark());
    model().display().setDisplayPreferences(AppAppearance::dark);
    EXPECT_TRUE(tokens->dark());
    model().display().setDisplayPreferences(AppAppearance::light, 3, 2);
    EXPECT_FALSE(tokens->dark());
    EXPECT_DOUBLE_EQ(tokens->textScale(), 1.3) << "step 3 reaches the tokens";
    model().display().setDisplayPreferences(AppAppearance::system, 1);
    EXPECT_EQ(tokens->appearance(), Tokens::Appearance::System) << "System is left to the tokens' desktop follower";
    EXPECT_DOUBLE_EQ(tokens->textScale(), 1.1);
    model().display().setDisplayPreferences(AppAppearance::light, 0);
    EXPECT_EQ(tokens->appearance(), Tokens::Appearance::Light);
    EXPECT_DOUBLE_EQ(tokens->textScale(), 1.0);
    EXPECT_EQ(model().projector().calendar().firstWeekday(), 2);
    EXPECT_EQ(model().projector().calendar().timeZoneId(), rig->store->calendar().timeZoneId());
    model().display().setDisplayPreferences({}, {}, 0);
    EXPECT_EQ(model().projector().calendar().firstWeekday(), rig->store->calendar().firstWeekday())
        << "0 keeps the calendar's own";
    const double scales[] = {1.0, 1.1, 1.2, 1.3};
    for (int step = 0; step < 4; ++step)
        EXPECT_DOUBLE_EQ(textScaleForStep(step), scales[step]);
    EXPECT_DOUBLE_EQ(textScaleForStep(9), 1.0);
}

TEST_F(PageSettings, RecentTasksMoveToTheFrontOnceAndKeepEight) {
    QList<QUuid> ids;
    for (int i = 0; i < 9; ++i)
        ids << QUuid::createUuid();
    for (int i = 0; i < 3; ++i)
        model().preferences()->noteRecentTask(ids[i]);
    EXPECT_EQ(model().preferences()->recentTaskIDs(), (QList<QUuid>{ids[2], ids[1], ids[0]}));
    model().preferences()->noteRecentTask(ids[0]);
    EXPECT_EQ(model().preferences()->recentTaskIDs(), (QList<QUuid>{ids[0], ids[2], ids[1]})) << "the third moves to the front";
    for (int i = 1; i < 9; ++i)
        model().preferences()->noteRecentTask(ids[i]);
    EXPECT_EQ(model().preferences()->recentTaskIDs().size(), 8);
    EXPECT_EQ(model().preferences()->recentTaskIDs().first(), ids[8]);
    EXPECT_FALSE(model().preferences()->recentTaskIDs().contains(ids[0])) << "the ninth distinct task drops the oldest";
    EXPECT_EQ(saves(), 12);
}

// MARK: Shared page functions

TEST_F(PageSettings, RootTasksWalkUpOnceAndStopAtGapsAndCycles) {
    const QUuid parent = rig->addTask(QStringLiteral("parent"));
    const QUuid a = rig->addTask(QStringLiteral("a"), parent);
    const QUuid b = rig->addTask(QStringLiteral("b"), parent);
    const QUuid orphanParent = rig->addTask(QStringLiteral("doomed"));
    const QUuid orphan = rig->addTask(QStringLiteral("orphan"), orphanParent);
    const TaskItem orphanTask = rig->task(orphan);
    rig->store->deleteTasks(orphanParent);

    const auto ids = [](const QList<TaskItem>& tasks) {
        QList<QUuid> out;
        for (const TaskItem& t : tasks)
            out << t.id();
        return out;
    };
    EXPECT_EQ(ids(model().page()->rootTasks({rig->task(a), rig->task(b)})), QList<QUuid>{parent});
    EXPECT_EQ(ids(model().page()->rootTasks({orphanTask})), QList<QUuid>{orphan}) << "a parent that is gone";

    // A cycle written straight into the store: x -> y -> x.
    const QUuid x = rig->addTask(QStringLiteral("x"));
    const QUuid y = rig->addTask(QStringLiteral("y"), x);
    Snapshot looped = rig->store->snapshot();
    for (TaskItem& t : looped.tasks) {
        if (t.id() == x)
            t.setParentID(y);
    }
    rig->store->setSnapshot(looped);
    EXPECT_EQ(ids(model().page()->rootTasks({rig->task(x)})), QList<QUuid>{y}) << "stops before the repeated id";
}

TEST_F(PageSettings, ListOrderOptionsSortLikeThePageAndKeepEveryTask) {
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    model().page()->setPageSort(PageViewOptions::Sort::priority);
    model().page()->setPageDescending(true);
    model().page()->setPagePriorities({Priority::p1});
    PageViewOptions expected;
    expected.completed = true;
    expected.sort = PageViewOptions::Sort::priority;
    expected.descending = true;
    EXPECT_EQ(model().page()->listOrderOptions(), expected);
}

struct EmptyCase {
    const char* name;
    std::function<void(test::ModelRig&)> arrange;
    std::optional<PageViewRules::EmptyPage> fixed;  // the fixed text expected
    bool filteredText;                               // the filtered text expected
};

class PageEmptyTexts : public test::PagesFixture, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(PageEmptyTexts, Table) {
    const EmptyCase& c = GetParam();
    c.arrange(*rig);
    const std::optional<Page::PageEmptyText> text = model().page()->pageEmptyText();
    if (c.fixed) {
        ASSERT_TRUE(text);
        EXPECT_EQ(text->title, PageViewRules::emptyText(*c.fixed).title);
        EXPECT_FALSE(text->filtered);
    } else if (c.filteredText) {
        ASSERT_TRUE(text);
        EXPECT_EQ(text->title,
                  PageViewRules::filteredEmptyText(model().projector().currentProjection()->build().options,
                                                   model().projector().currentProjection()->tally())
                      .title);
        EXPECT_EQ(text->filtered, model().page()->effectiveViewOptions().hasActiveFilters());
    } else {
        EXPECT_FALSE(text);
    }
}

void show(test::ModelRig& r, const Destination& d) {
    r.model->page()->setDestination(d);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageEmptyTexts,
    ::testing::Values(
        EmptyCase{"inbox", [](auto& r) { show(r, Destination::fixed(Kind::inbox)); }, PageViewRules::EmptyPage::inbox,
                  false},
        EmptyCase{"todayCalendar", [](auto& r) { show(r, Destination::fixed(Kind::today)); },
                  PageViewRules::EmptyPage::today, false},
        EmptyCase{"upcomingList", [](auto& r) { show(r, Destination::fixed(Kind::upcoming)); },
                  PageViewRules::EmptyPage::upcoming, false},
        EmptyCase{"upcomingBoard",
                  [](auto& r) {
                      show(r, Destination::fixed(Kind::upcoming));
                      r.model->page()->setPageLayout(L::board);
                  },
                  std::nullopt, false},
        EmptyCase{"projectBoard",
                  [](auto& r) {
                      show(r, Destination::project(r.addProject(QStringLiteral("P"))));
                      r.model->page()->setPageLayout(L::board);
                  },
                  std::nullopt, false},
        EmptyCase{"missingProject", [](auto& r) { show(r, Destination::project(QUuid::createUuid())); },
                  PageViewRules::EmptyPage::project, false},
        EmptyCase{"filteredPage",
                  [](auto& r) {
                      r.addTask(QStringLiteral("hidden"));
                      show(r, Destination::fixed(Kind::inbox));
                      r.model->page()->setPagePriorities({Priority::p1});
                  },
                  std::nullopt, true},
        EmptyCase{"unfilteredKivPage",
                  [](auto& r) { show(r, Destination::savedFilter(SavedFilter::kivWork().id)); }, std::nullopt, true},
        EmptyCase{"labelPage", [](auto& r) { show(r, Destination::labelPage(QStringLiteral("x"))); }, std::nullopt,
                  false},
        EmptyCase{"notEmpty",
                  [](auto& r) {
                      r.addTask(QStringLiteral("shown"));
                      show(r, Destination::fixed(Kind::inbox));
                  },
                  std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro

namespace qiro {
namespace {

TEST_F(PageSettings, QmlReachesThePageSettingsThroughTheModel) {
    const QUuid task = rig->addTask(QStringLiteral("a"));
    model().page()->setDestination(Destination::fixed(Kind::inbox));
    QQmlEngine engine;
    AppModel::attach(engine, model());
    QQmlComponent component(&engine);
    component.setData(R"(import QtQml
import Qiro
QtObject {
    // The layout is chosen where the window chooses it: the Filters panel.
    property FiltersPanelModel panel: FiltersPanelModel { views: AppModel.pageViews }
    function run(id) {
        AppModel.page.togglePlanHidden()
        AppModel.settingsPage.display.setTextSizePreference(7)
        AppModel.settingsPage.display.setAppearancePreference("Dark")
        panel.setLayout("board")
        panel.setCompleted(true)
        AppModel.sidePane.openTaskInPane(id)
        return AppModel.page.pageTitle()
    }
})",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    QVariant title;
    ASSERT_TRUE(QMetaObject::invokeMethod(object.get(), "run", Q_RETURN_ARG(QVariant, title),
                                          Q_ARG(QVariant, idText(task))));
    EXPECT_EQ(title.toString(), QStringLiteral("Inbox"));
    EXPECT_TRUE(model().page()->planHidden());
    EXPECT_EQ(model().display().textSizeStep(), 3);
    EXPECT_EQ(model().display().appearance(), AppAppearance::dark);
    EXPECT_EQ(model().page()->pageLayout(), L::board);
    EXPECT_TRUE(model().page()->storedViewOptions().completed);
    EXPECT_EQ(model().preferences()->recentTaskIDs(), QList<QUuid>{task});
    EXPECT_EQ(saves(), 6);
}

}  // namespace
}  // namespace qiro
