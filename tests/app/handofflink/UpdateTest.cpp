// Applying an outcome: the reveal wait, comments, results, flows and notes.

#include "LinkRig.h"

namespace qiro::test {
namespace {

using UpdateTest = LinkRigTest;
using Outcome = AgentHandoff::Outcome;

TEST_F(UpdateTest, NothingHappensWithoutAWorkingDraft) {
    const QUuid id = rig.addTask(QStringLiteral("No draft"));
    server.applyHandoffUpdate(id, Outcome::done(), QStringLiteral("x"), std::nullopt, std::nullopt, false, false,
                             std::nullopt);
    EXPECT_TRUE(comments(id).isEmpty());
    EXPECT_FALSE(rig.task(id).result().has_value());
}

TEST_F(UpdateTest, RevealWaitDelaysAndDropsAReplacedDraft) {
    const QUuid id = handedOff();
    const double at = model.uptime() + 0.5;
    model.modifyHandoffDraft(id, [at](HandoffDraft& d) { d.revealAfter = at; });
    server.applyHandoffUpdate(id, Outcome::yours(QStringLiteral("over to you")), std::nullopt, std::nullopt,
                             std::nullopt, false, false, std::nullopt);
    server.applyHandoffUpdate(id, Outcome::done(), QStringLiteral("second"), std::nullopt, std::nullopt, false, false,
                             std::nullopt);
    EXPECT_FALSE(rig.task(id).result().has_value());
    rig.advance(0.5);
    // The first applied; the second found the draft gone.
    ASSERT_TRUE(rig.task(id).result().has_value());
    EXPECT_EQ(rig.task(id).result()->note, QStringLiteral("Back with you · over to you"));
    EXPECT_FALSE(comments(id).contains(QStringLiteral("second")));

    // Replaced meanwhile: the delayed update is dropped.
    const QUuid other = handedOff(QStringLiteral("Other"));
    const double later = model.uptime() + 0.5;
    model.modifyHandoffDraft(other, [later](HandoffDraft& d) { d.revealAfter = later; });
    server.applyHandoffUpdate(other, Outcome::done(), QStringLiteral("late"), std::nullopt, std::nullopt, false, false,
                             std::nullopt);
    model.storeHandoffDraft(other, HandoffDraft(QString(), QString(), model.uptime()));
    rig.advance(0.5);
    EXPECT_FALSE(comments(other).contains(QStringLiteral("late")));
}

TEST_F(UpdateTest, OutcomesTable) {
    struct Case {
        const char* name;
        Outcome outcome;
        bool looked;
        bool draftStays;
        std::optional<QString> action;
        TaskStatus status;
    };
    const std::vector<Case> cases{
        {"done, looked", Outcome::done(), true, false, QStringLiteral("Keep watching"), TaskStatus::open},
        {"done", Outcome::done(), false, false, std::nullopt, TaskStatus::open},
        {"ready", Outcome::ready(QStringLiteral("Copy"), QStringLiteral("Draft")), false, true, std::nullopt,
         TaskStatus::needsApproval},
        {"question, bad index", Outcome::question({QStringLiteral("Q"), {"A", "B"}, 5}), false, true, std::nullopt,
         TaskStatus::needsApproval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid id = handedOff(QString::fromLatin1(c.name));
        server.applyHandoffUpdate(id, c.outcome, QStringLiteral("words"), std::nullopt, std::nullopt, c.looked, false,
                                 std::nullopt);
        const TaskItem task = rig.task(id);
        ASSERT_TRUE(task.result().has_value());
        EXPECT_EQ(task.result()->primaryAction.value_or(QString()), c.action.value_or(QString()));
        EXPECT_EQ(model.handoffDraft(id).has_value(), c.draftStays);
        EXPECT_EQ(task.status(), c.status);
        EXPECT_EQ(comments(id).last(), QStringLiteral("words"));
        if (!c.draftStays) EXPECT_TRUE(task.unread().value_or(false));
    }
}

TEST_F(UpdateTest, EmptySourcesStillCleanLinks) {
    const QUuid id = handedOff();
    server.applyHandoffUpdate(id, Outcome::done(), QStringLiteral("See [the site](https://example.com)."),
                             std::nullopt, std::nullopt, false, false, OpenRouterSources{});
    EXPECT_EQ(rig.task(id).result()->body, QStringLiteral("See the site."));
}

TEST_F(UpdateTest, AuthenticationFailureKeepsTheKeyAndMarksItRefused) {
    const QUuid id = handedOff();
    server.applyHandoffUpdate(id, Outcome::yours(QStringLiteral("key refused")), std::nullopt,
                             OpenRouterFailure::authentication, std::nullopt, false, false, std::nullopt);
    EXPECT_TRUE(server.routerSignInRefused());
    EXPECT_TRUE(env.direct->savedKeys.isEmpty());
    const Comment last = rig.store->comments(id).last();
    EXPECT_TRUE(last.system.value_or(false));
    EXPECT_FALSE(rig.task(id).result()->used.has_value());
}

}  // namespace
}  // namespace qiro::test
