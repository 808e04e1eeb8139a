// The day page in a real window on a pinned clock: drawing and naming a
// task, a placeholder with Shift, the context menu, the keys, the plan
// toggle, the navigation row, the calendar line and group, Ctrl+Z routing,
// and screenshots (QIRO_SHOTS_DIR) light and dark, empty and crowded.

#include "app/support/ModelRig.h"
#include "app/support/PageWindow.h"

#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/DayPlanner/DayPageModel.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToast.h"
#include "Qiro/Shell/UndoKeyRouter.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

using namespace DayGridGeometry;

class DayPageWindow : public ::testing::Test {
protected:
    DayPageWindow() {
        rig.store->setTimeZone(QStringLiteral("UTC"));
        today = rig.store->calendar().startOfDay(rig.store->now());
        rig.clock = today.adding(10.5 * 3600);  // 10:30
    }
    void show(const Destination& destination = Destination::fixed(Destination::Kind::today), int width = 1200) {
        rig.model->page()->setDestination(destination);
        rig.model->page()->setPageLayout(ProjectLayout::calendar);
        CalendarIntegration& calendar = *rig.model->dayPlanner()->calendar();
        calendar.setSourceFactory([day = today] {
            return std::unique_ptr<CalendarEventSource>(std::make_unique<FixedCalendarSource>(QList<CalendarEntry>{
                {QStringLiteral("s"), QStringLiteral("Standup"), day.adding(14 * 3600.0), day.adding(14.5 * 3600),
                 false},
                {QStringLiteral("h"), QStringLiteral("Company holiday"), day, day.adding(86400), true}}));
        });
        calendar.setEnabled(true, today);
        page.open(*rig.model, width, 1000);
        router = std::make_unique<UndoKeyRouter>(*page.window, *rig.model->undoToasts()->undoManager());
        settle();
        ASSERT_NE(grid(), nullptr);
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            page.settle();
    }
    DayGridView* grid() const { return qobject_cast<DayGridView*>(page.find(QStringLiteral("dayGrid"))); }
    QPoint at(double x, int minute) const { return grid()->mapToScene(QPointF(x, y(minute) + 2)).toPoint(); }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mousePress(page.window.get(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(page.window.get(), (from + to) / 2);
        QTest::mouseMove(page.window.get(), to);
        QTest::mouseRelease(page.window.get(), Qt::LeftButton, modifiers, to);
        settle();
    }
    QList<DayBlock> blocks() const { return rig.store->dayBlocks(today); }

    ModelRig rig{listPageOptions()};
    Instant today;
    PageWindow page;
    std::unique_ptr<UndoKeyRouter> router;
};

TEST_F(DayPageWindow, DrawNameAndReturnMakesATaskOnTheDay) {
    show();
    page.shootBoth(QStringLiteral("day-empty"));
    drag(at(200, 540), at(200, 600));
    ASSERT_TRUE(grid()->editor());
    page.type(QStringLiteral("Write report"));
    page.key(Qt::Key_Return);
    ASSERT_EQ(blocks().size(), 1);
    EXPECT_EQ(blocks().first().span, (DaySpan{540, 600}));
    ASSERT_TRUE(blocks().first().taskID());
    EXPECT_EQ(rig.task(*blocks().first().taskID()).content(), QStringLiteral("Write report"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add task"));
    ASSERT_TRUE(rig.model->undoToasts()->undoToast());
    EXPECT_EQ(rig.model->undoToasts()->undoToast()->text, QStringLiteral("Task added to your day"));
    ASSERT_EVENTUALLY_EQ(grid()->checkboxes().size(), 1);

    // Ctrl+Z with the grid focused: the grid has nothing of its own, the application undoes.
    grid()->forceActiveFocus();
    page.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(blocks().isEmpty());
    page.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(blocks().size(), 1) << "Ctrl+Shift+Z is Redo";
}

TEST_F(DayPageWindow, ShiftDrawsAPlaceholderAndTheMenuConvertsIt) {
    show();
    drag(at(200, 660), at(200, 690), Qt::ShiftModifier);
    ASSERT_TRUE(grid()->editor());
    EXPECT_FALSE(grid()->editingTask());
    page.type(QStringLiteral("Focus"));
    page.key(Qt::Key_Return);
    ASSERT_EQ(blocks().size(), 1);
    EXPECT_EQ(blocks().first().ghostText(), QStringLiteral("Focus"));

    QTest::mouseClick(page.window.get(), Qt::RightButton, Qt::NoModifier, at(200, 665));
    settle();
    QQuickItem* item = page.find(QStringLiteral("dayGridMenu_0"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("text").toString(), QStringLiteral("Make it a task"));
    EXPECT_EQ(page.find(QStringLiteral("dayGridMenuHint"))->property("text").toString(),
              QStringLiteral("Shift-drag to draw a placeholder"));
    page.click(item);
    ASSERT_TRUE(grid()->editor());
    EXPECT_TRUE(grid()->editingTask());
    page.key(Qt::Key_Return);
    EXPECT_TRUE(blocks().first().kind.isTask());
}

TEST_F(DayPageWindow, DownFourTimesThenReturnOpensATaskInput) {
    show();
    grid()->forceActiveFocus();
    for (int i = 0; i < 4; ++i)
        page.key(Qt::Key_Down);
    EXPECT_EQ(grid()->keyboardMinute(), 540);
    page.shootBoth(QStringLiteral("day-cursor"));
    page.key(Qt::Key_Return);
    ASSERT_TRUE(grid()->editingBlock());
    EXPECT_EQ(grid()->editingBlock()->span, (DaySpan{540, 570}));
    page.key(Qt::Key_Escape);
    EXPECT_FALSE(grid()->editor());
}

TEST_F(DayPageWindow, CalendarLineAndGroupOnTheTodayPage) {
    show();
    QQuickItem* line = page.find(QStringLiteral("dayCalendarLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->property("text").toString(), QStringLiteral("Calendar files · Read only"));
    ASSERT_EQ(grid()->events().size(), 1);
    EXPECT_EQ(grid()->events().first().span, (DaySpan{840, 870}));
    auto* dayPage = page.find(QStringLiteral("dayPage"));
    auto* model = dayPage->property("dayModel").value<DayPageModel*>();
    ASSERT_NE(model, nullptr);
    QStringList rows;
    for (const auto& row : model->toPlace()->rows())
        rows << row.text + u'|' + row.detail;
    EXPECT_TRUE(rows.contains(QStringLiteral("Company holiday|All day")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Calendar|")));
    QQuickItem* navigation = page.find(QStringLiteral("dayNavigation"));
    EXPECT_TRUE(!navigation || !navigation->isVisible()) << "Today has no navigation row";
}

TEST_F(DayPageWindow, NavigationOnOtherPagesAndThePlanToggle) {
    show(Destination::fixed(Destination::Kind::inbox));
    auto* model = page.find(QStringLiteral("dayPage"))->property("dayModel").value<DayPageModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->day(), today);
    page.click(page.find(QStringLiteral("nextDay")));
    EXPECT_EQ(model->day(), rig.store->calendar().addingDays(today, 1));
    page.click(page.find(QStringLiteral("goToToday")));
    EXPECT_EQ(model->day(), today);
    EXPECT_TRUE(grid()->events().isEmpty()) << "only Today shows events";

    QQuickItem* list = page.find(QStringLiteral("toPlaceList"));
    ASSERT_NE(list, nullptr);
    // The header's toggle shows only while the list is hidden; the list has its own.
    QQuickItem* toggle = nullptr;
    for (QQuickItem* each : page.findAll(QStringLiteral("planToggle")))
        if (each->isVisible() && each->width() > 0)
            toggle = each;
    ASSERT_NE(toggle, nullptr);
    page.click(toggle);
    EXPECT_TRUE(rig.model->page()->planHidden());
    ASSERT_EVENTUALLY_EQ(page.find(QStringLiteral("toPlaceLoader"))->x(), page.window->width());
    EXPECT_FALSE(page.find(QStringLiteral("toPlaceLoader"))->isEnabled());
    page.shootBoth(QStringLiteral("day-plan-hidden"));
    QList<QQuickItem*> toggles = page.findAll(QStringLiteral("planToggle"));
    ASSERT_FALSE(toggles.isEmpty());
    page.click(toggles.first());
    EXPECT_FALSE(rig.model->page()->planHidden());
}

// A project shown as its day plan follows a rename in its header at once.
TEST_F(DayPageWindow, TheHeaderFollowsARenameOfItsProject) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    show(Destination::project(home));
    QQuickItem* title = page.find(QStringLiteral("pageHeaderTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Home"));
    rig.model->sidebar()->renameProject(home, QStringLiteral("House"));
    page.settle();
    EXPECT_EQ(page.find(QStringLiteral("pageHeaderTitle"))->property("text").toString(), QStringLiteral("House"));
}

TEST_F(DayPageWindow, CrowdedDayAndNarrowList) {
    // 10,000 tasks, a full day of blocks, overdue and due work to place.
    const QUuid project = rig.addProject(QStringLiteral("Launch"));
    for (int i = 0; i < 10000; ++i) {
        rig.store->addTask(QStringLiteral("Task %1").arg(i), i % 3 ? project : rig.store->snapshot().projects.first().id,
                           i % 7 == 0 ? std::optional<Due>(Due(rig.store->calendar().addingDays(today, -(i % 5)), false, {}, false))
                                      : std::nullopt,
                           Priority(1 + i % 4), {});
    }
    int minute = 480;
    for (const TaskItem& task : rig.store->snapshot().tasks) {
        if (minute >= 1080)
            break;
        if (task.due())
            continue;
        rig.store->placeBlock(DayBlock(QUuid::createUuid(), today, {minute, minute + 45}, DayBlock::Kind::task(task.id())));
        minute += 60;
    }
    rig.store->placeBlock(DayBlock(QUuid::createUuid(), today, {525, 540}, DayBlock::Kind::ghost(QStringLiteral("Breather"))));
    show(Destination::fixed(Destination::Kind::today), 1200);
    EXPECT_GE(blocks().size(), 10);
    page.shootBoth(QStringLiteral("day-crowded"));
    page.window->resize(700, 1000);
    settle();
    auto* model = page.find(QStringLiteral("dayPage"))->property("dayModel").value<DayPageModel*>();
    EXPECT_EQ(model->planWidth(), 281);
    page.shootBoth(QStringLiteral("day-crowded-narrow"));
}

// A still image of the page: the column from its top without scrolling, a
// fresh grid that takes no input in place of the live one, and a list that
// neither scrolls nor takes drops. Back to live, the live grid returns.
TEST_F(DayPageWindow, SnapshotShowsAStillGridWithoutScrollingOrDrops) {
    const QUuid task = rig.addTask(QStringLiteral("Write report"));
    rig.store->placeBlock(DayBlock(QUuid::createUuid(), today, {540, 600}, DayBlock::Kind::task(task)));
    rig.store->placeBlock(DayBlock(QUuid::createUuid(), today, {660, 690}, DayBlock::Kind::ghost(QStringLiteral("Focus"))));
    show(Destination::fixed(Destination::Kind::today), 1200);
    QQuickItem* dayPage = page.find(QStringLiteral("dayPage"));
    QQuickItem* scroll = page.find(QStringLiteral("dayPageScroll"));
    ASSERT_NE(dayPage, nullptr);
    ASSERT_NE(scroll, nullptr);
    page.window->resize(1200, 600);
    settle();
    scroll->setProperty("contentY", 120.0);
    settle();

    dayPage->setProperty("isSnapshot", true);
    settle();
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0) << "the column shows from its top";
    EXPECT_FALSE(scroll->property("interactive").toBool());
    EXPECT_FALSE(grid()->isVisible()) << "the live grid steps aside";
    auto* still = qobject_cast<DayGridView*>(page.find(QStringLiteral("dayGridStill")));
    ASSERT_NE(still, nullptr);
    EXPECT_NE(still, grid());
    EXPECT_TRUE(still->isVisible());
    EXPECT_FALSE(still->isEnabled());
    EXPECT_EQ(still->blockCount(), 2);
    EXPECT_EQ(still->size(), grid()->size());
    QQuickItem* drop = page.find(QStringLiteral("toPlaceDrop"));
    ASSERT_NE(drop, nullptr);
    EXPECT_FALSE(drop->isEnabled()) << "no drop target in a still";
    EXPECT_FALSE(page.find(QStringLiteral("toPlaceRows"))->property("interactive").toBool());
    // A drag over the still changes nothing.
    const QPoint from = still->mapToScene(QPointF(200, y(780) + 2)).toPoint();
    const QPoint to = still->mapToScene(QPointF(200, y(840) + 2)).toPoint();
    drag(from, to);
    EXPECT_EQ(blocks().size(), 2);
    page.shootBoth(QStringLiteral("day-snapshot"));

    dayPage->setProperty("isSnapshot", false);
    settle();
    EXPECT_EQ(page.find(QStringLiteral("dayGridStill")), nullptr);
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_TRUE(drop->isEnabled());
    EXPECT_TRUE(scroll->property("interactive").toBool());
}

}  // namespace
}  // namespace qiro::test
