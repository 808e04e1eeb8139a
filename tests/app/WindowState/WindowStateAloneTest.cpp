// The window's own state, built alone on a manual clock: holding the window
// still (a newer hold wins), the first frame and becoming interactive in
// order, and reduced motion.

#include "app/support/doubles/ManualScheduler.h"

#include "Qiro/WindowState/WindowState.h"

#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

namespace qiro {
namespace {

class WindowStateAlone : public ::testing::Test {
protected:
    WindowStateAlone() {
        state.setWindowMovability([this](bool movable) { movability << movable; });
        QObject::connect(&state, &WindowState::becomingInteractive, [this] { steps << QStringLiteral("restore"); });
    }

    ManualScheduler scheduler;
    QStringList steps;
    QList<bool> movability;
    WindowState state{scheduler, nullptr};
};

TEST_F(WindowStateAlone, ANewerHoldKeepsTheWindowStillUntilItEnds) {
    QWindow window;
    state.setMainWindow(&window);
    state.holdWindowStill(0.3);
    scheduler.advance(0.2);
    state.holdWindowStill(0.3);
    scheduler.advance(0.2);
    EXPECT_TRUE(state.windowHeldStill()) << "the first hold's end does not free a window held again";
    EXPECT_EQ(movability, (QList<bool>{false, false}));
    scheduler.advance(0.1);
    EXPECT_FALSE(state.windowHeldStill());
    EXPECT_EQ(movability, (QList<bool>{false, false, true}));
    EXPECT_EQ(state.stillness(), 2);
}

TEST_F(WindowStateAlone, WithoutAWindowAHoldEndsWithoutMakingAnythingMovable) {
    state.holdWindowStill(0.3);
    scheduler.advance(0.3);
    EXPECT_FALSE(state.windowHeldStill());
    EXPECT_EQ(movability, QList<bool>{false});
}

TEST_F(WindowStateAlone, TheProgramBecomesInteractiveATenthOfASecondAfterTheFirstFrame) {
    state.setAfterFirstFrame([this] { steps << QStringLiteral("start-up work"); });
    QSignalSpy shown(&state, &WindowState::firstFrameShownChanged);
    QSignalSpy interactive(&state, &WindowState::isInteractiveChanged);
    state.noteFirstFrame();
    state.noteFirstFrame();
    EXPECT_EQ(shown.count(), 1) << "only the first frame counts";
    scheduler.advance(0.05);
    EXPECT_FALSE(state.isInteractive());
    EXPECT_TRUE(steps.isEmpty());
    scheduler.advance(0.05);
    EXPECT_TRUE(state.isInteractive());
    EXPECT_EQ(interactive.count(), 1);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("restore"), QStringLiteral("start-up work")}));
}

TEST_F(WindowStateAlone, ReducedMotionAndSettingsFollowTheirSetters) {
    QSignalSpy changed(&state, &WindowState::reduceMotionChanged);
    state.setReduceMotion(true);
    state.setReduceMotion(true);
    state.setReduceMotion(false);
    EXPECT_EQ(changed.count(), 2);

    state.showSettings();  // nothing set: nothing happens
    int shown = 0;
    state.setShowSettings([&] { ++shown; });
    state.showSettings();
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace qiro
