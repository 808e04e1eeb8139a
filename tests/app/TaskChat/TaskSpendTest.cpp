// The task's own spend account on its own-key direct run: what a reservation
// fits under, what a settlement and a release leave, and that a hold which
// could not be saved is neither kept nor sent.

#include "app/support/ModelRig.h"

#include "Qiro/TaskChat/TaskChat.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::ModelRig;

struct Account {
    std::optional<std::int64_t> spent, held, limit;
    DirectRun::Mode mode = DirectRun::Mode::openRouter;
};

class TaskSpend : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;

    QUuid taskWith(const Account& a) {
        return rig.addTask(QStringLiteral("Research"), [&](TaskItem& t) {
            DirectRun run(QUuid::createUuid(), t.id(), a.mode, std::nullopt);
            run.spentMicros = a.spent;
            run.heldMicros = a.held;
            run.limitMicros = a.limit;
            t.setDirectRun(run);
        });
    }
    DirectRun run(const QUuid& id) { return *rig.task(id).directRun(); }
};

TEST_F(TaskSpend, ReservationsFitUnderTheLimit) {
    struct Case {
        const char* name;
        Account account;
        std::int64_t amount;
        bool fits;
        const char* refusal = nullptr;  // what was spent and what is set aside
    };
    const Case cases[] = {
        {"the whole default limit", {}, 500'000, true},
        {"one over it", {}, 500'001, false, "Close to this task's $0.50 limit: $0.00 spent."},
        {"up to what is left", {300'000, 150'000, std::nullopt}, 50'000, true},
        {"one over what is left", {300'000, 150'000, std::nullopt}, 50'001, false,
         "Close to this task's $0.50 limit: $0.30 spent, $0.15 set aside in case earlier tries are billed."},
        {"seven holds kept, hardly anything spent", {3'000, 490'000, std::nullopt}, 70'000, false,
         "Close to this task's $0.50 limit: under $0.01 spent, $0.49 set aside in case earlier tries are billed."},
        {"all spent", {500'000, std::nullopt, std::nullopt}, 1, false, "I've used this task's $0.50 limit."},
        {"negative amounts read as 0", {-5, -5, 100}, 100, true},
        {"an own limit", {0, 0, 2'000'000}, 1'000'000, true},
        {"a negative amount never fits", {}, -1, false, "Close to this task's $0.50 limit: $0.00 spent."},
    };
    for (const Case& c : cases) {
        const QUuid id = taskWith(c.account);
        const std::int64_t heldBefore = run(id).heldOrZero();
        if (c.fits) {
            EXPECT_NO_THROW(reserveTaskSpend(model.store(), id, c.amount)) << c.name;
            EXPECT_EQ(run(id).heldMicros, heldBefore + c.amount) << c.name;
            EXPECT_FALSE(run(id).atLimit.value_or(false)) << c.name;
        } else {
            try {
                reserveTaskSpend(model.store(), id, c.amount);
                ADD_FAILURE() << c.name << ": no refusal";
            } catch (const TalkToolFailure& failure) {
                EXPECT_EQ(failure.message(), QString::fromUtf8(c.refusal)) << c.name;
            }
            EXPECT_EQ(run(id).heldOrZero(), heldBefore) << c.name << ": nothing held";
            EXPECT_TRUE(run(id).atLimit.value_or(false)) << c.name;
        }
    }
}

TEST_F(TaskSpend, SettlingReleasingAndRunsWithoutAnAccount) {
    const QUuid id = taskWith({std::nullopt, 70'000, std::nullopt});
    settleTaskSpend(model.store(), std::nullopt, id, 70'000);
    EXPECT_EQ(run(id).heldMicros, 70'000) << "no cost reported: it stays set aside";
    settleTaskSpend(model.store(), -3, id, 70'000);
    EXPECT_EQ(run(id).heldMicros, 70'000);
    settleTaskSpend(model.store(), 20'000, id, 70'000);
    EXPECT_EQ(run(id).heldMicros, 0);
    EXPECT_EQ(run(id).spentMicros, 20'000);

    reserveTaskSpend(model.store(), id, 90'000);
    releaseTaskSpend(model.store(), id, 90'000);
    EXPECT_EQ(run(id).heldOrZero(), 0) << "a request without a reply gives its hold back";
    EXPECT_EQ(run(id).spentMicros, 20'000);

    const QUuid local = taskWith({0, 0, std::nullopt, DirectRun::Mode::localModel});
    reserveTaskSpend(model.store(), local, 10'000'000);
    settleTaskSpend(model.store(), 5, local, 10'000'000);
    EXPECT_EQ(run(local).heldMicros, 0);
    EXPECT_EQ(run(local).spentMicros, 0) << "a local run is never held or charged";
    const QUuid none = rig.addTask(QStringLiteral("No run"));
    EXPECT_NO_THROW(reserveTaskSpend(model.store(), none, 10'000'000));
}

TEST_F(TaskSpend, AHoldThatWasNotSavedIsRolledBackAndSendsNothing) {
    const QUuid id = taskWith({std::nullopt, 1'000, std::nullopt});
    rig.disk->failNextSaves(1);
    EXPECT_THROW(reserveTaskSpend(model.store(), id, 70'000), Cancelled);
    EXPECT_EQ(run(id).heldMicros, 1'000) << "the hold went back in memory too";
}

}  // namespace
}  // namespace qiro
