// A page by keyboard in the real window: the first arrow on a page enters its
// list (Down the first task, Up the last); Tab and Shift+Tab walk the window
// in reading order (sidebar, page header, the list as one stop, the pane,
// the command bar) and back, never through the list's rows one by one.

#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "app/Page/shell/PagesShell.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QStringList>

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>

namespace qiro {
namespace {

class PageKeysTest : public test::PagesShell {
protected:
    // Where the keyboard is, as a part of the window a person names.
    QString region() const {
        QQuickItem* focused = window->activeFocusItem();
        for (QQuickItem* it = focused; it; it = it->parentItem()) {
            const QString name = it->objectName();
            if (name == QStringLiteral("pageHeader"))
                return QStringLiteral("header");
            if (name == QStringLiteral("pageList") || name == QStringLiteral("toPlaceRows"))
                return QStringLiteral("list");
            if (name == QStringLiteral("sidebarColumn"))
                return QStringLiteral("sidebar");
            if (name == QStringLiteral("paneSlot"))
                return QStringLiteral("pane");
            if (name == QStringLiteral("commandBarOverlaySlot"))
                return QStringLiteral("command bar");
        }
        return focused ? QStringLiteral("elsewhere: ") + focused->metaObject()->className() : QStringLiteral("none");
    }

    // The parts the keyboard passes through in `presses` presses of `key`,
    // each part once per visit, and the most presses spent in the list in a row.
    std::pair<QStringList, int> walk(int key, int presses) {
        QStringList parts;
        int inList = 0;
        int longest = 0;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(window, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            settle();
            const QString now = region();
            inList = now == QStringLiteral("list") ? inList + 1 : 0;
            longest = std::max(longest, inList);
            if (parts.isEmpty() || parts.last() != now)
                parts << now;
        }
        return {parts, longest};
    }
    // The cycle of parts from the first time `start` is reached.
    static QStringList cycleFrom(const QStringList& parts, const QString& start, int length) {
        const qsizetype at = parts.indexOf(start);
        return at < 0 ? QStringList() : parts.mid(at, length);
    }
};

TEST_F(PageKeysTest, TheFirstArrowOnAPageEntersItsList) {
    const QList<QUuid> inbox = addTasks(4);
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    const QList<QUuid> chores = addTasks(3, QStringLiteral("Chore"), home);

    // Down on a page just opened from the sidebar: the first task, its row focused.
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(row(inbox.first()), nullptr);
    key(Qt::Key_Down);
    EXPECT_EQ(model->selection()->selectedTask(), inbox.first());
    EXPECT_TRUE(row(inbox.first()) && row(inbox.first())->isAncestorOf(window->activeFocusItem()))
        << region().toStdString();
    key(Qt::Key_Down);
    EXPECT_EQ(model->selection()->selectedTask(), inbox.at(1)) << "and on from there";

    // Up on the next page: its last task.
    go(QStringLiteral("projectRow_Home"));
    ASSERT_NE(row(chores.last()), nullptr);
    key(Qt::Key_Up);
    EXPECT_EQ(model->selection()->selectedTask(), chores.last())
        << (model->selection()->selectedTask() ? store->task(*model->selection()->selectedTask())->content().toStdString() : "none") << " "
        << region().toStdString();
}

// On the day plan the arrows walk the To place list in the order it shows,
// whatever order the tasks have elsewhere.
TEST_F(PageKeysTest, OnTheDayPlanTheFirstArrowTakesTheTopmostRow) {
    const CivilCalendar& calendar = store->calendar();
    const Instant today = calendar.startOfDay(store->now());
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    const auto due = [&](const QString& title, int days, const QUuid& project) {
        return store->addTask(title, project, Due(calendar.addingDays(today, days), false, {}, false), Priority::p4, {})
            .id();
    };
    due(QStringLiteral("Call the bank"), -1, store->inbox().id);
    due(QStringLiteral("Fix the gate"), -3, home);
    due(QStringLiteral("Water the plants"), 0, store->inbox().id);
    go(QStringLiteral("sidebarToday"));
    QQuickItem* list = waitFor(QStringLiteral("toPlaceList"));
    ASSERT_NE(list, nullptr);
    waitStill(list);
    // The rows of the list, top to bottom, as a person reads them.
    QList<std::pair<double, QString>> shown;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* it) {
        if (!it->isVisible())
            return;
        if (it->objectName() == QStringLiteral("taskRow"))
            shown.append({onScreen(it).top(), it->property("taskID").toString()});
        for (QQuickItem* child : it->childItems())
            collect(child);
    };
    collect(list);
    ASSERT_EQ(shown.size(), 3);
    std::sort(shown.begin(), shown.end());
    key(Qt::Key_Down);
    EXPECT_EQ(idText(model->selection()->selectedTask()), shown.first().second);
    key(Qt::Key_Down);
    EXPECT_EQ(idText(model->selection()->selectedTask()), shown.at(1).second);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(idText(model->selection()->selectedTask()), shown.last().second) << "stops at the last row";

    // The list beside the plan is one Tab stop too.
    const auto [parts, inListInARow] = walk(Qt::Key_Tab, 60);
    EXPECT_TRUE(parts.contains(QStringLiteral("list"))) << parts.join(QStringLiteral(" > ")).toStdString();
    EXPECT_EQ(inListInARow, 1) << parts.join(QStringLiteral(" > ")).toStdString();
}

// The arrows still enter the list after a pop-over of the page closes: the
// filters panel, the Filters button's, or a task's menu.
TEST_F(PageKeysTest, TheArrowsEnterTheListAfterAPanelCloses) {
    const QList<QUuid> inbox = addTasks(4);
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(row(inbox.first()), nullptr);
    QQuickItem* filters = waitFor(QStringLiteral("filtersButton"));
    click(filters);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->page()->filtersPresented(); }, 3000));
    click(filters);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->page()->filtersPresented(); }, 3000));
    key(Qt::Key_Down);
    EXPECT_EQ(model->selection()->selectedTask(), inbox.first()) << "after the Filters button: " << region().toStdString();
    key(Qt::Key_Down);
    EXPECT_EQ(model->selection()->selectedTask(), inbox.at(1));

    // The panel closed with Escape, then a task's menu closed with Escape.
    click(filters);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->page()->filtersPresented(); }, 3000));
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->page()->filtersPresented(); }, 3000));
    key(Qt::Key_Down);
    EXPECT_EQ(model->selection()->selectedTask(), inbox.at(2)) << "after Escape in the panel: " << region().toStdString();
    clickAt(onScreen(row(inbox.at(3))).center().toPoint(), Qt::RightButton);
    key(Qt::Key_Escape);
    key(Qt::Key_Up);
    EXPECT_EQ(model->selection()->selectedTask(), inbox.at(1)) << "after a row's menu: " << region().toStdString();
}

TEST_F(PageKeysTest, TabAndShiftTabWalkTheWindowInReadingOrder) {
    const QList<QUuid> inbox = addTasks(12);
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(row(inbox.first()), nullptr);

    // The sidebar's stops, then the header's Filters button, the list (once),
    // the command bar, and round again.
    auto [parts, inListInARow] = walk(Qt::Key_Tab, 80);
    EXPECT_THAT(cycleFrom(parts, QStringLiteral("header"), 4),
                ::testing::ElementsAre("header", "list", "command bar", "sidebar"))
        << parts.join(QStringLiteral(" > ")).toStdString();
    EXPECT_EQ(inListInARow, 1) << "the list is one stop";

    // Back the other way.
    std::tie(parts, inListInARow) = walk(Qt::Key_Backtab, 80);
    EXPECT_THAT(cycleFrom(parts, QStringLiteral("command bar"), 4),
                ::testing::ElementsAre("command bar", "list", "header", "sidebar"))
        << parts.join(QStringLiteral(" > ")).toStdString();
    EXPECT_EQ(inListInARow, 1);

    // Tab enters the list on its first row, so the keyboard shows where it
    // is; the arrows move on from there; Tab then leaves the list whole.
    for (int i = 0; i < 40 && region() != QStringLiteral("list"); ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(region(), QStringLiteral("list"));
    EXPECT_EQ(model->selection()->selectedTask(), inbox.first());
    EXPECT_TRUE(row(inbox.first())->isAncestorOf(window->activeFocusItem()));
    key(Qt::Key_Down);
    EXPECT_EQ(model->selection()->selectedTask(), inbox.at(1));
    key(Qt::Key_Tab);
    EXPECT_EQ(region(), QStringLiteral("command bar"));
    EXPECT_TRUE(item(QStringLiteral("commandBarClosed"))->property("visualFocus").toBool())
        << window->activeFocusItem()->metaObject()->className() << " "
        << window->activeFocusItem()->objectName().toStdString();
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(row(inbox.at(1))->isAncestorOf(window->activeFocusItem())) << "back on the row it left";
    key(Qt::Key_Tab);
    EXPECT_EQ(region(), QStringLiteral("command bar"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(region(), QStringLiteral("list"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(region(), QStringLiteral("header"));
}

TEST_F(PageKeysTest, WithThePaneOpenTabGoesFromTheListToThePane) {
    const QList<QUuid> inbox = addTasks(5);
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(row(inbox.first()), nullptr);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sidePane()->paneShown(); }, 5000));
    settle();

    auto [parts, inListInARow] = walk(Qt::Key_Tab, 120);
    EXPECT_THAT(cycleFrom(parts, QStringLiteral("header"), 5),
                ::testing::ElementsAre("header", "list", "pane", "command bar", "sidebar"))
        << parts.join(QStringLiteral(" > ")).toStdString();
    EXPECT_EQ(inListInARow, 1);

    std::tie(parts, inListInARow) = walk(Qt::Key_Backtab, 120);
    EXPECT_THAT(cycleFrom(parts, QStringLiteral("pane"), 3), ::testing::ElementsAre("pane", "list", "header"))
        << parts.join(QStringLiteral(" > ")).toStdString();
    EXPECT_EQ(inListInARow, 1);
}

}  // namespace
}  // namespace qiro
