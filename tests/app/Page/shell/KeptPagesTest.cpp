// Pages shown again in the main window as main() builds it: a page made once
// is kept while another shows and, shown again, lists the tasks of where it
// now shows, as the store is now; one left hidden for a while lets go of
// itself and what it freed goes back; a hidden page holds neither the
// keyboard nor a place in what assistive technology reads; the inline add
// line does not stay open across a switch; and a list being left changes
// nothing it shows until it hides.

#include "app/Page/shell/PagesShell.h"

#include "Qiro/Base/Destination.h"
#include "Qiro/Base/TaskLink.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/DayPlanner/DayPageModel.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/Rows/TaskRowFields.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/FreedMemory.h"

#include <QAccessible>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace qiro {
namespace {

class KeptPagesTest : public test::PagesShell {
protected:
    void TearDown() override { QAccessible::setActive(false); }

    // Hidden pages kept however slowly the machine runs.
    static constexpr int kAnHour = 3'600'000;
    void keepHiddenPagesFor(int ms) {
        QQuickItem* content = waitFor(QStringLiteral("pageContent"));
        ASSERT_NE(content, nullptr);
        content->setProperty("keepHiddenMs", ms);
    }

    // The ids of the task rows on screen, sorted.
    QStringList shownTasks() const {
        QStringList ids;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (!it->isVisible())
                return;
            if (it->objectName() == QStringLiteral("taskRow"))
                ids << it->property("taskID").toString();
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(window->contentItem());
        ids.sort();
        return ids;
    }
    // A task's row on a list or a plan, or its card on a board.
    static bool isTaskRow(const QQuickItem* it) {
        return it->objectName() == QStringLiteral("taskRow") || it->objectName().startsWith(QStringLiteral("boardCard_"));
    }
    // The ids of the task rows `root` shows, sorted.
    static QStringList shownTasksUnder(QQuickItem* root) {
        QStringList ids;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (!it->isVisible())
                return;
            if (isTaskRow(it))
                ids << it->property("taskID").toString();
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(root);
        ids.sort();
        return ids;
    }
    // The task rows made under `root`, shown or not (those kept for reuse too).
    int rowsMadeUnder(QQuickItem* root) {
        int made = 0;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (isTaskRow(it))
                ++made;
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(root);
        return made;
    }
    static QStringList texts(const QList<QUuid>& ids) {
        QStringList out;
        for (const QUuid& id : ids)
            out << idText(id);
        out.sort();
        return out;
    }
    // Every item named so under the window, shown or not.
    QList<QQuickItem*> allNamed(const QString& name) const {
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (it->objectName() == name)
                found << it;
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(window->contentItem());
        return found;
    }
    // The names of the list items assistive technology reads under `root`.
    static void listItems(QAccessibleInterface* root, QStringList& names, int depth = 0) {
        if (!root || depth > 60)
            return;
        for (int i = 0; i < root->childCount(); ++i) {
            QAccessibleInterface* child = root->child(i);
            if (!child)
                continue;
            if (child->role() == QAccessible::ListItem)
                names << child->text(QAccessible::Name);
            listItems(child, names, depth + 1);
        }
    }
};

TEST_F(KeptPagesTest, APageShownAgainListsWhereItShowsNowAsTheStoreIsNow) {
    keepHiddenPagesFor(kAnHour);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    const QUuid birch = store->addProject(QStringLiteral("Birch"), ProjectColor::rose).id;
    const QList<QUuid> inbox = addTasks(2, QStringLiteral("Inbox task"));
    QList<QUuid> alders = addTasks(3, QStringLiteral("Alder task"), alder);
    QList<QUuid> birches = addTasks(2, QStringLiteral("Birch task"), birch);
    const QUuid wanderer = birches.last();

    // Birch between two visits to Alder (by way of the Inbox or not), in each
    // layout: the list page
    // Alder was on stays made meanwhile, or is the one Birch shows.
    struct Case {
        const char* name;
        ProjectLayout birchLayout;
        const char* birchShows;  // an item only Birch's page shows
    };
    const Case cases[] = {
        {"Birch as a list", ProjectLayout::list, "listPage"},
        {"Birch as a board", ProjectLayout::board, "projectBoard"},
        {"Birch as a day plan", ProjectLayout::calendar, "dayPage"},
        {"Birch as a roadmap", ProjectLayout::roadmap, "roadmapWorkspace"},
    };
    int round = 0;
    for (const Case& c : cases) {
        for (const bool viaInbox : {true, false}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(viaInbox ? "by way of the Inbox" : "straight to Birch and back");
            ++round;
            go(QStringLiteral("projectRow_Alder"));
            EXPECT_EVENTUALLY_TRUE(shownTasks() == texts(alders));
            // An add line opened on Alder.
            key(Qt::Key_N, Qt::ControlModifier);
            EXPECT_NE(waitFor(QStringLiteral("inlineAddField")), nullptr);

            if (viaInbox) {
                go(QStringLiteral("sidebarInbox"));
                EXPECT_EVENTUALLY_TRUE(shownTasks() == texts(inbox));
            }

            model->page()->setPageLayout(c.birchLayout, Destination::project(birch));
            go(QStringLiteral("projectRow_Birch"));
            ASSERT_NE(waitFor(QString::fromLatin1(c.birchShows)), nullptr);
            if (c.birchLayout == ProjectLayout::list)
                EXPECT_EVENTUALLY_TRUE(shownTasks() == texts(birches));

            // Alder's tasks change while it is not shown: one added, one
            // completed, and one moved in from Birch or back out to it.
            alders << addTasks(1, QStringLiteral("Alder later %1").arg(round), alder);
            store->complete(alders.takeFirst());
            if (alders.contains(wanderer)) {
                store->moveTasksToProject({wanderer}, birch);
                alders.removeOne(wanderer);
                birches << wanderer;
            } else {
                store->moveTasksToProject({wanderer}, alder);
                birches.removeOne(wanderer);
                alders << wanderer;
            }
            settle();

            go(QStringLiteral("projectRow_Alder"));
            ASSERT_NE(waitFor(QStringLiteral("listPage")), nullptr);
            EXPECT_EVENTUALLY_TRUE(shownTasks() == texts(alders));
            settle();
            EXPECT_EQ(shownTasks(), texts(alders)) << "the rows stay those of Alder";
            EXPECT_EQ(item(QStringLiteral("inlineAddField")), nullptr) << "the add line closed with the switch";
        }
    }
}

TEST_F(KeptPagesTest, ADayPlanLeftForAnotherLayoutShowsThePageItIsShownFor) {
    keepHiddenPagesFor(kAnHour);
    const QUuid birch = store->addProject(QStringLiteral("Birch"), ProjectColor::rose).id;
    addTasks(2, QStringLiteral("Birch task"), birch);
    model->dayPlanner()->setPlanShowsUndated(true);
    model->page()->setPageLayout(ProjectLayout::calendar, Destination::project(birch));
    const Destination today = Destination::fixed(Destination::Kind::today);
    const Destination upcoming = Destination::fixed(Destination::Kind::upcoming);
    model->page()->setPageLayout(ProjectLayout::calendar, today);
    const CivilCalendar& cal = store->calendar();
    const Instant start = cal.startOfDay(store->now());

    model->page()->setDestination(today);
    QPointer<QQuickItem> dayPage = waitFor(QStringLiteral("dayPage"));
    ASSERT_NE(dayPage, nullptr);
    const QPointer<DayPageModel> day = dayPage->property("dayModel").value<DayPageModel*>();
    ASSERT_NE(day, nullptr);
    // The To place rows a day page made now for the page shown gives.
    const auto madeAnew = [&] {
        DayPageModel fresh;
        fresh.setViews(model->pageViews());
        const QList<QUuid> rows = fresh.toPlace()->taskOrder();
        fresh.setViews(nullptr);
        model->pageViews()->pageTasks().setToPlace(day->toPlace());
        return rows;
    };
    const auto showsAsMadeAnew = [&](const char* kind, Instant shownDay) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dayPage->isVisible(); }, 5000));
        QQuickItem* list = waitFor(QStringLiteral("toPlaceList"));
        ASSERT_NE(list, nullptr);
        EXPECT_EVENTUALLY_TRUE(day->kindName() == QLatin1String(kind) && day->day() == shownDay &&
                               day->toPlace()->taskOrder() == madeAnew() &&
                               shownTasksUnder(list) == texts(madeAnew()));
        settle();
        EXPECT_EQ(day->kindName(), QLatin1String(kind));
        EXPECT_EQ(day->day(), shownDay);
        EXPECT_EQ(day->toPlace()->taskOrder(), madeAnew());
        EXPECT_EQ(shownTasksUnder(list), texts(madeAnew())) << "the rows on screen";
    };

    // The day plan on another day, then left for a page in another layout
    // (for good, or made a day plan in the same turn).
    struct Case {
        const char* name;
        bool backInTheSameTurn;
    };
    const Case cases[] = {{"left for the Inbox's list", false}, {"left for Upcoming made a day plan at once", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->page()->setDestination(today);
        showsAsMadeAnew("today", start);
        day->shift(2);
        EXPECT_EVENTUALLY_TRUE(day->day() == cal.addingDays(start, 2));
        settle();
        if (c.backInTheSameTurn) {
            model->page()->setPageLayout(ProjectLayout::list, upcoming);
            model->page()->setDestination(upcoming);
            model->page()->setPageLayout(ProjectLayout::calendar, upcoming);
            showsAsMadeAnew("upcoming", cal.addingDays(start, 1));
            model->page()->setPageLayout(ProjectLayout::list, upcoming);
            continue;
        }
        model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        ASSERT_NE(waitFor(QStringLiteral("listPage")), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dayPage->isVisible(); }, 5000));
        // Changed while hidden: a task due today.
        ASSERT_TRUE(store->quickAdd(QStringLiteral("Call the bank today")).has_value());
        settle();
        model->page()->setDestination(Destination::project(birch));
        showsAsMadeAnew("project", start);
        model->page()->setDestination(today);
        showsAsMadeAnew("today", start);
    }
}

TEST_F(KeptPagesTest, EachKindOfPageIsMadeOnceAndKept) {
    keepHiddenPagesFor(kAnHour);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    addTasks(2, QStringLiteral("Alder task"), alder);
    model->page()->setPageLayout(ProjectLayout::board, Destination::project(alder));

    go(QStringLiteral("sidebarInbox"));
    QQuickItem* list = waitFor(QStringLiteral("listPage"));
    ASSERT_NE(list, nullptr);
    go(QStringLiteral("projectRow_Alder"));
    QQuickItem* board = waitFor(QStringLiteral("pageBoardWorkspace"));
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(list->isVisible());

    for (int i = 0; i < 2; ++i) {
        go(QStringLiteral("sidebarInbox"));
        EXPECT_EQ(waitFor(QStringLiteral("listPage")), list);
        EXPECT_FALSE(board->isVisible());
        go(QStringLiteral("projectRow_Alder"));
        EXPECT_EQ(waitFor(QStringLiteral("pageBoardWorkspace")), board);
        EXPECT_FALSE(list->isVisible());
    }
    EXPECT_EQ(allNamed(QStringLiteral("listPage")).size(), 1);
    EXPECT_EQ(allNamed(QStringLiteral("pageBoardWorkspace")).size(), 1);
}

// The list page's header keeps Upcoming's strip once made: another list page
// hides it (no room taken, nothing to reach), Upcoming shown again shows the
// same strip instead of a new one.
TEST_F(KeptPagesTest, UpcomingsStripIsMadeOnceAndShowsOnUpcomingAlone) {
    keepHiddenPagesFor(kAnHour);
    go(QStringLiteral("sidebarUpcoming"));
    const QPointer<QQuickItem> strip = waitFor(QStringLiteral("upcomingStrip"));
    ASSERT_FALSE(strip.isNull());
    QQuickItem* list = waitFor(QStringLiteral("listPage"));
    ASSERT_NE(list, nullptr);

    for (int i = 0; i < 2; ++i) {
        go(QStringLiteral("sidebarInbox"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("kind").toString() != QStringLiteral("upcoming"); }));
        settle();
        ASSERT_FALSE(strip.isNull()) << "the strip is kept while another list page shows";
        EXPECT_FALSE(strip->isVisible());
        EXPECT_EQ(item(QStringLiteral("tomorrowButton")), nullptr);
        EXPECT_EQ(waitFor(QStringLiteral("listPage")), list);

        go(QStringLiteral("sidebarUpcoming"));
        EXPECT_EQ(waitFor(QStringLiteral("upcomingStrip")), strip.data());
        EXPECT_TRUE(strip->isVisible());
    }
    EXPECT_EQ(allNamed(QStringLiteral("upcomingStrip")).size(), 1);
}

TEST_F(KeptPagesTest, APageLeftHiddenLetsGoAndWhatItFreedGoesBack) {
    // Longer than the shell waits to give back what a switch freed, so that
    // the page's letting go is a give-back of its own.
    keepHiddenPagesFor(4000);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    const QList<QUuid> inbox = addTasks(2, QStringLiteral("Inbox task"));
    model->page()->setPageLayout(ProjectLayout::board, Destination::project(alder));

    go(QStringLiteral("sidebarInbox"));
    const QPointer<QQuickItem> list = waitFor(QStringLiteral("listPage"));
    ASSERT_NE(list, nullptr);
    const int before = freedMemory::givenBackCount();
    go(QStringLiteral("projectRow_Alder"));
    ASSERT_NE(waitFor(QStringLiteral("pageBoardWorkspace")), nullptr);
    // The switch's own give-back, then the list's once it has let go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return freedMemory::givenBackCount() > before; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, 20000)) << "the hidden list was kept";
    const int afterSwitch = freedMemory::givenBackCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return freedMemory::givenBackCount() > afterSwitch; }, 20000))
        << "what the page freed stayed with the allocator";

    // Shown again, the page is made anew with the Inbox's tasks.
    go(QStringLiteral("sidebarInbox"));
    EXPECT_NE(waitFor(QStringLiteral("listPage")), nullptr);
    EXPECT_EVENTUALLY_TRUE(shownTasks() == texts(inbox));
}

TEST_F(KeptPagesTest, AHiddenPageHoldsNoFocusNorKeysNorAPlaceForAssistiveTechnology) {
    keepHiddenPagesFor(kAnHour);
    QAccessible::setActive(true);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    addTasks(2, QStringLiteral("Alder task"), alder);
    const QList<QUuid> inbox = addTasks(2, QStringLiteral("Inbox task"));

    struct Case {
        const char* name;
        ProjectLayout alderLayout;
        const char* alderShows;
    };
    const Case cases[] = {
        {"a board", ProjectLayout::board, "pageBoardWorkspace"},
        {"a day plan", ProjectLayout::calendar, "dayPage"},
        {"a roadmap", ProjectLayout::roadmap, "roadmapWorkspace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->page()->setPageLayout(c.alderLayout, Destination::project(alder));

        // The Inbox's list with the keyboard in a row, then Alder.
        go(QStringLiteral("sidebarInbox"));
        QQuickItem* list = waitFor(QStringLiteral("listPage"));
        ASSERT_NE(list, nullptr);
        QQuickItem* taskRow = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (taskRow = row(inbox.first())) != nullptr; }, 5000));
        click(taskRow);
        ASSERT_TRUE(window->activeFocusItem() && list->isAncestorOf(window->activeFocusItem()));

        go(QStringLiteral("projectRow_Alder"));
        QQuickItem* shown = waitFor(QString::fromLatin1(c.alderShows));
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(list->isVisible());
        QQuickItem* focus = window->activeFocusItem();
        EXPECT_FALSE(focus && list->isAncestorOf(focus)) << "the hidden list kept the keyboard";

        // Ctrl+N is the list's: hidden, it opens nothing there.
        key(Qt::Key_N, Qt::ControlModifier);
        for (QQuickItem* field : allNamed(QStringLiteral("inlineAddField")))
            EXPECT_FALSE(list->isAncestorOf(field) && field->property("activeFocus").toBool());

        // What assistive technology reads holds none of the Inbox's rows.
        QStringList read;
        listItems(QAccessible::queryAccessibleInterface(window), read);
        for (const QString& name : std::as_const(read))
            EXPECT_FALSE(name.contains(QStringLiteral("Inbox task"))) << name.toStdString();

        // Back on the Inbox, the hidden page holds nothing either.
        go(QStringLiteral("sidebarInbox"));
        EXPECT_EQ(waitFor(QStringLiteral("listPage")), list);
        EXPECT_FALSE(shown->isVisible());
        focus = window->activeFocusItem();
        EXPECT_FALSE(focus && shown->isAncestorOf(focus)) << "the hidden page kept the keyboard";
    }
}

TEST_F(KeptPagesTest, AHiddenPageLetsGoOfItsRowsAndShownAgainMakesThemForTheStoreAsItIsNow) {
    keepHiddenPagesFor(kAnHour);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    QList<QUuid> inbox = addTasks(3, QStringLiteral("Inbox task"));
    QList<QUuid> alders = addTasks(3, QStringLiteral("Alder task"), alder);
    // The day plan's To place list shows the page's undated tasks.
    model->dayPlanner()->setPlanShowsUndated(true);

    struct Case {
        const char* name;
        const char* open;  // the sidebar item that shows the page
        ProjectLayout alderLayout;
        const char* rowsIn;  // the item holding the page's rows
        const char* other;  // shown meanwhile
        QList<QUuid>* tasks;
        QUuid project;
    };
    const QUuid inboxID = store->inbox().id;
    const Case cases[] = {
        {"a list", "sidebarInbox", ProjectLayout::board, "listPage", "projectRow_Alder", &inbox, inboxID},
        {"a board", "projectRow_Alder", ProjectLayout::board, "projectBoard", "sidebarInbox", &alders, alder},
        {"a day plan's To place list", "projectRow_Alder", ProjectLayout::calendar, "toPlaceList", "sidebarInbox",
         &alders, alder},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        model->page()->setPageLayout(c.alderLayout, Destination::project(alder));
        go(QString::fromLatin1(c.open));
        const QPointer<QQuickItem> rows = waitFor(QString::fromLatin1(c.rowsIn));
        ASSERT_NE(rows, nullptr);
        EXPECT_EVENTUALLY_TRUE(shownTasksUnder(rows) == texts(*c.tasks));

        go(QString::fromLatin1(c.other));
        ASSERT_FALSE(rows.isNull()) << "the page was not kept";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rows->isVisible(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { settle(); return rowsMadeUnder(rows) == 0; }, 5000))
            << rowsMadeUnder(rows) << " rows kept while hidden";

        // Changed meanwhile: one added, one completed, one moved away.
        *c.tasks << addTasks(1, QStringLiteral("Later %1").arg(round), c.project);
        store->complete(c.tasks->takeFirst());
        const QUuid away = store->addProject(QStringLiteral("Away %1").arg(round), ProjectColor::rose).id;
        store->moveTasksToProject({c.tasks->takeFirst()}, away);
        settle();

        go(QString::fromLatin1(c.open));
        EXPECT_EQ(waitFor(QString::fromLatin1(c.rowsIn)), rows.data()) << "the page was made anew";
        EXPECT_EVENTUALLY_TRUE(shownTasksUnder(rows) == texts(*c.tasks));
        settle();
        EXPECT_EQ(shownTasksUnder(rows), texts(*c.tasks));
        EXPECT_EQ(rowsMadeUnder(rows), int(c.tasks->size())) << "a row kept back came to light";
    }
}

TEST_F(KeptPagesTest, APageLeftIsHiddenAtOnceAndLetsGoOfItsRowsOnlyOnceTheNextIsDrawn) {
    keepHiddenPagesFor(kAnHour);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    const QList<QUuid> inbox = addTasks(3, QStringLiteral("Inbox task"));
    const QList<QUuid> alders = addTasks(3, QStringLiteral("Alder task"), alder);
    model->dayPlanner()->setPlanShowsUndated(true);

    struct Case {
        const char* name;
        const char* open;
        ProjectLayout alderLayout;
        const char* rowsIn;
        const char* other;
        const QList<QUuid>* tasks;
    };
    const Case cases[] = {
        {"a list", "sidebarInbox", ProjectLayout::board, "listPage", "projectRow_Alder", &inbox},
        {"a board", "projectRow_Alder", ProjectLayout::board, "projectBoard", "sidebarInbox", &alders},
        {"a day plan's To place list", "projectRow_Alder", ProjectLayout::calendar, "toPlaceList", "sidebarInbox",
         &alders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->page()->setPageLayout(c.alderLayout, Destination::project(alder));
        go(QString::fromLatin1(c.open));
        const QPointer<QQuickItem> rows = waitFor(QString::fromLatin1(c.rowsIn));
        ASSERT_NE(rows, nullptr);
        EXPECT_EVENTUALLY_TRUE(shownTasksUnder(rows) == texts(*c.tasks));

        // What the first frame drawn after the page is hidden finds of it.
        int madeAtFirstFrame = -1;
        bool focusInside = false;
        const QMetaObject::Connection frames = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] {
            if (madeAtFirstFrame >= 0 || rows.isNull() || rows->isVisible())
                return;
            madeAtFirstFrame = rowsMadeUnder(rows);
            for (QQuickItem* it = window->activeFocusItem(); it; it = it->parentItem())
                focusInside = focusInside || it == rows;
        });
        go(QString::fromLatin1(c.other));
        ASSERT_FALSE(rows.isNull()) << "the page was not kept";
        EXPECT_TRUE(QTest::qWaitFor([&] { return madeAtFirstFrame >= 0; }, 5000)) << "no frame was drawn";
        QObject::disconnect(frames);
        EXPECT_GE(madeAtFirstFrame, int(c.tasks->size())) << "the rows went before the next page was drawn";
        EXPECT_FALSE(focusInside) << "the hidden page kept the keyboard";
        EXPECT_TRUE(QTest::qWaitFor([&] { settle(); return rowsMadeUnder(rows) == 0; }, 5000))
            << rowsMadeUnder(rows) << " rows kept while hidden";
        go(QString::fromLatin1(c.open));
        EXPECT_EVENTUALLY_TRUE(shownTasksUnder(rows) == texts(*c.tasks));
    }
}

// The list being left draws what it drew until it hides: no row is told of
// a new input for where the window goes (its project shown or not, the order
// it is dragged in), the list is not moved back to its top, and no row is
// made, until it lets go of them.
TEST_F(KeptPagesTest, AListBeingLeftChangesNoRowUntilItLetsGo) {
    keepHiddenPagesFor(kAnHour);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    const QUuid cedar = store->addProject(QStringLiteral("Cedar"), ProjectColor::rose).id;
    addTasks(3, QStringLiteral("Alder task"), alder);
    addTasks(40, QStringLiteral("Inbox task"));
    // Upcoming's days, long enough to scroll, from two projects.
    const CivilCalendar& calendar = store->calendar();
    const Instant today = calendar.startOfDay(store->now());
    for (int i = 0; i < 40; ++i)
        store->addTask(QStringLiteral("Soon %1").arg(i), i % 2 ? cedar : store->inbox().id,
                       Due(calendar.addingDays(today, 1 + i % 5), false, {}, false), Priority::p4, {});
    model->page()->setPageLayout(ProjectLayout::board, Destination::project(alder));
    model->page()->setPageLayout(ProjectLayout::calendar, Destination::fixed(Destination::Kind::today));

    struct Case {
        const char* name;
        const char* open;  // the sidebar item of the list
        const char* other;  // the sidebar item of the page shown next
        const char* otherShows;
    };
    const Case cases[] = {
        {"Upcoming, then a project's board", "sidebarUpcoming", "projectRow_Alder", "pageBoardWorkspace"},
        {"Upcoming, then Today's day plan", "sidebarUpcoming", "sidebarToday", "dayPage"},
        {"the Inbox, then Today's day plan", "sidebarInbox", "sidebarToday", "dayPage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go(QString::fromLatin1(c.open));
        const QPointer<QQuickItem> page = waitFor(QStringLiteral("listPage"));
        ASSERT_NE(page, nullptr);
        QQuickItem* list = waitFor(QStringLiteral("pageList"));
        ASSERT_NE(list, nullptr);
        // Scrolled down a little, as a person leaves it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("holdsHeader").toBool(); }, 5000));
        const double scrolled = list->property("contentY").toDouble() + 150;
        list->setProperty("contentY", scrolled);
        settle();
        ASSERT_NEAR(list->property("contentY").toDouble(), scrolled, 1);
        QQuickItem* other = waitFor(QString::fromLatin1(c.other));
        ASSERT_NE(other, nullptr);
        waitStill(other);

        // Each row on screen as the person clicks, and each new input it is told of.
        QStringList rows;
        QStringList told;
        QList<QMetaObject::Connection> listening;
        QMetaObject::Connection hiding;
        // Nothing left listening into this round's locals, however it ends.
        const auto forget = qScopeGuard([&] {
            for (const QMetaObject::Connection& connection : std::as_const(listening))
                QObject::disconnect(connection);
            QObject::disconnect(hiding);
        });
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (!it->isVisible())
                return;
            if (it->objectName() == QStringLiteral("taskRow")) {
                auto* fields = it->findChild<TaskRowFields*>(QString(), Qt::FindDirectChildrenOnly);
                ASSERT_NE(fields, nullptr);
                const QString id = it->property("taskID").toString();
                rows << id;
                listening << QObject::connect(fields, &TaskRowFields::changed, fields, [&told, id] { told << id; });
            }
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(page);
        ASSERT_GE(rows.size(), 10);
        const int made = rowsMadeUnder(page);

        // At every turn from the switch until the list lets go of its rows.
        int mostMade = made;
        bool hidden = false;
        double hiddenAt = 0;
        const auto note = [&] {
            if (page.isNull() || page->isVisible())
                return;
            if (!hidden)
                hiddenAt = list->property("contentY").toDouble();
            hidden = true;
            mostMade = std::max(mostMade, rowsMadeUnder(page));
        };
        // What rows are told once hidden is their letting go.
        hiding = QObject::connect(page, &QQuickItem::visibleChanged, page, [&] {
            for (const QMetaObject::Connection& connection : std::as_const(listening))
                QObject::disconnect(connection);
            note();
        });
        QTimer everyTurn;
        everyTurn.setInterval(0);
        QObject::connect(&everyTurn, &QTimer::timeout, window, note);
        everyTurn.start();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onScreen(other).center().toPoint());
        ASSERT_NE(waitFor(QString::fromLatin1(c.otherShows)), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return hidden && rowsMadeUnder(page) == 0; }, 5000))
            << rowsMadeUnder(page) << " rows kept while hidden";
        everyTurn.stop();
        EXPECT_TRUE(told.isEmpty()) << told.size() << " new inputs told to the " << rows.size()
                                    << " rows before the list hid";
        EXPECT_NEAR(hiddenAt, scrolled, 1) << "the list moved before it hid";
        EXPECT_EQ(mostMade, made) << "rows were made on the list being left";
    }
}

TEST_F(KeptPagesTest, APageShownAgainBeforeItLetGoKeepsItsRows) {
    keepHiddenPagesFor(kAnHour);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    addTasks(2, QStringLiteral("Inbox task"));
    const QList<QUuid> alders = addTasks(3, QStringLiteral("Alder task"), alder);
    model->dayPlanner()->setPlanShowsUndated(true);

    struct Case {
        const char* name;
        ProjectLayout alderLayout;
        const char* rowsIn;
    };
    const Case cases[] = {
        {"a board", ProjectLayout::board, "projectBoard"},
        {"a day plan's To place list", ProjectLayout::calendar, "toPlaceList"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->page()->setPageLayout(c.alderLayout, Destination::project(alder));
        go(QStringLiteral("projectRow_Alder"));
        const QPointer<QQuickItem> rows = waitFor(QString::fromLatin1(c.rowsIn));
        ASSERT_NE(rows, nullptr);
        EXPECT_EVENTUALLY_TRUE(shownTasksUnder(rows) == texts(alders));
        QList<QPointer<QQuickItem>> made;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (isTaskRow(it))
                made << it;
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(rows);
        ASSERT_EQ(made.size(), alders.size());

        // Away and back before a frame is drawn: queued calls run, timers
        // (and so frames) do not.
        int framesBetween = 0;
        const QMetaObject::Connection frames =
            QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { ++framesBetween; });
        const auto turnsUntil = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 100 && !done(); ++i)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            return done();
        };
        model->page()->showPage(QStringLiteral("inbox"));
        ASSERT_TRUE(turnsUntil([&] { return !rows->isVisible(); }));
        model->page()->showProject(idText(alder));
        ASSERT_TRUE(turnsUntil([&] { return rows->isVisible(); }));
        QObject::disconnect(frames);
        ASSERT_EQ(framesBetween, 0);
        settle();
        EXPECT_EQ(shownTasksUnder(rows), texts(alders));
        EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const QPointer<QQuickItem>& it) { return !it.isNull(); }))
            << "the rows were made anew";
        EXPECT_EQ(rowsMadeUnder(rows), int(alders.size()));
        go(QStringLiteral("sidebarInbox"));
    }
}

TEST_F(KeptPagesTest, AListShownAgainIsWhereItWasLeftUnlessItShowsSomewhereElse) {
    keepHiddenPagesFor(kAnHour);
    const QList<QUuid> ids = addTasks(60, QStringLiteral("Inbox task"));
    go(QStringLiteral("sidebarInbox"));
    QQuickItem* page = waitFor(QStringLiteral("listPage"));
    ASSERT_NE(page, nullptr);
    QQuickItem* list = waitFor(QStringLiteral("pageList"));
    ASSERT_NE(list, nullptr);
    // Left scrolled down to task 30, as a person leaves it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("holdsHeader").toBool(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(ids.at(0)) != nullptr; }, 5000));
    const auto topRow = [&]() -> QString {
        const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->property("topMargin").toDouble() + 2));
        QString found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (!it->isVisible())
                return;
            if (it->objectName() == QStringLiteral("taskRow") && onScreen(it).contains(at))
                found = it->property("taskID").toString();
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(list);
        return found;
    };
    const QString thirtieth = idText(ids.at(29));
    for (int tries = 0; tries < 200 && topRow() != thirtieth; ++tries) {
        list->setProperty("contentY", list->property("contentY").toDouble() + 10);
        settle();
    }
    ASSERT_EQ(topRow(), thirtieth);

    // The Inbox as a board and back: a task above completed meanwhile.
    model->page()->setPageLayout(ProjectLayout::board, Destination::fixed(Destination::Kind::inbox));
    ASSERT_NE(waitFor(QStringLiteral("pageBoardWorkspace")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isVisible(); }, 5000));
    store->complete(ids.at(2));
    settle();
    model->page()->setPageLayout(ProjectLayout::list, Destination::fixed(Destination::Kind::inbox));
    ASSERT_EQ(waitFor(QStringLiteral("listPage")), page);
    EXPECT_EVENTUALLY_TRUE(topRow() == thirtieth);
    settle();
    EXPECT_EQ(topRow(), thirtieth) << "the list did not come back where it was left";

    // Shown for somewhere else, it starts at its top.
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    model->page()->setPageLayout(ProjectLayout::board, Destination::project(alder));
    go(QStringLiteral("projectRow_Alder"));
    ASSERT_NE(waitFor(QStringLiteral("pageBoardWorkspace")), nullptr);
    // However long it stays away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("holdsHeader").toBool(); }, 5000));
    go(QStringLiteral("sidebarInbox"));
    ASSERT_EQ(waitFor(QStringLiteral("listPage")), page);
    const auto atTop = [&] {
        return list->property("contentY").toDouble() <=
               list->property("originY").toDouble() - list->property("topMargin").toDouble() + 1;
    };
    EXPECT_EVENTUALLY_TRUE(atTop() && row(ids.at(0)) != nullptr);
    settle();
    EXPECT_TRUE(atTop()) << "the list kept the place it had on another page";
}

TEST_F(KeptPagesTest, AListShownAgainDrawsNoFrameWithoutItsRowsOrWithItsHeaderElsewhere) {
    keepHiddenPagesFor(kAnHour);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    const QList<QUuid> inbox = addTasks(4, QStringLiteral("Inbox task"));
    const QList<QUuid> alders = addTasks(3, QStringLiteral("Alder task"), alder);
    // Upcoming's fortnight, and a task past it that a plain list of its
    // scope would show.
    const QUuid cedar = store->addProject(QStringLiteral("Cedar"), ProjectColor::rose).id;
    const CivilCalendar& calendar = store->calendar();
    const Instant today = calendar.startOfDay(store->now());
    const auto due = [&](const QString& title, int days) {
        return store->addTask(title, cedar, Due(calendar.addingDays(today, days), false, {}, false), Priority::p4, {})
            .id();
    };
    const QList<QUuid> soon = {due(QStringLiteral("Tomorrow's task"), 1), due(QStringLiteral("Later this week"), 3)};
    due(QStringLiteral("Next month"), 30);
    go(QStringLiteral("sidebarInbox"));
    const QPointer<QQuickItem> page = waitFor(QStringLiteral("listPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_TRUE(shownTasksUnder(page) == texts(inbox));

    // What each frame drawn while the list comes back shows of it. A frame
    // can be drawn between any two turns of the event loop: one is drawn at
    // every turn (besides those the window draws of itself).
    struct Frame {
        bool shown = false;
        QStringList rows;
        double headerY = 0;
    };
    QList<Frame> frames;
    const auto note = [&] {
        if (page.isNull())
            return;
        Frame frame;
        frame.shown = page->isVisible();
        if (frame.shown) {
            frame.rows = shownTasksUnder(page);
            if (QQuickItem* header = test::findVisibleItem(page, QStringLiteral("pageHeader")))
                frame.headerY = onScreen(header).top();
            else
                frame.headerY = -1;
        }
        frames << frame;
    };
    QTimer everyTurn;
    everyTurn.setInterval(0);
    QObject::connect(&everyTurn, &QTimer::timeout, window, [&] {
        window->grabWindow();
        note();
    });
    const QMetaObject::Connection drawn =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, note, Qt::DirectConnection);

    struct Case {
        const char* name;
        std::function<void()> away;  // shows another page, the list hidden
        std::function<void()> back;  // shows the list again
        QList<QUuid> tasks;
    };
    const Case cases[] = {
        {"the Inbox as a board and back",
         [&] { model->page()->setPageLayout(ProjectLayout::board, Destination::fixed(Destination::Kind::inbox)); },
         [&] { model->page()->setPageLayout(ProjectLayout::list, Destination::fixed(Destination::Kind::inbox)); },
         inbox},
        {"Labels, then a project's list", [&] { model->page()->showPage(QStringLiteral("labels")); },
         [&] { model->page()->setDestination(Destination::project(alder)); }, alders},
        {"Labels, then the Inbox", [&] { model->page()->showPage(QStringLiteral("labels")); },
         [&] { model->page()->setDestination(Destination::fixed(Destination::Kind::inbox)); }, inbox},
        // Shown again as a page of another kind than it showed last: never
        // with the rows that kind would list here.
        {"Today's day plan, then Upcoming",
         [&] {
             model->page()->setPageLayout(ProjectLayout::calendar, Destination::fixed(Destination::Kind::today));
             model->page()->setDestination(Destination::fixed(Destination::Kind::today));
         },
         [&] { model->page()->setDestination(Destination::fixed(Destination::Kind::upcoming)); }, soon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.away();
        ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return !page->isVisible(); }, 5000));
        settle();

        frames.clear();
        everyTurn.start();
        c.back();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->isVisible() && shownTasksUnder(page) == texts(c.tasks); }, 5000));
        // Until the header is no longer held at the top.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->property("holdsHeader").toBool(); }, 5000));
        everyTurn.stop();
        settle();
        note();
        ASSERT_TRUE(frames.last().shown);
        const double headerY = frames.last().headerY;
        ASSERT_GE(headerY, 0) << "no page header shown";
        int shownFrames = 0;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const Frame& f = frames.at(i);
            if (!f.shown)
                continue;
            ++shownFrames;
            EXPECT_EQ(f.rows, texts(c.tasks)) << "frame " << i << " drew the list without its rows";
            EXPECT_EQ(f.headerY, headerY) << "frame " << i << " drew the header elsewhere";
        }
        EXPECT_GT(shownFrames, 1);
    }
    QObject::disconnect(drawn);
}

TEST_F(KeptPagesTest, ATaskOpenedFromALinkIsBroughtIntoViewOnAListThatWasHidden) {
    keepHiddenPagesFor(kAnHour);
    const QUuid alder = store->addProject(QStringLiteral("Alder"), ProjectColor::sage).id;
    const QUuid birch = store->addProject(QStringLiteral("Birch"), ProjectColor::rose).id;
    addTasks(2, QStringLiteral("Alder task"), alder);
    const QList<QUuid> birches = addTasks(60, QStringLiteral("Birch task"), birch);
    model->page()->setPageLayout(ProjectLayout::board, Destination::project(alder));
    go(QStringLiteral("projectRow_Birch"));
    QQuickItem* page = waitFor(QStringLiteral("listPage"));
    ASSERT_NE(page, nullptr);
    QQuickItem* list = waitFor(QStringLiteral("pageList"));
    ASSERT_NE(list, nullptr);
    go(QStringLiteral("projectRow_Alder"));
    ASSERT_NE(waitFor(QStringLiteral("pageBoardWorkspace")), nullptr);
    ASSERT_FALSE(page->isVisible());

    // Far below the fold of Birch's list.
    const QUuid far = birches.at(54);
    ASSERT_TRUE(model->taskActions()->openTaskLink(taskLink(far)));
    ASSERT_EQ(waitFor(QStringLiteral("listPage")), page);
    const auto inView = [&] {
        QQuickItem* it = row(far);
        return it && onScreen(list).contains(onScreen(it).center());
    };
    EXPECT_EVENTUALLY_TRUE(inView());
    settle();
    EXPECT_TRUE(inView()) << "the task asked for is not in view";
}

}  // namespace
}  // namespace qiro
