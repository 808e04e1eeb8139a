// The wake clip on a manual scheduler: what each mode draws, how long drains,
// wakes and sleeps last, and that the pose never jumps where one mode hands
// over to the next.

#include "app/support/doubles/ManualScheduler.h"
#include "Qiro/Handoffs/HoldWakeClip.h"
#include "Qiro/Platform/DelayScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qiro {
namespace {

using Mode = HoldWakeClip::Mode;

double distance(const RobotWakePose& a, const RobotWakePose& b) {
    return std::max({std::abs(a.sweep - b.sweep), std::abs(a.dip - b.dip), std::abs(a.blue - b.blue),
                     std::abs(a.antenna - b.antenna), std::abs(a.antennaOpacity - b.antennaOpacity),
                     std::abs(a.lid - b.lid), std::abs(a.eyeOpacity - b.eyeOpacity)});
}

class WakeClipTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    HoldWakeClip clip{scheduler};

    double now() const { return scheduler->now(); }
    void advance(double seconds) { scheduler->advance(seconds); }
    // The pose just before and just after `change` runs at the same moment.
    template <typename Change>
    double jumpAcross(Change&& change) {
        const std::optional<RobotWakePose> before = clip.pose(now());
        change();
        const std::optional<RobotWakePose> after = clip.pose(now());
        EXPECT_TRUE(before && after);
        return before && after ? distance(*before, *after) : 1e9;
    }
};

TEST_F(WakeClipTest, ANewClipDrawsNothingAndIgnoresReleaseAndDrain) {
    EXPECT_FALSE(clip.pose(0));
    EXPECT_FALSE(clip.isAnimating());
    clip.release(true, 0);
    clip.drain(0);
    EXPECT_EQ(clip.mode(), Mode::idle);
    EXPECT_FALSE(clip.hasEnding());
}

TEST_F(WakeClipTest, APressStartsAtRestAndACommittedReleaseStaysRaised) {
    advance(5);
    clip.press(false, now());
    EXPECT_EQ(*clip.pose(now()), RobotWakePose::at(0, false, false));
    advance(0.3);
    EXPECT_LT(distance(*clip.pose(now()), RobotWakePose::at(0.3, false, false)), 1e-9);
    advance(0.4);
    clip.release(true, now());
    EXPECT_EQ(clip.mode(), Mode::held);
    EXPECT_EQ(*clip.pose(now() + 10), RobotWakePose::at(0.6, false, false));
    EXPECT_FALSE(clip.isAnimating());
    EXPECT_FALSE(clip.hasEnding());
}

TEST_F(WakeClipTest, AnEarlyReleaseDrainsForItsShareOfTheRaiseThenTurnsIdle) {
    struct Case {
        double heldFor;
        bool reduced;
        bool takingBack;
    };
    for (const Case c : {Case{0.3, false, false}, Case{0.05, false, false}, Case{0.55, false, false},
                         Case{0.3, true, false}, Case{0.3, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.heldFor << " reduced " << c.reduced << " back " << c.takingBack);
        auto scheduler = std::make_shared<ManualScheduler>();
        HoldWakeClip clip(scheduler);
        clip.setReduced(c.reduced);
        clip.press(c.takingBack, 0);
        scheduler->advance(c.heldFor);
        const RobotWakePose released = *clip.pose(scheduler->now());
        clip.release(false, scheduler->now());
        ASSERT_EQ(clip.mode(), Mode::drain);
        const double share = c.takingBack ? 1 - released.sweep / 1.12 : released.sweep / 1.12;
        const double expected = c.reduced ? 0.14 : std::max(0.3 * share, 0.14);
        EXPECT_DOUBLE_EQ(clip.duration(), expected);
        EXPECT_EQ(*clip.pose(scheduler->now()), released);
        EXPECT_EQ(*clip.pose(scheduler->now() + expected), RobotWakePose::at(0, c.takingBack, c.reduced));
        scheduler->advance(expected - 0.001);
        EXPECT_EQ(clip.mode(), Mode::drain);
        scheduler->advance(0.002);
        EXPECT_EQ(clip.mode(), Mode::idle);
        EXPECT_FALSE(clip.pose(scheduler->now()));
    }
}

TEST_F(WakeClipTest, WakeAndSleepLastTheirLengthsAndRunFromAnyMode) {
    for (const bool reduced : {false, true}) {
        auto scheduler = std::make_shared<ManualScheduler>();
        HoldWakeClip clip(scheduler);
        clip.setReduced(reduced);
        clip.wake(0);
        EXPECT_TRUE(clip.isAnimating());
        EXPECT_EQ(*clip.pose(0.1), RobotWakePose::at(0.7, false, reduced));
        scheduler->advance(reduced ? 0.19 : 0.89);
        EXPECT_EQ(clip.mode(), Mode::wake);
        scheduler->advance(0.02);
        EXPECT_EQ(clip.mode(), Mode::idle);

        clip.press(true, scheduler->now());
        clip.sleep(scheduler->now());
        EXPECT_TRUE(clip.takingBack()) << "sleep keeps the direction";
        EXPECT_EQ(*clip.pose(scheduler->now() + 0.1), RobotWakePose::at(0.7, true, reduced));
        scheduler->advance(reduced ? 0.19 : 0.29);
        EXPECT_EQ(clip.mode(), Mode::sleep);
        scheduler->advance(0.02);
        EXPECT_EQ(clip.mode(), Mode::idle);
    }
}

TEST_F(WakeClipTest, PressAndReleaseAreIgnoredWhileWakingOrSleeping) {
    clip.wake(0);
    const double started = clip.started();
    clip.press(true, 0.1);
    clip.release(false, 0.1);
    EXPECT_EQ(clip.mode(), Mode::wake);
    EXPECT_EQ(clip.started(), started);
    EXPECT_FALSE(clip.takingBack());
    clip.sleep(0.2);
    clip.press(false, 0.3);
    EXPECT_EQ(clip.mode(), Mode::sleep);
}

TEST_F(WakeClipTest, ThePoseNeverJumpsWhereModesHandOver) {
    // Held into the wake (the wake curve begins at the raised pose).
    clip.press(false, now());
    advance(0.7);
    clip.release(true, now());
    EXPECT_LT(jumpAcross([&] { clip.wake(now()); }), 1e-9);

    // A press during a drain carries on from the draining pose, and the
    // drain's end no longer turns the clip idle under the finger.
    advance(2);
    clip.press(false, now());
    advance(0.4);
    clip.release(false, now());
    advance(0.05);
    EXPECT_LT(jumpAcross([&] { clip.press(false, now()); }), 1e-9);
    EXPECT_TRUE(clip.resumingDrain());
    EXPECT_FALSE(clip.hasEnding());
    advance(1);
    EXPECT_EQ(clip.mode(), Mode::press);
    EXPECT_LT(distance(*clip.pose(now()), RobotWakePose::at(0.6, false, false)), 1e-9) << "the resumed press ends raised";

    // Frame by frame the resumed press and a drain move in small steps.
    clip.release(false, now());
    double largest = 0;
    std::optional<RobotWakePose> last = clip.pose(now());
    for (int i = 0; i < 40 && clip.mode() == Mode::drain; ++i) {
        advance(1.0 / 120);
        if (const std::optional<RobotWakePose> p = clip.pose(now())) {
            largest = std::max(largest, distance(*last, *p));
            last = p;
        }
    }
    EXPECT_LT(largest, 0.2);
}

TEST_F(WakeClipTest, ModeSettersNotifyOnlyOnChange) {
    int modes = 0;
    QObject::connect(&clip, &HoldWakeClip::modeChanged, [&] { ++modes; });
    clip.press(false, 0);
    clip.press(false, 0.1);
    EXPECT_EQ(modes, 1);
    clip.setReduced(false);
    int reduced = 0;
    QObject::connect(&clip, &HoldWakeClip::reducedChanged, [&] { ++reduced; });
    clip.setReduced(false);
    clip.setReduced(true);
    EXPECT_EQ(reduced, 1);
}

}  // namespace
}  // namespace qiro
