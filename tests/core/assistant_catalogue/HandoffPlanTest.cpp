// Reading a request's kind, the plan steps, and the click-or-hold machine.

#include "QiroCore/Assistant/HandoffPlan.h"
#include "QiroCore/Assistant/HoldHandoff.h"
#include "QiroCore/Assistant/OrloPlan.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using OrloPlan::Intent;

TEST(OrloPlan, RequestKinds) {
    struct Row {
        const char* text;
        Intent intent;
    };
    const Row rows[] = {
        {"hey kiv could you find a dentist", Intent::research},  // four address words go, each phrase once
        {"please please book a table", Intent::booking},
        {"move", Intent::task},
        {"book movers to move my piano", Intent::moving},
        {"Find a moving company", Intent::moving},
        {"buy moving boxes", Intent::task},  // no opener
        {"sort out", Intent::task},
        {"sort out the garage", Intent::planning},
        {"get quotes for a roof", Intent::comparison},
        {"PLAN the party", Intent::planning},
        {"compare phone plans", Intent::comparison},
        {"research e-bikes", Intent::research},
        {"kivi find shoes", Intent::task},  // "kivi" is no address
        {"can you please plan a trip", Intent::planning},
        {"Compare: A, B", Intent::comparison},
        {"", Intent::task},
        {"find", Intent::task},
    };
    for (const Row& r : rows) EXPECT_EQ(OrloPlan::intent(QString::fromUtf8(r.text)), r.intent) << r.text;
}

TEST(OrloPlan, StepsCarryIdsAndOwners) {
    EXPECT_TRUE(OrloPlan::steps(Intent::task).isEmpty());
    const QList<OrloPlan::Step> moving = OrloPlan::steps(Intent::moving);
    ASSERT_EQ(moving.size(), 5);
    EXPECT_EQ(moving.front().id, QStringLiteral("moving-0"));
    EXPECT_EQ(moving.back().id, QStringLiteral("moving-4"));
    EXPECT_EQ(moving[3].title, QStringLiteral("Choose a mover and approve the cost"));
    EXPECT_EQ(moving[3].owner, OrloPlan::Owner::you);
    EXPECT_EQ(moving[0].owner, OrloPlan::Owner::orlo);
    EXPECT_EQ(OrloPlan::steps(Intent::booking)[2].title, QStringLiteral("Choose a time and approve the cost"));
    EXPECT_EQ(OrloPlan::rawValue(OrloPlan::Owner::you), "you");
}

TEST(HandoffPlan, PassportPlanAndQuotedTitle) {
    const HandoffPlan passport = HandoffPlan::make(QStringLiteral("Renew my PASSPORT soon"));
    EXPECT_EQ(passport.description,
              QStringLiteral("Check the expiry date, get a new photo, and prepare the renewal for your review."));
    ASSERT_EQ(passport.steps.size(), 4);
    EXPECT_EQ(passport.steps[1].id, QStringLiteral("passport-photo"));
    EXPECT_EQ(passport.steps[3].title, QStringLiteral("Review and mail it with the fee"));

    const HandoffPlan plain = HandoffPlan::make(QStringLiteral(" Call mom "));
    EXPECT_EQ(plain.description, QStringLiteral("Prepare a plan for \u201C Call mom \u201D. Gather the details and "
                                                "outline the next steps, leaving final choices for you."));
    ASSERT_EQ(plain.steps.size(), 4);
    EXPECT_EQ(plain.steps.front().id, QStringLiteral("planning-0"));
    EXPECT_EQ(plain.steps.back().id, QStringLiteral("planning-3"));
    EXPECT_EQ(HandoffPlan::make(QStringLiteral("Research e-bikes")).steps.front().id, QStringLiteral("research-0"));
}

TEST(HoldHandoff, ClickHoldAndGiveUp) {
    struct Row {
        const char* name;
        bool robot;
        double updateAt;  // < 0: no update
        double releaseAt;
        std::optional<HoldHandoff::Effect> fromUpdate;
        std::optional<HoldHandoff::Effect> fromRelease;
    };
    using E = HoldHandoff::Effect;
    const Row rows[] = {
        {"click", false, -1, 0.1, std::nullopt, E::complete},
        {"given up", false, 0.3, 0.3, std::nullopt, std::nullopt},
        {"given up without update", false, -1, 0.59, std::nullopt, std::nullopt},
        {"hold", false, 0.6, 0.7, E::handOff, std::nullopt},
        {"hold taking back", true, 0.6, 0.7, E::takeBack, std::nullopt},
        {"held past commit without update", false, -1, 0.6, std::nullopt, E::handOff},
        {"robot click", true, 0.1, 0.15, std::nullopt, E::complete},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HoldHandoff hold;
        hold.press(10.0, r.robot);
        EXPECT_EQ(hold.phase, HoldHandoff::Phase::pressed);
        if (r.updateAt >= 0) {
            EXPECT_EQ(hold.update(10.0 + r.updateAt), r.fromUpdate);
        }
        EXPECT_EQ(hold.release(10.0 + r.releaseAt), r.fromRelease);
        EXPECT_EQ(hold.phase, HoldHandoff::Phase::rest);
        EXPECT_FALSE(hold.startedAt.has_value());
    }
}

TEST(HoldHandoff, CommitsOnceAndIgnoresASecondPress) {
    HoldHandoff hold;
    EXPECT_EQ(hold.update(1.0), std::nullopt);
    EXPECT_EQ(hold.release(1.0), std::nullopt);
    hold.press(0.0, false);
    hold.press(0.5, true);  // ignored: a press is running
    EXPECT_EQ(hold.startedAt, 0.0);
    EXPECT_FALSE(hold.robot);
    EXPECT_EQ(hold.update(0.1), std::nullopt);
    EXPECT_EQ(hold.phase, HoldHandoff::Phase::pressed);
    EXPECT_EQ(hold.update(0.2), std::nullopt);
    EXPECT_EQ(hold.phase, HoldHandoff::Phase::rising);
    EXPECT_EQ(hold.update(0.8), HoldHandoff::Effect::handOff);
    EXPECT_EQ(hold.update(0.9), std::nullopt);
    EXPECT_EQ(hold.phase, HoldHandoff::Phase::committed);
    EXPECT_EQ(hold.release(1.0), std::nullopt);
    EXPECT_EQ(HoldHandoff::commitDelay, 0.6);

    hold.press(5.0, true);
    hold.reset();
    EXPECT_EQ(hold.phase, HoldHandoff::Phase::rest);
    EXPECT_FALSE(hold.startedAt.has_value());
}

}  // namespace
}  // namespace qiro
