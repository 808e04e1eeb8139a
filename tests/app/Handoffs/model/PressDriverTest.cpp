// The press driver on a manual scheduler: the effect of a press by its age and
// by how it ends, at most one effect per press, and a driver or press that is
// gone while its timing job sleeps.

#include "app/support/doubles/ManualScheduler.h"
#include "Qiro/Handoffs/HoldPressDriver.h"
#include "Qiro/Platform/DelayScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qiro {
namespace {

using Effect = HoldHandoff::Effect;
using Phase = HoldHandoff::Phase;

class PressDriverTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    HoldPressDriver driver{scheduler};
    QList<Effect> effects;

    void SetUp() override { scheduler->advance(100); }
    void begin(bool robot = false) {
        driver.begin(robot, [this](Effect e) { effects << e; });
    }
};

TEST_F(PressDriverTest, AReleaseDeliversByTheAgeOfThePress) {
    struct Case {
        double age;
        std::optional<Effect> effect;
        HoldWakeClip::Mode clip;
    };
    // Both thresholds count on their upper side: exactly 0.2 is no click and
    // exactly 0.6 hands off.
    const Case cases[] = {
        {0.1, Effect::complete, HoldWakeClip::Mode::drain},
        {0.2, std::nullopt, HoldWakeClip::Mode::drain},
        {0.4, std::nullopt, HoldWakeClip::Mode::drain},
        {0.6, Effect::handOff, HoldWakeClip::Mode::held},
        {1.0, Effect::handOff, HoldWakeClip::Mode::held},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        auto scheduler = std::make_shared<ManualScheduler>();
        HoldPressDriver driver(scheduler);
        QList<Effect> got;
        bool releasedYet = false;
        QList<bool> deliveredBeforeRelease;
        driver.begin(false, [&](Effect e) {
            got << e;
            deliveredBeforeRelease << !releasedYet;
        });
        scheduler->advance(c.age);
        releasedYet = true;
        driver.release();
        EXPECT_EQ(got.size(), c.effect ? 1 : 0);
        if (c.effect && !got.isEmpty()) {
            EXPECT_EQ(got.first(), *c.effect);
        }
        EXPECT_EQ(driver.clip()->mode(), c.clip);
        EXPECT_EQ(driver.machine().phase, Phase::rest);
        EXPECT_FALSE(driver.machine().startedAt);
        EXPECT_FALSE(driver.hasJob());
        if (c.age >= 0.6) {
            EXPECT_EQ(deliveredBeforeRelease, QList<bool>{true}) << "a hold delivers while still held";
        }
    }
}

TEST_F(PressDriverTest, AHoldOnTheRobotTakesBackOnceAtTheCommit) {
    begin(true);
    scheduler->advance(0.2);
    EXPECT_EQ(driver.machine().phase, Phase::rising);
    EXPECT_TRUE(effects.isEmpty());
    scheduler->advance(0.4);
    EXPECT_EQ(effects, QList<Effect>{Effect::takeBack});
    EXPECT_EQ(driver.machine().phase, Phase::committed);
    scheduler->advance(0.4);
    driver.release();
    EXPECT_EQ(effects, QList<Effect>{Effect::takeBack});
    EXPECT_EQ(driver.clip()->mode(), HoldWakeClip::Mode::held);
}

TEST_F(PressDriverTest, ASecondBeginLeavesTheRunningPressAlone) {
    begin();
    const HoldHandoff first = driver.machine();
    scheduler->advance(0.1);
    QList<Effect> second;
    driver.begin(true, [&](Effect e) { second << e; });
    EXPECT_EQ(driver.machine(), first);
    scheduler->advance(0.51);
    EXPECT_EQ(effects, QList<Effect>{Effect::handOff}) << "the first callback and job still rule";
    EXPECT_TRUE(second.isEmpty());
}

TEST_F(PressDriverTest, CancelNeverDelivers) {
    begin();
    scheduler->advance(0.3);
    driver.cancel();
    EXPECT_EQ(driver.clip()->mode(), HoldWakeClip::Mode::drain);
    scheduler->advance(1);
    EXPECT_TRUE(effects.isEmpty());
    driver.release();  // no press: nothing
    EXPECT_TRUE(effects.isEmpty());

    // After the commit the robot stays raised and nothing more arrives.
    begin();
    scheduler->advance(0.7);
    driver.cancel();
    EXPECT_EQ(effects, QList<Effect>{Effect::handOff});
    EXPECT_EQ(driver.clip()->mode(), HoldWakeClip::Mode::held);
    EXPECT_EQ(driver.machine().phase, Phase::rest);
}

TEST_F(PressDriverTest, ACallbackThatStartsAnotherPressGetsNoSecondEffect) {
    int calls = 0;
    driver.begin(false, [&](Effect) {
        ++calls;
        driver.release();  // re-entering: the slot is already empty
    });
    scheduler->advance(0.6);
    EXPECT_EQ(calls, 1);
}

TEST_F(PressDriverTest, ADriverDiscardedWhileItsJobSleepsDeliversNothing) {
    auto doomed = std::make_unique<HoldPressDriver>(scheduler);
    int calls = 0;
    doomed->begin(false, [&](Effect) { ++calls; });
    scheduler->advance(0.1);
    doomed.reset();
    scheduler->advance(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(PressDriverTest, TheQmlSignalFollowsTheCallback) {
    QStringList names;
    QObject::connect(&driver, &HoldPressDriver::effect, [&](const QString& name) { names << name; });
    driver.begin(false);
    driver.release();
    EXPECT_EQ(names, QStringList{QStringLiteral("complete")});
}

}  // namespace
}  // namespace qiro
