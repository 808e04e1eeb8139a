// The side pane rule, the check, the sheet clearance, and what the pane
// reaches through the model: the page, the recent tasks and the connection's settings.

#include "app/support/ModelRig.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/RouterSettings/RouterSettings.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/Base/SidePanes.h"
#include "Qiro/WindowState/WindowState.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;

class PanesTest : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
    QUuid task = rig.addTask(QStringLiteral("task"));
    QUuid project = rig.addProject(QStringLiteral("Garden"));
    QList<bool> movable;  // what the shell was told, in order

    void SetUp() override { model.windowState()->setWindowMovability([this](bool m) { movable << m; }); }
};

TEST_F(PanesTest, OpeningATaskOverABriefSwapsThemWithoutHoldingTheWindow) {
    model.briefs()->setBriefOpen(project);
    model.briefs()->setBriefTemplate(QStringLiteral("template"));
    model.briefs()->setBriefReply(QStringLiteral("reply"));
    ASSERT_TRUE(model.sidePane()->paneShown());
    const qint64 stillness = model.windowState()->stillness();
    model.sidePane()->setCheckTask(task);
    model.sidePane()->setOpenTask(task);
    EXPECT_FALSE(model.briefs()->briefOpen());
    EXPECT_FALSE(model.briefs()->briefTemplate()) << "closing the brief clears its template";
    EXPECT_FALSE(model.briefs()->briefReply()) << "and the assistant's work on it";
    EXPECT_FALSE(model.sidePane()->checkTask());
    EXPECT_EQ(model.selection()->selectedTask(), task);
    EXPECT_TRUE(model.sidePane()->paneShown());
    EXPECT_EQ(model.windowState()->stillness(), stillness);

    model.briefs()->setBriefOpen(project);  // and back: the brief closes the task
    EXPECT_FALSE(model.sidePane()->openTask());
    EXPECT_TRUE(model.sidePane()->paneShown());
}

TEST_F(PanesTest, ClosingTheLastPaneHidesItHoldsTheWindowAndEndsAPeek) {
    model.sidePane()->setOpenTask(task);
    rig.advance(1);
    movable.clear();
    const qint64 rowFocus = model.requests()->rowFocusToken();
    model.sidePane()->setOpenTask(std::nullopt);
    EXPECT_FALSE(model.sidePane()->paneShown());
    EXPECT_EQ(model.requests()->rowFocusToken(), rowFocus + 1);
    EXPECT_TRUE(model.windowState()->windowHeldStill());
    rig.advance(0.29);
    EXPECT_TRUE(model.windowState()->windowHeldStill());
    rig.advance(0.01);
    EXPECT_FALSE(model.windowState()->windowHeldStill());
    EXPECT_EQ(movable, QList<bool>{false}) << "no main window: nothing to make movable";
}

TEST_F(PanesTest, ANewerHoldOutlastsAnOlderOne) {
    model.windowState()->holdWindowStill(0.3);
    rig.advance(0.2);
    model.windowState()->holdWindowStill(0.3);
    rig.advance(0.15);
    EXPECT_TRUE(model.windowState()->windowHeldStill()) << "the first hold's end does not release the second";
    rig.advance(0.15);
    EXPECT_FALSE(model.windowState()->windowHeldStill());
}

TEST_F(PanesTest, ASlashPaneCountsForThePane) {
    model.sidePane()->setSlashPane(SlashPane::commands);
    EXPECT_TRUE(model.sidePane()->paneShown());
    model.sidePane()->setSlashPane(std::nullopt);
    EXPECT_FALSE(model.sidePane()->paneShown());
}

TEST_F(PanesTest, OpeningAnUnreadTaskClearsTheFlagAndUpdatesThePageMark) {
    const QUuid unread = rig.addTask(QStringLiteral("unread"), [](TaskItem& t) { t.setUnread(true); });
    model.sidePane()->setOpenTask(unread);
    EXPECT_FALSE(rig.task(unread).unread());
    EXPECT_EQ(rig.page->marksUpdated, QList<QUuid>{unread});
    model.sidePane()->setOpenTask(task);
    EXPECT_EQ(rig.page->marksUpdated.size(), 1) << "a read task leaves the marks alone";
}

TEST_F(PanesTest, ATaskOpenedBesideTheAssistantsSheetIsShownOnItsPage) {
    const QUuid weed = rig.addTask(QStringLiteral("weed"), std::nullopt, project);
    model.page()->setDestination(Destination::fixed(Destination::Kind::today));
    model.talk()->setExpanded(true);
    model.sidePane()->openTaskInPane(weed);
    EXPECT_EQ(model.page()->destination(), Destination::fixed(Destination::Kind::today))
        << "the sheet is down while the bar is closed";

    model.sidePane()->closePane();
    model.capture()->openPalette();
    model.sidePane()->openTaskInPane(weed);
    EXPECT_EQ(model.page()->destination(), Destination::project(project));
    EXPECT_EQ(model.sidePane()->openTask(), weed);
    EXPECT_EQ(model.preferences()->recentTaskIDs().value(0), weed);
}

TEST_F(PanesTest, MovingThroughOrLeavingTheSettingsPaneEndsTheSignOutQuestion) {
    model.capture()->openPalette();
    model.sidePane()->showSettingsPane();
    model.routerSettings()->setRouterSignOutConfirmation(true);
    model.sidePane()->openSettingsPane(1);
    EXPECT_FALSE(model.routerSettings()->routerSignOutConfirmation()) << "the arrows";
    model.routerSettings()->setRouterSignOutConfirmation(true);
    model.sidePane()->leaveSettingsPane();
    EXPECT_FALSE(model.routerSettings()->routerSignOutConfirmation()) << "leaving";
}

TEST_F(PanesTest, ClearingTheCheckResetsItAndSettingItLeavesIt) {
    model.sidePane()->setCheckTask(task);
    model.sidePane()->setCheckReading(true);
    model.sidePane()->setCheckSaid(QStringLiteral("looking"));
    model.sidePane()->setCheckTask(project);  // another task: the check's state stays
    EXPECT_TRUE(model.sidePane()->checkReading());
    model.sidePane()->setCheckTask(std::nullopt);
    EXPECT_FALSE(model.sidePane()->checkReading());
    EXPECT_TRUE(model.sidePane()->checkSaid().isEmpty());
}

TEST_F(PanesTest, TheClearanceFollowsTheSheetOnceItHasBeenStill) {
    QSignalSpy spy(model.sidePane(), &SidePane::sheetClearanceChanged);
    model.sidePane()->setSheetHeight(300);
    rig.advance(0.1);
    model.sidePane()->setSheetHeight(300.8);  // within a point: ignored
    EXPECT_EQ(model.sidePane()->sheetHeight(), 300);
    rig.advance(0.1);
    model.sidePane()->setSheetHeight(301.5);
    rig.advance(0.27);
    EXPECT_EQ(spy.count(), 0) << "300 never shows: the sheet moved within 0.28 s";
    rig.advance(0.01);
    EXPECT_EQ(model.sidePane()->sheetClearance(), 301.5);
    EXPECT_EQ(spy.count(), 1);
    model.sidePane()->setSheetHeight(-40);
    rig.advance(0.28);
    EXPECT_EQ(model.sidePane()->sheetClearance(), 0) << "a negative height clears nothing";
}

}  // namespace
}  // namespace qiro
