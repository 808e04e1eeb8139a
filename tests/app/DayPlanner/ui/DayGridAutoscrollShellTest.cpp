// The day grid's autoscroll in the real shell: Today in its calendar layout
// (chosen in the filters panel) in a window too short for the whole day.
// Drawing a span, resizing a block, moving a placeholder or carrying a task
// block with the pointer held at the page's bottom or top edge scrolls the
// page, and the gesture follows the pointer over the moving grid, reaching
// time that was out of view when it started; the page itself never takes
// the gesture's drag.
// With QIRO_SHOTS_DIR set, a span drawn past the fold is saved light and dark.

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/DayPlanner/DayGridGeometry.h"
#include "Qiro/DayPlanner/DayGridView.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Instant.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

using namespace DayGridGeometry;

constexpr int kPatience = 5000;

class DayGridAutoscrollShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1200, 560), kPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
        today = store->calendar().startOfDay(store->now());
    }
    QQuickItem* shown(const QString& name) { return findVisibleItem(window->contentItem(), name); }
    static QPoint centre(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(const QString& name) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, kPatience)) << name.toStdString();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(item));
    }
    // Today from the sidebar, switched to its calendar layout in the filters panel.
    void openDayPlan() {
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("sidebarToday")));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("filtersButton")));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("layout_calendar")));
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            grid = qobject_cast<DayGridView*>(shown(QStringLiteral("dayGrid")));
            scroller = shown(QStringLiteral("dayPageScroll"));
            return grid && scroller && !model->page()->filtersPresented();
        }, kPatience));
        ASSERT_GT(scroller->property("contentHeight").toDouble(), scroller->height() + 200)
            << "the day does not fit: the page scrolls";
    }
    double contentY() const { return scroller->property("contentY").toDouble(); }
    void scrollTo(double y) {
        scroller->setProperty("contentY", y);
        QTest::qWait(20);
    }
    double maxContentY() const { return scroller->property("contentHeight").toDouble() - scroller->height(); }
    // The scene point of a minute of the grid at x 300.
    QPoint at(std::int64_t minute, double dy = 0) const {
        return grid->mapToScene(QPointF(300, y(minute) + dy)).toPoint();
    }
    // The minutes of the grid inside the page's view now.
    std::pair<double, double> visibleMinutes() const {
        const QPointF top = grid->mapFromItem(scroller, QPointF(0, 0));
        const QPointF bottom = grid->mapFromItem(scroller, QPointF(0, scroller->height()));
        return {minuteAt(top.y()), minuteAt(bottom.y())};
    }
    // The pointer's place in the page's edge zone: `fromEdge` points inside the bottom (or top) edge.
    QPoint nearEdge(bool bottom, double fromEdge = 6) const {
        const double y = bottom ? scroller->height() - fromEdge : fromEdge;
        return scroller->mapToScene(QPointF(300 + grid->mapToItem(scroller, QPointF(0, 0)).x(), y)).toPoint();
    }
    // Presses at `from`, moves to `to` and holds there until `until` holds; releases there.
    void holdGesture(QPoint from, QPoint to, const std::function<bool()>& until, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(window, Qt::LeftButton, mods, from);
        QTest::mouseMove(window, from + QPoint(0, to.y() > from.y() ? 6 : -6));
        QTest::mouseMove(window, (from + to) / 2);
        QTest::mouseMove(window, to);
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->autoscrolling(); }, 1000)) << "the edge starts the autoscroll";
        EXPECT_TRUE(QTest::qWaitFor(until, kPatience));
        QTest::mouseRelease(window, Qt::LeftButton, mods, to);
        EXPECT_FALSE(grid->autoscrolling()) << "the release ends it";
    }
    QList<DayBlock> blocks() const { return store->dayBlocks(today); }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
    Instant today;
    DayGridView* grid = nullptr;
    QQuickItem* scroller = nullptr;
};

TEST_F(DayGridAutoscrollShellTest, DrawingPastTheBottomEdgeScrollsAndTheSpanGrowsIntoHiddenTime) {
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    scrollTo(0);
    const auto [firstShown, lastShown] = visibleMinutes();
    ASSERT_LT(lastShown, 1000) << "the afternoon starts out of view";
    const std::int64_t start = 540;
    ASSERT_GT(start, firstShown);
    // Held at the bottom edge until the span reaches 16:00, hidden at the press.
    holdGesture(at(start, 2), nearEdge(true), [&] {
        return grid->preview() && grid->preview()->span.end >= 960;
    });
    EXPECT_GT(contentY(), 100) << "the page scrolled down";
    ASSERT_NE(grid->editor(), nullptr) << "the drawn span opens its name input";
    ASSERT_TRUE(grid->editingBlock());
    EXPECT_EQ(grid->editingBlock()->span.start, 540);
    EXPECT_GE(grid->editingBlock()->span.end, 960) << "the span reaches time hidden when the press began";
    shoot(*shell, QStringLiteral("day-grid-autoscroll-draw"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(blocks().isEmpty()) << "Escape drops the unnamed span";
}

TEST_F(DayGridAutoscrollShellTest, ResizingABlockPastTheBottomEdgeScrollsAndLengthensIt) {
    const DayBlock focus(QUuid::createUuid(), today, DaySpan{540, 600}, DayBlock::Kind::ghost(QStringLiteral("Focus")));
    ASSERT_TRUE(store->placeBlock(focus));
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    scrollTo(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->blockCount() == 1; }, kPatience));
    // The resize zone: the bottom few points of the block.
    holdGesture(at(600, -3), nearEdge(true), [&] { return grid->preview() && grid->preview()->span.end >= 900; });
    EXPECT_GT(contentY(), 100);
    ASSERT_EQ(blocks().size(), 1u);
    EXPECT_EQ(blocks().first().span.start, 540) << "a resize keeps the start";
    EXPECT_GE(blocks().first().span.end, 900);
}

TEST_F(DayGridAutoscrollShellTest, MovingAPlaceholderPastTheTopEdgeScrollsUpAndMovesItEarlier) {
    const DayBlock focus(QUuid::createUuid(), today, DaySpan{1020, 1050}, DayBlock::Kind::ghost(QStringLiteral("Focus")));
    ASSERT_TRUE(store->placeBlock(focus));
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    scrollTo(maxContentY());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->blockCount() == 1; }, kPatience));
    const double scrolledTo = contentY();
    const double firstShown = visibleMinutes().first;
    ASSERT_GT(firstShown, 600) << "the morning starts out of view";
    // Pressed inside the block, away from its × and its resize zone.
    holdGesture(at(1020, 10), nearEdge(false), [&] { return grid->preview() && grid->preview()->span.start <= 540; });
    EXPECT_LT(contentY(), scrolledTo - 100) << "the page scrolled up";
    ASSERT_EQ(blocks().size(), 1u);
    EXPECT_LE(blocks().first().span.start, 540) << "the placeholder moved into time hidden at the press";
    EXPECT_EQ(blocks().first().span.end - blocks().first().span.start, 30) << "a move keeps the length";
}

TEST_F(DayGridAutoscrollShellTest, CarryingATaskBlockPastTheBottomEdgeScrollsAndItLandsInHiddenTime) {
    const std::optional<TaskItem> task = store->quickAdd(QStringLiteral("Write report"));
    ASSERT_TRUE(task);
    const DayBlock report(QUuid::createUuid(), today, DaySpan{540, 600}, DayBlock::Kind::task(task->id()));
    ASSERT_TRUE(store->placeBlock(report));
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    scrollTo(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->blockCount() == 1; }, kPatience));
    // Held at the bottom edge until the landing reaches 16:00, hidden at the press.
    holdGesture(at(540, 30), nearEdge(true), [&] { return grid->landing() && grid->landing()->start >= 960; });
    EXPECT_GT(contentY(), 100) << "the page scrolled down";
    ASSERT_EQ(blocks().size(), 1u);
    EXPECT_GE(blocks().first().span.start, 960) << "the block landed in time hidden when the press began";
    EXPECT_EQ(blocks().first().span.end - blocks().first().span.start, 60) << "a move keeps the length";
}

TEST_F(DayGridAutoscrollShellTest, APointerInsideTheViewAwayFromTheEdgesNeverScrolls) {
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    scrollTo(0);
    const QPoint from = at(540, 2);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window, from + QPoint(0, 30));
    QTest::mouseMove(window, from + QPoint(0, 60));
    QTest::qWait(200);
    EXPECT_FALSE(grid->autoscrolling());
    EXPECT_EQ(contentY(), 0) << "neither the autoscroll nor the page's own drag moved it";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 60));
    ASSERT_NE(grid->editor(), nullptr) << "the drag drew a span";
    QTest::keyClick(window, Qt::Key_Escape);
}

}  // namespace
}  // namespace qiro::test
