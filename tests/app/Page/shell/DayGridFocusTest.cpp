// The day grid in the real window, reached by keyboard: Tab onto it rings
// it (the time cursor shows only after Up or Down); Tab on to the next stop,
// or a click in it (the new task's line it opens takes the keys), takes the
// ring away.

#include "app/Page/shell/PagesShell.h"

#include "Qiro/Page/Page.h"

namespace qiro {
namespace {

class DayGridFocusTest : public test::PagesShell {};

TEST_F(DayGridFocusTest, TabRingsTheGridAndAClickOrTheNextStopTakesTheRingAway) {
    model->page()->setPlanHidden(false);
    go(QStringLiteral("sidebarToday"));
    QQuickItem* grid = waitFor(QStringLiteral("dayGrid"));
    ASSERT_NE(grid, nullptr);
    QQuickItem* ring = nullptr;
    const auto ringShown = [&] {
        ring = test::findItem(window->contentItem(), QStringLiteral("dayGridFocusRing"));
        return ring && ring->isVisible();
    };
    EXPECT_FALSE(ringShown());

    const auto tabToGrid = [&] {
        for (int i = 0; i < 40 && window->activeFocusItem() != grid; ++i)
            key(Qt::Key_Tab);
        return window->activeFocusItem() == grid;
    };
    ASSERT_TRUE(tabToGrid());
    EXPECT_TRUE(QTest::qWaitFor(ringShown, 5000)) << "the grid holds the keys with nothing to show it";
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(onScreen(ring).contains(onScreen(grid))) << "the ring crosses the grid";
    shoot(*shell, QStringLiteral("day-grid-tab-focus"));

    key(Qt::Key_Tab);
    EXPECT_NE(window->activeFocusItem(), grid);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ringShown(); }, 5000)) << "the ring stayed after the keys moved on";

    ASSERT_TRUE(tabToGrid());
    ASSERT_TRUE(QTest::qWaitFor(ringShown, 5000));
    clickAt(onScreen(grid).center().toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ringShown(); }, 5000)) << "a click kept the ring";
}

}  // namespace
}  // namespace qiro
