// The list model of a page: every projection change applied as the
// difference by row key (never a reset), rows always equal to a fresh build,
// the Upcoming window's moves, and the page order it hands the app model.

#include "app/support/ModelMirror.h"
#include "app/support/ModelRig.h"

#include "Qiro/Lists/ListPageTasks.h"
#include "Qiro/Lists/PlainRowsPatch.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Lists/TaskListModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/PageViews/PageSources.h"
#include "Qiro/Completion/Completion.h"

#include <QAbstractItemModelTester>
#include <functional>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;

QList<PageRow::Key> keys(const QList<PageRow>& rows) {
    QList<PageRow::Key> out;
    for (const PageRow& r : rows)
        out << r.key();
    return out;
}

class ListModelTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
};

TEST_F(ListModelTest, RandomStoreChangesArriveAsDifferencesNeverAsAReset) {
    QList<QUuid> ids;
    for (int i = 0; i < 30; ++i)
        ids << rig.addTask(QStringLiteral("Task %1").arg(i), i % 4 == 3 ? std::optional(ids.at(i - 1)) : std::nullopt);
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    TaskListModel list;
    list.setViews(model.pageViews());
    list.setPageName(QStringLiteral("collection"));
    list.refreshNow();
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&list, &QAbstractItemModel::rowsMoved);

    QRandomGenerator random(20);
    for (int step = 0; step < 60; ++step) {
        const QUuid id = ids.at(random.bounded(static_cast<int>(ids.size())));
        switch (random.bounded(5)) {
        case 0:
            store.update(id, [&](TaskItem& t) { t.setContent(t.content() + "!"); });
            break;
        case 1:
            store.update(id, [&](TaskItem& t) { t.setChildOrder(random.bounded(100.0)); });
            break;
        case 2:
            store.complete(id);
            break;
        case 3:
            ids << rig.addTask(QStringLiteral("New %1").arg(step));
            break;
        case 4:
            model.page()->setPageSort(random.bounded(2) ? PageViewOptions::Sort::name : PageViewOptions::Sort::manual);
            break;
        }
        list.refreshNow();
        ASSERT_EQ(keys(list.rows()), keys(PageRows::build(model.pageViews()->sources(), PageRows::inputFor(model.pageViews()->sources())))) << "step " << step;
        for (int i = 0; i < list.rowCount(); ++i) {
            const PageRow& row = list.rows().at(i);
            ASSERT_EQ(list.data(list.index(i), TaskListModel::TitleRole).toString(),
                      row.task ? row.task->content() : row.title);
        }
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GT(moves.count(), 0) << "reorders arrive as moves";
}

// Each list page a change may skip rebuilding: Today as a list, the Inbox,
// Upcoming and a project's sections.
enum class ListOn { today, inbox, upcoming, project };

class ListModelChangesTest : public ListModelTest, public ::testing::WithParamInterface<ListOn> {};

TEST_P(ListModelChangesTest, EveryChangeLeavesTheRowsAWholeBuildGives) {
    const CivilCalendar& cal = store.calendar();
    const Instant today = cal.startOfDay(store.now());
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid work = rig.addProject(QStringLiteral("Work"));
    const auto dueIn = [&](const QString& title, int days, const QUuid& project, std::optional<QUuid> parent = {}) {
        return rig.addTask(title, [&](TaskItem& t) {
            t.setDue(Due(cal.addingDays(today, days), false, {}, false));
            t.setProjectID(project);
            if (parent)
                t.setParentID(*parent);
        });
    };
    QList<QUuid> ids;
    for (int i = 0; i < 24; ++i)
        ids << dueIn(QStringLiteral("Task %1").arg(i), i % 4 == 0 ? -1 : i % 4 == 1 ? 0 : i % 4 == 2 ? 2 : 0,
                     i % 3 == 0 ? work : home);
    const QUuid parent = ids.at(1);
    const QUuid child = dueIn(QStringLiteral("Child"), 0, home, parent);
    const QUuid inbox = rig.addTask(QStringLiteral("Inbox task"));
    // An undated parent: the context line of its subtask due today.
    const QUuid context = rig.addTask(QStringLiteral("Context"), [&](TaskItem& t) { t.setProjectID(home); });
    dueIn(QStringLiteral("Under context"), 0, home, context);

    switch (GetParam()) {
    case ListOn::today:
        model.page()->setPageLayout(ProjectLayout::list, Destination::fixed(Destination::Kind::today));
        model.page()->setDestination(Destination::fixed(Destination::Kind::today));
        break;
    case ListOn::inbox: model.page()->setDestination(Destination::fixed(Destination::Kind::inbox)); break;
    case ListOn::upcoming: model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming)); break;
    case ListOn::project: model.page()->setDestination(Destination::project(home)); break;
    }
    const PageSources& sources = model.pageViews()->sources();
    const PageRowsInput input = PageRows::inputFor(sources);
    TaskListModel list;
    list.setViews(model.pageViews());
    list.setPageName(PageRows::pageName(input.page));
    list.setProjectIDText(idText(input.projectID));
    list.refreshNow();
    ASSERT_EQ(list.rows(), PageRows::build(sources, input));

    // `lone`: on Today as a list, only lone top-level tasks changed, and
    // their rows alone move (PlainRowsPatch); else the rows are built whole.
    struct Change {
        const char* name;
        std::function<void()> make;
        bool lone = false;
    };
    const QList<Change> changes = {
        {"a task added", [&] { ids << dueIn(QStringLiteral("Added"), 0, home); }, true},
        {"a task added to the Inbox", [&] { ids << rig.addTask(QStringLiteral("Inbox added")); }, true},
        {"a completion's hold starts", [&] { model.completion()->completeTask(ids.at(5)); }, true},
        {"its hold ends", [&] { model.completion()->commitAllPending(); }, true},
        {"the completion undone", [&] { ASSERT_TRUE(store.undoCompletion(ids.at(5))); }, true},
        {"a subtask's hold starts", [&] { model.completion()->completeTask(child); }, true},
        {"the subtask's hold ends", [&] { model.completion()->commitAllPending(); }},
        {"a subtask added", [&] { dueIn(QStringLiteral("Second child"), 0, home, parent); }},
        {"moved to another project", [&] { store.moveTasksToProject({ids.at(9)}, work); }, true},
        {"moved back", [&] { store.moveTasksToProject({ids.at(9)}, home); }, true},
        {"the Inbox task moved to a project", [&] { store.moveTasksToProject({inbox}, home); }, true},
        {"a due moved to tomorrow", [&] { ASSERT_TRUE(store.applyDue(ids.at(13), "tomorrow")); }, true},
        {"a due moved to today", [&] { ASSERT_TRUE(store.applyDue(ids.at(14), "today")); }, true},
        {"a title edited", [&] { store.update(ids.at(17), [](TaskItem& t) { t.setContent("Renamed"); }); }, true},
        {"reordered", [&] {
             store.update(ids.at(21), [](TaskItem& t) { t.setChildOrder(-5); t.setDayOrder(-5); });
         }, true},
        {"a task deleted", [&] { store.deleteTasks(ids.at(6)); }, true},
        {"a task leaves as the next is edited", [&] {
             ASSERT_TRUE(store.applyDue(ids.at(15), "tomorrow"));
             store.update(ids.at(16), [](TaskItem& t) { t.setContent("Edited beside"); });
         }, true},
        {"a hold starts on a task then the store changes", [&] {
             model.completion()->completeTask(ids.at(10));
             store.update(ids.at(11), [](TaskItem& t) { t.setContent("Edited meanwhile"); });
         }, true},
        {"its hold ends", [&] { model.completion()->commitAllPending(); }, true},
        {"a context line's task renamed", [&] { store.update(context, [](TaskItem& t) { t.setContent("Renamed"); }); }},
        {"a subtask's parent renamed", [&] { store.update(parent, [](TaskItem& t) { t.setContent("Parent renamed"); }); }},
        {"a task due later brought into today", [&] {
             ASSERT_TRUE(store.applyDue(ids.at(2), "today"));
         }, true},
        {"the subtask made top-level", [&] { store.update(child, [](TaskItem& t) { t.setParentID(std::nullopt); }); }},
        {"the clock moves on a minute", [&] { rig.advance(60); }, true},
        {"a hold starts seconds later", [&] {
             rig.advance(5);
             model.completion()->completeTask(ids.at(22));
         }, true},
        {"its hold ends", [&] { model.completion()->commitAllPending(); }, true},
        {"a hold starts after the minute", [&] { model.completion()->completeTask(ids.at(18)); }, true},
        {"its hold ends", [&] { model.completion()->commitAllPending(); }, true},
    };
    const auto side = [&] {
        return PlainRowsPatch::Side{store.snapshot().tasks,
                                    model.pageViews()->projector().currentProjection()->visible()};
    };
    // A view that follows the signals alone ends with the rows the model has.
    test::ModelMirror view(list, {TaskListModel::KeyRole, TaskListModel::TitleRole, TaskListModel::DepthRole,
                                  TaskListModel::AddDayRole});
    const auto keysOf = [](const QList<PageRow>& rows) {
        QSet<QString> out;
        for (const PageRow& row : rows)
            out.insert(idText(row.id) + QString::number(int(row.kind)) + QString::number(row.slot) + row.group);
        return out;
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const QList<PageRow> before = list.rows();
        const PlainRowsPatch::Side was = side();
        view.forgetTold();
        change.make();
        list.refreshNow();
        const QList<PageRow> whole = PageRows::build(sources, input);
        EXPECT_EQ(list.rows(), whole);
        EXPECT_FALSE(list.rows().isEmpty());
        EXPECT_EQ(view.rows(), view.readAll());
        EXPECT_EQ(view.outOfStep(), 0);
        EXPECT_EQ(view.removed(), (keysOf(before) - keysOf(whole)).size());
        EXPECT_EQ(view.inserted(), (keysOf(whole) - keysOf(before)).size());
        if (GetParam() == ListOn::today) {
            const std::optional<PlainRowsPatch::Splice> splice =
                PlainRowsPatch::splice(before, was, side(), store.index());
            EXPECT_EQ(splice.has_value(), change.lone);
            if (splice)
                EXPECT_EQ(PlainRowsPatch::spliced(before, *splice, store.now()), whole);
        }
    }
    EXPECT_EQ(view.resets(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, ListModelChangesTest,
                         ::testing::Values(ListOn::today, ListOn::inbox, ListOn::upcoming, ListOn::project));

// A changed row names the roles whose values changed; a change the row reads
// elsewhere (its task's priority, its labels) sends no signal at all.
TEST_F(ListModelTest, AChangedRowNamesOnlyItsChangedRoles) {
    const QUuid a = rig.addTask("A");
    rig.addTask("B");
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    TaskListModel list;
    list.setViews(model.pageViews());
    list.refreshNow();
    struct Case {
        const char* name;
        std::function<void(TaskItem&)> edit;
        QList<int> roles;  // empty: no signal
    };
    const Case cases[] = {
        {"its title", [](TaskItem& t) { t.setContent("A2"); }, {TaskListModel::TitleRole}},
        {"its priority", [](TaskItem& t) { t.setPriority(Priority::p1); }, {}},
        {"its labels", [](TaskItem& t) { t.setLabels({QStringLiteral("errand")}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        store.update(a, c.edit);
        list.refreshNow();
        EXPECT_EQ(inserted.count() + removed.count(), 0);
        if (c.roles.isEmpty()) {
            EXPECT_EQ(changed.count(), 0);
        } else {
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed.first().at(2).value<QList<int>>(), c.roles);
        }
    }
}

TEST_F(ListModelTest, ChangesAreCoalescedToOneRebuildPerTurn) {
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    TaskListModel list;
    list.setViews(model.pageViews());
    list.refreshNow();
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    rig.addTask("A");
    rig.addTask("B");
    EXPECT_EQ(inserted.count(), 0) << "nothing before the event loop turns";
    ASSERT_TRUE(QTest::qWaitFor([&] { return inserted.count() > 0; }));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.first().at(2).toInt() - inserted.first().at(1).toInt(), 1) << "both rows in one insertion";
}

// One list model shown for page after page, as the list page is: each
// switch leaves the rows a whole build gives, told to a view as the rows that
// went and came. Upcoming's rows (each keyed by its day) share none with
// another page's, so to or from Upcoming every row goes and every row comes;
// between two other pages the rows they share stay.
TEST_F(ListModelTest, SwitchingPagesTellsTheRowsThatWentAndCame) {
    const CivilCalendar& cal = store.calendar();
    const Instant today = cal.startOfDay(store.now());
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const auto dueIn = [&](const QString& title, int days, std::optional<QUuid> parent = {}) {
        return rig.addTask(title, [&](TaskItem& t) {
            t.setDue(Due(cal.addingDays(today, days), false, {}, false));
            t.setProjectID(home);
            if (parent)
                t.setParentID(*parent);
        });
    };
    for (int i = 0; i < 12; ++i)
        dueIn(QStringLiteral("Task %1").arg(i), i % 3);
    dueIn(QStringLiteral("Subtask"), 1, dueIn(QStringLiteral("Parent"), 2));
    rig.addTask(QStringLiteral("Inbox task"));
    model.page()->setPageLayout(ProjectLayout::list, Destination::fixed(Destination::Kind::today));

    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    TaskListModel list;
    list.setViews(model.pageViews());
    list.refreshNow();
    test::ModelMirror view(list, {TaskListModel::KeyRole, TaskListModel::TitleRole, TaskListModel::DepthRole,
                                  TaskListModel::AddDayRole});

    struct Step {
        const char* name;
        Destination destination;
        bool allChange;  // every row goes and every row comes
    };
    const QList<Step> steps = {
        {"Upcoming after the Inbox", Destination::fixed(Destination::Kind::upcoming), true},
        {"Today after Upcoming", Destination::fixed(Destination::Kind::today), true},
        {"Home after Today", Destination::project(home), false},
        {"Upcoming after Home", Destination::fixed(Destination::Kind::upcoming), true},
        {"Home after Upcoming", Destination::project(home), true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        model.page()->setDestination(step.destination);
        const PageSources& sources = model.pageViews()->sources();
        const PageRowsInput input = PageRows::inputFor(sources);
        const qsizetype before = view.rows().size();
        view.forgetTold();
        list.setPageName(PageRows::pageName(input.page));
        list.setProjectIDText(idText(input.projectID));
        list.refreshNow();
        const QList<PageRow> whole = PageRows::build(sources, input);
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_EQ(list.rows(), whole);
        EXPECT_EQ(view.rows(), view.readAll());
        EXPECT_EQ(view.outOfStep(), 0);
        if (step.allChange) {
            EXPECT_EQ(view.removed(), before);
            EXPECT_EQ(view.inserted(), whole.size());
        } else {
            EXPECT_LT(view.removed(), before) << "the tasks both pages list keep their rows";
            EXPECT_LT(view.inserted(), whole.size());
        }
    }
    EXPECT_EQ(view.resets(), 0);
}

TEST_F(ListModelTest, TheUpcomingWindowMovesByFortnightsAndNeverBeforeTomorrow) {
    model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    TaskListModel list;
    list.setViews(model.pageViews());
    list.setPageName(QStringLiteral("upcoming"));
    list.refreshNow();
    const CivilCalendar& cal = store.calendar();
    const Instant tomorrow = cal.addingDays(cal.startOfDay(store.now()), 1);
    const auto start = [&] { return Instant::fromDateTime(list.windowStart()); };
    EXPECT_EQ(start(), tomorrow);
    EXPECT_FALSE(list.canGoBack());
    list.step(14);
    list.step(14);
    list.step(-14);
    EXPECT_EQ(start(), cal.addingDays(tomorrow, 14));
    EXPECT_TRUE(list.canGoBack());
    list.showTomorrow();
    EXPECT_EQ(start(), tomorrow);
    list.goToDate(cal.addingDays(tomorrow, 7).toDateTime());
    list.step(-14);
    EXPECT_EQ(start(), tomorrow) << "back from a week on stops at tomorrow";
    list.goToDate(cal.addingDays(tomorrow, -5).toDateTime());
    EXPECT_EQ(start(), tomorrow);
}

// Upcoming's rows are told apart by their day as well: the window moved on
// by a few days keeps the rows of the days still shown, and the rows of the
// days that left go (their headings, add lines and gaps among them), even
// though every day's heading has the same kind and no id.
TEST_F(ListModelTest, MovingTheUpcomingWindowKeepsTheRowsOfTheDaysStillShown) {
    const CivilCalendar& cal = store.calendar();
    const Instant tomorrow = cal.addingDays(cal.startOfDay(store.now()), 1);
    for (int day = 0; day < 20; ++day) {
        rig.addTask(QStringLiteral("Due %1").arg(day),
                    [&](TaskItem& t) { t.setDue(Due(cal.addingDays(tomorrow, day), false, {}, false)); });
    }
    model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    TaskListModel list;
    list.setViews(model.pageViews());
    list.setPageName(QStringLiteral("upcoming"));
    list.refreshNow();
    test::ModelMirror view(list, {TaskListModel::KeyRole, TaskListModel::TitleRole});
    const auto keySet = [](const QList<PageRow>& rows) {
        QSet<QString> out;
        for (const PageRow& row : rows)
            out.insert(QString::number(int(row.kind)) + idText(row.id) + QString::number(row.slot, 'f', 0));
        return out;
    };
    for (const int days : {3, 1, -2}) {
        SCOPED_TRACE(days);
        const QSet<QString> before = keySet(list.rows());
        view.forgetTold();
        list.step(days);
        const QSet<QString> after = keySet(list.rows());
        ASSERT_FALSE((before & after).isEmpty());
        PageRowsInput input = PageRows::inputFor(model.pageViews()->sources());
        input.upcomingDay = Instant::fromDateTime(list.windowStart());
        EXPECT_TRUE(list.rows() == PageRows::build(model.pageViews()->sources(), input));
        EXPECT_EQ(view.rows(), view.readAll());
        EXPECT_EQ(view.removed(), (before - after).size());
        EXPECT_EQ(view.inserted(), (after - before).size());
    }
    EXPECT_EQ(view.resets(), 0);
}

TEST_F(ListModelTest, TheActiveListGivesThePageOrderAndAStaleOneDoesNot) {
    const QUuid p = rig.addProject("Home");
    const QUuid s = store.addSection(p, "Later")->id;
    const QUuid late = rig.addTask("Late", std::nullopt, p);
    store.update(late, [&](TaskItem& t) { t.setSectionID(s); });
    const QUuid early = rig.addTask("Early", std::nullopt, p);
    model.page()->setDestination(Destination::project(p));
    TaskListModel list;
    list.setViews(model.pageViews());
    list.setPageName(QStringLiteral("project"));
    list.setProjectIDText(idText(p));
    list.setActive(true);
    auto* page = dynamic_cast<ListPageTasks*>(model.currentPageTasks());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->list(), &list);
    // The section list's order: no section first, then "Later".
    EXPECT_EQ(model.pageTaskOrder(), QList<QUuid>({early, late}));
    // On another page the list no longer answers; the order is worked out afresh.
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    EXPECT_TRUE(model.pageTaskOrder().isEmpty());
    list.setActive(false);
    EXPECT_EQ(page->list(), nullptr);
}

// What a drop on a row lands among (its drop peers), page by page: the
// tasks its own list shows with the same parent, in list order. A subtask's
// peers are its displayed siblings; a top-level row's are its block's
// top-level rows, never a subtask the page also lists on its own.
TEST_F(ListModelTest, ARowsDropPeersAreTheRowsOfItsListWithTheSameParent) {
    const QUuid inbox = store.inbox().id;
    const QUuid parent = store.addTask("Plan the trip", inbox, std::nullopt, Priority::p4, {}).id();
    const QUuid first = rig.addTask("Book the train", parent);
    const QUuid second = rig.addTask("Pack the bags", parent);
    const QUuid top = store.addTask("Water the plants", inbox, std::nullopt, Priority::p4, {}).id();
    const QUuid last = store.addTask("Call the bank", inbox, std::nullopt, Priority::p4, {}).id();

    const QUuid home = store.addProject("Home", ProjectColor::sage).id;
    const QUuid garden = store.addSection(home, "Garden")->id;
    const QUuid loose = store.addTask("Fix the gate", home, std::nullopt, Priority::p4, {}).id();
    const QUuid bulbs = store.addTask("Plant bulbs", home, std::nullopt, Priority::p4, {}).id();
    const QUuid hedge = store.addTask("Trim the hedge", home, std::nullopt, Priority::p4, {}).id();
    ASSERT_TRUE(store.moveTaskToSection(bulbs, garden, 0));
    ASSERT_TRUE(store.moveTaskToSection(hedge, garden, 1));
    const QUuid tulips = rig.addTask("Tulips", bulbs);

    // Today: a top-level task and another task's subtask both due today.
    const QUuid today = store.addTask("Post the letter", inbox, std::nullopt, Priority::p4, {}).id();
    ASSERT_TRUE(store.applyDue(today, "today"));
    ASSERT_TRUE(store.applyDue(second, "today"));

    struct Case {
        const char* name;
        Destination destination;
        const char* page;
        QUuid row;
        QList<QUuid> peers;
    };
    const QList<Case> cases = {
        {"Inbox, a top-level row", Destination::fixed(Destination::Kind::inbox), "collection", top,
         {parent, top, last, today}},
        {"Inbox, a subtask", Destination::fixed(Destination::Kind::inbox), "collection", first, {first, second}},
        {"project, a row of no section", Destination::project(home), "project", loose, {loose}},
        {"project, a row of a section", Destination::project(home), "project", hedge, {bulbs, hedge}},
        {"project, a subtask in a section", Destination::project(home), "project", tulips, {tulips}},
        {"Today, a top-level row beside a listed subtask", Destination::fixed(Destination::Kind::today),
         "collection", today, {today}},
        {"Today, the listed subtask", Destination::fixed(Destination::Kind::today), "collection", second, {second}},
    };
    for (const Case& c : cases) {
        model.page()->setDestination(c.destination);
        TaskListModel list;
        list.setViews(model.pageViews());
        list.setPageName(QString::fromLatin1(c.page));
        if (c.destination.kind() == Destination::Kind::project)
            list.setProjectIDText(idText(home));
        list.refreshNow();
        const int row = list.rowOfTask(idText(c.row));
        ASSERT_GE(row, 0) << c.name;
        QStringList expected;
        for (const QUuid& id : c.peers)
            expected << idText(id);
        EXPECT_EQ(list.peersOf(row), expected) << c.name;
    }
}

// Every row of a page is found again by its key (a kept place comes back to
// it), whatever its kind: task rows, subtasks, section headers and the rows
// with no id; no key, or one of no row, finds none.
TEST_F(ListModelTest, EveryRowIsFoundByItsKey) {
    const QUuid inbox = store.inbox().id;
    const QUuid parent = store.addTask("Plan the trip", inbox, std::nullopt, Priority::p4, {}).id();
    rig.addTask("Book the train", parent);
    const QUuid water = store.addTask("Water the plants", inbox, std::nullopt, Priority::p4, {}).id();
    ASSERT_TRUE(store.applyDue(water, "tomorrow"));
    const QUuid home = store.addProject("Home", ProjectColor::sage).id;
    const QUuid garden = store.addSection(home, "Garden")->id;
    store.addSection(home, "Shed");
    store.addTask("Fix the gate", home, std::nullopt, Priority::p4, {});
    const QUuid bulbs = store.addTask("Plant bulbs", home, std::nullopt, Priority::p4, {}).id();
    ASSERT_TRUE(store.moveTaskToSection(bulbs, garden, 0));
    rig.addTask("Tulips", bulbs);
    ASSERT_TRUE(store.applyDue(bulbs, "today"));

    struct Case {
        const char* name;
        Destination destination;
        const char* page;
    };
    for (const Case& c : QList<Case>{{"Inbox", Destination::fixed(Destination::Kind::inbox), "collection"},
                                     {"a project", Destination::project(home), "project"},
                                     {"Today", Destination::fixed(Destination::Kind::today), "collection"},
                                     {"Upcoming", Destination::fixed(Destination::Kind::upcoming), "collection"}}) {
        model.page()->setDestination(c.destination);
        TaskListModel list;
        list.setViews(model.pageViews());
        list.setPageName(QString::fromLatin1(c.page));
        if (c.destination.kind() == Destination::Kind::project)
            list.setProjectIDText(idText(home));
        list.refreshNow();
        ASSERT_GT(list.rowCount(), 1) << c.name;
        for (int row = 0; row < list.rowCount(); ++row)
            EXPECT_EQ(list.rowOfKey(list.rowKey(row)), row) << c.name << ", row " << row << ": "
                                                            << list.rowKey(row).toStdString();
        EXPECT_EQ(list.rowOfKey(QString()), -1) << c.name;
        EXPECT_EQ(list.rowOfKey(QStringLiteral("task:") + idText(QUuid::createUuid()) + QStringLiteral(":0:")), -1)
            << c.name;
    }
}

// Page by page, over a table of store changes: the rows a view was told of
// (a mirror following only the signals) equal the model's rows, and those
// equal the rows a list built from scratch shows, field for field.
TEST(ListModelTableTest, EveryChangeLeavesTheRowsAFreshListShows) {
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    const QUuid home = rig.addProject("Home");
    const QUuid section = store.addSection(home, "Later")->id;
    const CivilCalendar& cal = store.calendar();
    const Instant today = cal.startOfDay(store.now());
    QList<QUuid> ids;
    for (int i = 0; i < 60; ++i) {
        const std::optional<QUuid> parent = i % 6 == 5 ? std::optional(ids.at(i - 1)) : std::nullopt;
        ids << rig.addTask(QStringLiteral("Task %1").arg(i), parent, i % 3 == 0 ? home : store.inbox().id);
        if (i % 4 != 3)
            ASSERT_TRUE(store.applyDue(ids.last(), i % 4 == 0 ? "yesterday" : i % 4 == 1 ? "today" : "in 3 days"));
    }
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    int added = 0;
    const QList<Change> changes = {
        {"a task inserted", [&] { ids << rig.addTask(QStringLiteral("Added %1").arg(++added)); }},
        {"a dated task inserted", [&] { store.quickAdd(QStringLiteral("Call the bank today #Home")); }},
        {"a task removed", [&] { store.deleteTasks(ids.at(7)); }},
        {"a parent removed with its subtask", [&] { store.deleteTasks(ids.at(10)); }},
        {"a task moved to the top", [&] { store.update(ids.at(40), [](TaskItem& t) { t.setChildOrder(-10); }); }},
        {"a task moved to the end", [&] { store.update(ids.at(2), [](TaskItem& t) { t.setChildOrder(1000); }); }},
        {"the page reordered", [&] { model.page()->setPageSort(PageViewOptions::Sort::name); }},
        {"the page back in its order", [&] { model.page()->setPageSort(PageViewOptions::Sort::manual); }},
        {"a task completed", [&] { store.complete(ids.at(12)); }},
        {"a title edited", [&] { store.update(ids.at(13), [](TaskItem& t) { t.setContent("Renamed"); }); }},
        {"a task moved to a project", [&] { store.moveTasksToProject({ids.at(14), ids.at(15)}, home); }},
        {"a task into a section", [&] { store.update(ids.at(18), [&](TaskItem& t) { t.setSectionID(section); }); }},
        {"a date moved", [&] { ASSERT_TRUE(store.applyDue(ids.at(16), "tomorrow")); }},
        {"a date removed", [&] { ASSERT_TRUE(store.applyDue(ids.at(17), "")); }},
        {"an import of many tasks", [&] {
             for (int i = 0; i < 300; ++i) {
                 TaskItem t(QUuid::createUuid(), QStringLiteral("Imported %1").arg(i), QString(), Priority::p3,
                            i % 2 ? home : store.inbox().id, std::nullopt, {},
                            i % 3 ? std::optional(Due(cal.addingDays(today, i % 5 - 2), false, {}, false))
                                  : std::nullopt,
                            store.now(), 500 + i, i);
                 ASSERT_TRUE(store.insertTask(t));
             }
         }},
        {"the imported tasks removed", [&] {
             QList<QUuid> imported;
             for (const TaskItem& t : store.snapshot().tasks)
                 if (t.content().startsWith(QStringLiteral("Imported 1")))
                     imported << t.id();
             for (const QUuid& id : imported)
                 store.deleteTasks(id);
         }},
    };
    struct Page {
        const char* name;
        Destination destination;
        QString kind;
    };
    const QList<Page> pages = {
        {"Inbox", Destination::fixed(Destination::Kind::inbox), QStringLiteral("collection")},
        {"Today", Destination::fixed(Destination::Kind::today), QStringLiteral("collection")},
        {"Upcoming", Destination::fixed(Destination::Kind::upcoming), QStringLiteral("upcoming")},
        {"a project", Destination::project(home), QStringLiteral("project")},
    };
    const QList<int> roles = {TaskListModel::KeyRole, TaskListModel::TitleRole, TaskListModel::DepthRole,
                              TaskListModel::DetailRole, TaskListModel::ProjectIDRole};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        model.page()->setDestination(page.destination);
        TaskListModel list;
        list.setViews(model.pageViews());
        list.setPageName(page.kind);
        list.setProjectIDText(page.destination.kind() == Destination::Kind::project ? idText(home) : QString());
        list.refreshNow();
        test::ModelMirror view(list, roles);
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            change.make();
            list.refreshNow();
            TaskListModel fresh;
            fresh.setViews(model.pageViews());
            fresh.setPageName(page.kind);
            fresh.setProjectIDText(list.projectIDText());
            ASSERT_EQ(list.rows(), fresh.rows());
            ASSERT_EQ(view.rows(), view.readAll());
            ASSERT_EQ(view.outOfStep(), 0) << "the model answered what it had told, signal by signal";
        ASSERT_EQ(view.outOfStep(), 0) << "the model answered what it had told, signal by signal";
        }
        EXPECT_EQ(view.resets(), 0);
    }
}

}  // namespace
}  // namespace qiro
