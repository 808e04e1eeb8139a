// The day plan in the real shell, as a person uses it: Today (or a project)
// in its calendar layout, chosen in the filters panel, driven with the
// mouse on the window. A task block dragged to another time shows where it
// will land while it moves and is stored there on release, as one Undo
// step; its bottom edge resizes it; an event that shares a block's time is
// drawn beside the block; the floating Talk bar keeps off the To place list.
// With QIRO_SHOTS_DIR set, the screens are saved light and dark.

#include "app/support/AppTestSupport.h"
#include "app/support/Settled.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/DayPlanner/DayGridGeometry.h"
#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"

#include <QTest>

#include <gtest/gtest.h>
#include <QRectF>

namespace qiro::test {
namespace {

using namespace DayGridGeometry;

constexpr int kDayPlanPatience = 5000;

class DayPlanShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1300, 1000), kDayPlanPatience);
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, kDayPlanPatience))
            << name.toStdString();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(item));
    }
    // The page shown (Today unless a sidebar row is named), switched to its
    // calendar layout in the filters panel.
    void openDayPlan(const QString& sidebarRow = QStringLiteral("sidebarToday")) {
        ASSERT_NO_FATAL_FAILURE(click(sidebarRow));
        // The chosen page's header, once it holds still (a list settles its
        // top on the turn after it shows).
        ASSERT_TRUE(waitUntilSettled([&] {
            QQuickItem* button = shown(QStringLiteral("filtersButton"));
            return button ? button->mapRectToScene(QRectF(0, 0, button->width(), button->height())) : QRectF();
        }, kDayPlanPatience));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("filtersButton")));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("layout_calendar")));
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            grid = qobject_cast<DayGridView*>(shown(QStringLiteral("dayGrid")));
            return grid && !model->page()->filtersPresented();
        }, kDayPlanPatience));
        QTest::qWait(50);
    }
    // The scene point of a minute of the grid, `dy` points lower, at grid x 300.
    QPoint at(std::int64_t minute, double dy = 0) const {
        return grid->mapToScene(QPointF(300, y(minute) + dy)).toPoint();
    }
    // Presses at `from` and moves to `to` in small steps, as a hand does.
    void pressAndMove(QPoint from, QPoint to) {
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window, from + (to - from) * i / steps);
        QTest::qWait(20);
    }
    DayBlock taskBlock(const QString& title, DaySpan span) {
        const std::optional<TaskItem> task = store->quickAdd(title);
        EXPECT_TRUE(task);
        const DayBlock block(QUuid::createUuid(), today, span, DayBlock::Kind::task(task->id()));
        EXPECT_TRUE(store->placeBlock(block));
        return block;
    }
    std::optional<DaySpan> storedSpan(const QUuid& blockID) const {
        for (const DayBlock& block : store->dayBlocks(today))
            if (block.id == blockID)
                return block.span;
        return std::nullopt;
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
    Instant today;
    DayGridView* grid = nullptr;
};

// Pressed in the block's body, dragged, released: the landing the drag
// shows is where the block is stored, with its length kept; taken time is
// jumped over and the day's edges hold it; Ctrl+Z puts it back.
TEST_F(DayPlanShellTest, ADraggedBlockLandsWhereItsLandingShowedWithUndo) {
    struct Case {
        const char* name;
        double minutes;                   // how far the pointer travels
        std::optional<DaySpan> taken;     // a placeholder in the way
        DaySpan landing;
    };
    const Case cases[] = {
        {"two hours later", 120, std::nullopt, {660, 720}},
        {"onto a taken half hour: the nearest free hour", 120, DaySpan{660, 690}, {690, 750}},
        {"above the morning's start: held at 08:00", -75, std::nullopt, {480, 540}},
        {"a quarter hour snaps", 16, std::nullopt, {555, 615}},
    };
    const DayBlock report = taskBlock(QStringLiteral("Write report"), {540, 600});
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->blockCount() == 1; }, kDayPlanPatience));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<DayBlock> obstacle;
        if (c.taken) {
            obstacle = DayBlock(QUuid::createUuid(), today, *c.taken, DayBlock::Kind::ghost(QStringLiteral("Call")));
            ASSERT_TRUE(store->placeBlock(*obstacle));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->blockCount() == (c.taken ? 2 : 1); }, kDayPlanPatience));
        const QPoint from = at(540, 30);
        const QPoint to = from + QPoint(0, int(std::lround(c.minutes * pointsPerMinute)));
        pressAndMove(from, to);
        ASSERT_TRUE(grid->dragging()) << "the block left its place";
        ASSERT_TRUE(grid->landing()) << "the landing shows while the block moves";
        EXPECT_EQ(*grid->landing(), c.landing);
        EXPECT_EQ(grid->picture().landingText, grid->spanText(c.landing.start, c.landing.end));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_EVENTUALLY_TRUE(storedSpan(report.id) == c.landing);
        EXPECT_FALSE(grid->dragging());
        EXPECT_FALSE(grid->landing());
        EXPECT_EQ(store->dayBlocks(today).size(), c.taken ? 2 : 1) << "moved, not copied";
        ASSERT_TRUE(model->undoToasts()->undoToast());
        EXPECT_EQ(model->undoToasts()->undoToast()->text, QStringLiteral("Block moved to ") + grid->timeText(c.landing.start));
        if (!c.taken)
            shoot(*shell, QStringLiteral("day-plan-block-moved"));

        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EVENTUALLY_TRUE(storedSpan(report.id) == report.span);
        if (obstacle) {
            store->removeBlock(obstacle->id);
            QCoreApplication::processEvents();
        }
    }
}

// The landing as the drag passes over the grid, and a drop where it shows.
TEST_F(DayPlanShellTest, TheLandingFollowsThePointerAndIsShownWhileMoving) {
    const DayBlock report = taskBlock(QStringLiteral("Write report"), {540, 600});
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->blockCount() == 1; }, kDayPlanPatience));
    const QPoint from = at(540, 30);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QList<DaySpan> landings;
    for (int minutes : {15, 30, 45, 60, 75}) {
        QTest::mouseMove(window, from + QPoint(0, int(minutes * pointsPerMinute)));
        ASSERT_TRUE(grid->landing());
        landings << *grid->landing();
    }
    EXPECT_EQ(landings, (QList<DaySpan>{{555, 615}, {570, 630}, {585, 645}, {600, 660}, {615, 675}}));
    shoot(*shell, QStringLiteral("day-plan-block-landing"));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, int(75 * pointsPerMinute)));
    EXPECT_EVENTUALLY_TRUE(storedSpan(report.id) == (DaySpan{615, 675}));
}

// The bottom edge of a task block stretches it; the start stays, the next
// block stops it, and the grid's Undo takes the stretch back.
TEST_F(DayPlanShellTest, ATaskBlocksBottomEdgeResizesIt) {
    const DayBlock report = taskBlock(QStringLiteral("Write report"), {540, 600});
    const DayBlock call(QUuid::createUuid(), today, {690, 720}, DayBlock::Kind::ghost(QStringLiteral("Call")));
    ASSERT_TRUE(store->placeBlock(call));
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->blockCount() == 2; }, kDayPlanPatience));
    pressAndMove(at(600, -3), at(630, -3));
    ASSERT_TRUE(grid->preview());
    EXPECT_EQ(grid->preview()->span, (DaySpan{540, 630}));
    QTest::mouseMove(window, at(780));
    EXPECT_EQ(grid->preview()->span, (DaySpan{540, 690})) << "held at the next block";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(780));
    EXPECT_EVENTUALLY_TRUE(storedSpan(report.id) == (DaySpan{540, 690}));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EVENTUALLY_TRUE(storedSpan(report.id) == report.span);
}

// A resize held back by what lies below says what stopped it once let go;
// one that stops where the pointer does says nothing.
TEST_F(DayPlanShellTest, AResizeHeldBackSaysWhatStoppedIt) {
    struct Case {
        const char* name;
        DaySpan block;
        std::int64_t pointer;  // where the edge is let go
        DaySpan stored;
        QString said;          // "" for no notice
    };
    const DayBlock report = taskBlock(QStringLiteral("Write report"), {540, 600});
    const DayBlock notes = taskBlock(QStringLiteral("Notes"), {660, 690});
    const DayBlock call(QUuid::createUuid(), today, {720, 750}, DayBlock::Kind::ghost(QStringLiteral("Call")));
    ASSERT_TRUE(store->placeBlock(call));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->afterFirstFrameDone(); }, kDayPlanPatience));
    shell->steps().attachCalendar();
    CalendarIntegration& calendar = *model->dayPlanner()->calendar();
    calendar.setSourceFactory([day = today] {
        return std::unique_ptr<CalendarEventSource>(std::make_unique<FixedCalendarSource>(QList<CalendarEntry>{
            {QStringLiteral("s"), QStringLiteral("Standup"), day.adding(10.5 * 3600), day.adding(11 * 3600.0), false}}));
    });
    calendar.setEnabled(true, today);
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->events().size() == 1 && grid->blockCount() == 3; },
                                kDayPlanPatience));
    const Case cases[] = {
        {"into an event", report.span, 720, {540, 630},
         QStringLiteral("The block stops at ") + grid->timeText(630) + QStringLiteral(", where \u201CStandup\u201D begins.")},
        {"into the next block", notes.span, 780, {660, 720},
         QStringLiteral("The block stops at ") + grid->timeText(720) + QStringLiteral(", where the next block begins.")},
        {"short of anything", report.span, 615, {540, 615}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->undoToasts()->dismissUndoToast();
        const QUuid id = c.block == report.span ? report.id : notes.id;
        pressAndMove(at(c.block.end, -3), at(c.pointer, -3));
        ASSERT_TRUE(grid->preview());
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(c.pointer, -3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedSpan(id) == c.stored; }, kDayPlanPatience));
        const auto toast = [&] {
            const std::optional<UndoToast> shown = model->undoToasts()->undoToast();
            return shown ? shown->text : QString();
        };
        if (c.said.isEmpty()) {
            EXPECT_FALSE(toast().contains(QStringLiteral("stops"))) << toast().toStdString();
        } else {
            EXPECT_EQ(toast(), c.said);
            QQuickItem* shownText = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                shownText = shown(QStringLiteral("undoToastText"));
                return shownText && shownText->property("text").toString() == c.said;
            }, kDayPlanPatience)) << "the notice is on screen";
            shoot(*shell, QStringLiteral("day-plan-resize-stopped"));
        }
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedSpan(id) == c.block; }, kDayPlanPatience));
    }
}

// A calendar event at the time of a block: both show, side by side, and the
// block's box sits in the block's own lane.
TEST_F(DayPlanShellTest, AnEventSharingABlocksTimeShowsBesideIt) {
    const DayBlock report = taskBlock(QStringLiteral("Write report"), {600, 660});
    // Calendar events as a launch on the owner's own store has them (with
    // QIRO_STORE the shell leaves them off).
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->afterFirstFrameDone(); }, kDayPlanPatience));
    shell->steps().attachCalendar();
    CalendarIntegration& calendar = *model->dayPlanner()->calendar();
    calendar.setSourceFactory([day = today] {
        return std::unique_ptr<CalendarEventSource>(std::make_unique<FixedCalendarSource>(QList<CalendarEntry>{
            {QStringLiteral("s"), QStringLiteral("Standup"), day.adding(10 * 3600.0), day.adding(10.5 * 3600), false},
            {QStringLiteral("r"), QStringLiteral("Review"), day.adding(13 * 3600.0), day.adding(14 * 3600), false}}));
    });
    calendar.setEnabled(true, today);
    ASSERT_NO_FATAL_FAILURE(openDayPlan());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->events().size() == 2 && grid->blockCount() == 1; },
                                kDayPlanPatience));
    // A wide window, and one narrow enough for the event's title to take
    // its lane's width with its time beneath.
    for (const int windowWidth : {1300, 860}) {
        SCOPED_TRACE(windowWidth);
        window->resize(windowWidth, 1000);
        // The list's slide to its new width, and the grid's lanes after it.
        ASSERT_TRUE(waitUntilSettled([&] { return grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height())); },
                                     kDayPlanPatience));
        const DayGridView::Lanes lanes = grid->lanes();
        const QRectF event = blockRect({600, 630}, grid->width(), lanes.events.at(0));
        const QRectF block = grid->frame(report);
        EXPECT_FALSE(event.intersects(block));
        EXPECT_EQ(lanes.events.at(1), (DayGridLane{0, 1})) << "an event alone keeps the whole column";
        QQuickItem* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (box = grid->checkboxes().value(report.id)) != nullptr; },
                                    kDayPlanPatience));
        EXPECT_GE(box->x(), block.left()) << "the block's box lies in the block's lane";
        EXPECT_LE(box->x() + box->width(), block.right());

        // The event's lane is the event's colour, not the block's tint.
        const QImage picture = window->grabWindow();
        const QPointF inEvent = grid->mapToScene(QPointF(event.right() - 10, event.bottom() - 6));
        const QPointF inBlock = grid->mapToScene(QPointF(block.right() - 10, block.bottom() - 6));
        const qreal dpr = picture.devicePixelRatio();
        EXPECT_NE(picture.pixelColor((inEvent * dpr).toPoint()), picture.pixelColor((inBlock * dpr).toPoint()));

        // A press on the event's lane does not pick the block.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, grid->mapToScene(event.center()).toPoint());
        EXPECT_NE(grid->selected(), std::optional<QUuid>(report.id));
        EXPECT_FALSE(model->sidePane()->openTask()) << "no task opened";
        shoot(*shell, QStringLiteral("day-plan-event-beside-block-%1").arg(windowWidth));
    }
}

// In a project's calendar layout the Talk bar and its fade stay over the
// page column; the To place list beside it is left free.
TEST_F(DayPlanShellTest, TheTalkBarKeepsOffTheToPlaceList) {
    const Project garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage);
    ASSERT_NO_FATAL_FAILURE(openDayPlan(QStringLiteral("projectRow_Garden")));
    ASSERT_EQ(model->page()->destination(), Destination::project(garden.id));
    QQuickItem* bar = nullptr;
    QQuickItem* plan = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        bar = shown(QStringLiteral("floatingCommandBar"));
        plan = shown(QStringLiteral("toPlaceList"));
        return bar && plan && bar->width() > 0;
    }, kDayPlanPatience));
    const auto placed = [&] {
        return std::pair{bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())),
                         plan->mapRectToScene(QRectF(0, 0, plan->width(), plan->height()))};
    };
    ASSERT_TRUE(waitUntilSettled(placed, kDayPlanPatience)) << "the plan's slide-in";
    // Wide (the list 381 wide) and narrow (281).
    QRectF planRect;
    for (const int windowWidth : {1300, 860}) {
        SCOPED_TRACE(windowWidth);
        window->resize(windowWidth, 1000);
        ASSERT_TRUE(waitUntilSettled(placed, kDayPlanPatience)) << "the list's slide to its new width";
        const QRectF barRect = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        planRect = plan->mapRectToScene(QRectF(0, 0, plan->width(), plan->height()));
        EXPECT_LE(barRect.right(), planRect.left()) << "the bar ends before the To place list";
        QQuickItem* fade = shown(QStringLiteral("commandBarFade"));
        ASSERT_NE(fade, nullptr);
        EXPECT_LE(fade->mapRectToScene(QRectF(0, 0, fade->width(), fade->height())).right(), planRect.left() + 0.5)
            << "the fade ends where the list begins";
        const QRectF column = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
        EXPECT_NEAR(barRect.center().x(), (column.left() + planRect.left()) / 2, 40) << "centred over the page column";
        shoot(*shell, QStringLiteral("day-plan-project-talk-bar-%1").arg(windowWidth));
    }

    // With the list hidden the bar has the whole width again.
    model->page()->togglePlanHidden();
    EXPECT_EVENTUALLY_TRUE(bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).right() > planRect.left());
}

}  // namespace
}  // namespace qiro::test
