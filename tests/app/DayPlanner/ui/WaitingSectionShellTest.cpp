// The day plan's "Waiting on you" section in the real shell, with more tasks
// waiting on the owner than the window shows: the section stands at its full
// height in the page (the hour grid right below its last row), yet only the
// rows in sight are made; scrolling the page shows the rest, Tab and
// Shift+Tab walk every row in order, each brought whole into view clear of
// the floating Talk bar, and a click on a row cut by the page's edge leaves
// the page where it is.
// With QIRO_SHOTS_DIR set, the section is saved light and dark, at the top
// of the page and scrolled into the middle of the rows.

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Base/Destination.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Store/Store.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace qiro::test {
namespace {

constexpr int kWaitingPatience = 5000;
constexpr int kWaitingTasks = 40;
// A screenful of rows and the ones cut by the page's edges, with room to
// spare; far fewer than the tasks waiting.
constexpr int kWaitingRowsAtMost = 30;

class WaitingSectionShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1200, 800), kWaitingPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
    }
    QQuickItem* shown(const QString& name) const { return findVisibleItem(window->contentItem(), name); }
    static QRectF onScreen(const QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

    // Tasks in the Inbox with a question for the owner, "Waiting 1" upwards.
    QList<QUuid> addWaiting(int count) {
        QList<QUuid> ids;
        for (int i = 1; i <= count; ++i) {
            const QUuid id =
                store->addTask(QStringLiteral("Waiting %1").arg(i), store->inbox().id, std::nullopt, Priority::p4, {}).id();
            store->update(id, [](TaskItem& t) {
                t.setQuestion(AgentQuestion(QStringLiteral("Which one?"), {QStringLiteral("Hall"), QStringLiteral("Park")},
                                            true, std::nullopt));
            });
            ids << id;
        }
        return ids;
    }
    // The task rows made under `root`, shown or not.
    static QList<QQuickItem*> rowsUnder(QQuickItem* root) {
        QList<QQuickItem*> rows;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (it->objectName() == QStringLiteral("taskRow"))
                rows << it;
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(root);
        return rows;
    }
    // The task of the row holding the keyboard, empty when no row does.
    QString focusedTask() const {
        for (QQuickItem* it = window->activeFocusItem(); it; it = it->parentItem()) {
            if (it->objectName() == QStringLiteral("taskRow"))
                return it->property("taskID").toString();
        }
        return {};
    }
    QQuickItem* rowOf(const QString& taskID) const {
        for (QQuickItem* row : rowsUnder(section)) {
            if (row->isVisible() && row->property("taskID").toString() == taskID)
                return row;
        }
        return nullptr;
    }
    // Runs a few frames so the page's layout holds still.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            window->grabWindow();
        }
    }
    void openTodaysPlan() {
        model->page()->setPageLayout(ProjectLayout::calendar, Destination::fixed(Destination::Kind::today));
        QQuickItem* today = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (today = shown(QStringLiteral("sidebarToday"))) != nullptr; }, kWaitingPatience));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onScreen(today).center().toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            section = shown(QStringLiteral("waitingSection"));
            scroller = shown(QStringLiteral("dayPageScroll"));
            grid = shown(QStringLiteral("dayGrid"));
            return section && scroller && grid && rowOf(idText(waiting.first()));
        }, kWaitingPatience));
        settle();
    }
    // The rows are in sight: made, and inside the page's view.
    bool wholeInView(const QQuickItem* row) const {
        return row && onScreen(scroller).contains(onScreen(row));
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
    QList<QUuid> waiting;
    QQuickItem* section = nullptr;
    QQuickItem* scroller = nullptr;
    QQuickItem* grid = nullptr;
};

TEST_F(WaitingSectionShellTest, OnlyRowsInSightAreMadeAndScrollingShowsTheRest) {
    waiting = addWaiting(kWaitingTasks);
    ASSERT_NO_FATAL_FAILURE(openTodaysPlan());
    shoot(*shell, QStringLiteral("day-waiting-top"));

    QQuickItem* first = rowOf(idText(waiting.first()));
    ASSERT_NE(first, nullptr);
    const qreal rowHeight = first->height();
    ASSERT_GT(rowHeight, 0);
    // The page is laid out for every row: the grid starts below the last.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        settle();
        return qAbs(onScreen(grid).top() - (onScreen(first).top() + kWaitingTasks * rowHeight)) < 1;
    }, kWaitingPatience)) << "the grid starts at " << onScreen(grid).top() << ", the rows end at "
                   << onScreen(first).top() + kWaitingTasks * rowHeight;
    EXPECT_LE(rowsUnder(section).size(), kWaitingRowsAtMost) << "rows made out of sight";

    // Scrolled down the page a screenful at a time: the rows come in order
    // and in their places, and the rows made stay few.
    const auto scrollTo = [&](qreal y) {
        scroller->setProperty("contentY", y);
        settle();
    };
    const qreal rowsTop = first->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF()).y();
    for (int i = 0; i < kWaitingTasks; i += 7) {
        SCOPED_TRACE(i);
        scrollTo(rowsTop + i * rowHeight);
        QQuickItem* row = rowOf(idText(waiting.at(i)));
        ASSERT_TRUE(wholeInView(row)) << "the row scrolled to does not show";
        EXPECT_NEAR(onScreen(row).top(), onScreen(scroller).top(), 1);
        if (i + 1 < kWaitingTasks && rowOf(idText(waiting.at(i + 1)))) {
            EXPECT_NEAR(onScreen(rowOf(idText(waiting.at(i + 1)))).top(), onScreen(row).bottom(), 1);
        }
        EXPECT_LE(rowsUnder(section).size(), kWaitingRowsAtMost) << "rows made out of sight";
        if (i == 14)
            shoot(*shell, QStringLiteral("day-waiting-scrolled"));
    }
    scrollTo(rowsTop + (kWaitingTasks - 1) * rowHeight);
    EXPECT_TRUE(wholeInView(rowOf(idText(waiting.last())))) << "the last row does not show";
    EXPECT_LE(rowsUnder(section).size(), kWaitingRowsAtMost);
    const QList<QQuickItem*> made = rowsUnder(section);
    EXPECT_FALSE(std::any_of(made.cbegin(), made.cend(), [&](const QQuickItem* row) {
        return row->property("taskID").toString() == idText(waiting.first());
    })) << "the first row, far out of sight, is still made";
    scrollTo(0);
    EXPECT_TRUE(wholeInView(rowOf(idText(waiting.first())))) << "the first row does not show again";
}

TEST_F(WaitingSectionShellTest, TabAndShiftTabWalkEveryRowInOrderIntoView) {
    waiting = addWaiting(kWaitingTasks);
    ASSERT_NO_FATAL_FAILURE(openTodaysPlan());
    QStringList order;
    for (const QUuid& id : waiting)
        order << idText(id);

    // Tab from the page's header reaches the first row.
    for (int presses = 0; presses < 40 && focusedTask() != order.first(); ++presses) {
        QTest::keyClick(window, Qt::Key_Tab);
        settle();
    }
    ASSERT_EQ(focusedTask(), order.first());

    // Each row visited once, in order (a row may hold two stops: itself and its box).
    const auto walk = [&](Qt::Key key, const QString& from) {
        QStringList visited{from};
        for (int presses = 0; presses < 4 * kWaitingTasks; ++presses) {
            QTest::keyClick(window, key);
            settle();
            const QString now = focusedTask();
            if (!order.contains(now))
                break;
            if (now != visited.last()) {
                visited << now;
                EXPECT_TRUE(wholeInView(rowOf(now))) << "row " << order.indexOf(now) + 1 << " took the keys out of view";
                if (QQuickItem* bar = shown(QStringLiteral("floatingCommandBar")); bar && rowOf(now))
                    EXPECT_LE(onScreen(rowOf(now)).bottom(), onScreen(bar).top())
                        << "row " << order.indexOf(now) + 1 << " took the keys under the Talk bar";
                EXPECT_LE(rowsUnder(section).size(), kWaitingRowsAtMost) << "rows made out of sight";
            }
        }
        return visited;
    };
    ASSERT_EQ(focusedTask(), order.first());
    EXPECT_EQ(walk(Qt::Key_Tab, order.first()), order) << "Tab passed rows by";

    // Past the last row; Shift+Tab comes back to it and on to the first.
    ASSERT_NE(focusedTask(), order.last());
    QTest::keyClick(window, Qt::Key_Backtab);
    settle();
    ASSERT_EQ(focusedTask(), order.last()) << "Shift+Tab from past the section missed its last row";
    QStringList backwards = order;
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(walk(Qt::Key_Backtab, order.last()), backwards) << "Shift+Tab passed rows by";
}

TEST_F(WaitingSectionShellTest, AClickOnARowCutByTheEdgeLeavesThePageWhereItIs) {
    waiting = addWaiting(kWaitingTasks);
    ASSERT_NO_FATAL_FAILURE(openTodaysPlan());
    QQuickItem* first = rowOf(idText(waiting.first()));
    ASSERT_NE(first, nullptr);
    const qreal rowHeight = first->height();
    const qreal rowsTop = first->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF()).y();
    // Row 6 half above the page's top edge.
    const qreal place = rowsTop + 5.5 * rowHeight;
    scroller->setProperty("contentY", place);
    settle();
    QQuickItem* cut = rowOf(idText(waiting.at(5)));
    ASSERT_NE(cut, nullptr);
    ASSERT_LT(onScreen(cut).top(), onScreen(scroller).top());
    ASSERT_GT(onScreen(cut).bottom(), onScreen(scroller).top() + 10);

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      QPoint(int(onScreen(cut).center().x()), int(onScreen(scroller).top() + 6)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedTask() == idText(waiting.at(5)); }, kWaitingPatience))
        << "the keys went to row " << waiting.indexOf(QUuid(focusedTask())) + 1;
    settle();
    EXPECT_NEAR(scroller->property("contentY").toDouble(), place, 1) << "the click scrolled the page";
}

}  // namespace
}  // namespace qiro::test
