// Whether an effect's before side may still be restored, its reversal for redo,
// and the hand-off comparisons Undo relies on.

#include "QiroCore/Assistant/TalkEffect.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

TaskItem taskTitled(const QString& title, const QUuid& id = QUuid::createUuid()) {
    return TaskItem(id, title, {}, Priority::p4, Project::inboxID(), std::nullopt, {}, std::nullopt, Instant{10}, 1, 1);
}

TalkHandoff working(QUuid token) {
    return TalkHandoff{token, AgentHandoff()};
}

TalkHandoff done(QUuid token) {
    return TalkHandoff{token, AgentHandoff(AgentHandoff::Finished{AgentHandoff::Outcome::done()})};
}

class EffectTest : public ::testing::Test {
protected:
    Snapshot before;
    Snapshot after;
    TalkEffect effect;
    TalkEffect::Present present;

    void SetUp() override {
        before.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false)};
        before.tasks = {taskTitled(QStringLiteral("Draft"))};
        after = before;
        after.tasks.front().setContent(QStringLiteral("Final"));
        effect.delta = TalkStoreDelta::between(before, after);
        effect.zoneBefore = effect.zoneAfter = QStringLiteral("Europe/Berlin");
        present.snapshot = &after;
        present.zone = QStringLiteral("Europe/Berlin");
    }
};

TEST_F(EffectTest, StoreRowsAloneRestoreWhileTheyStillFit) {
    EXPECT_TRUE(effect.canRestore(present));
    Snapshot moved = after;
    moved.tasks.front().setContent(QStringLiteral("Edited since"));
    present.snapshot = &moved;
    EXPECT_FALSE(effect.canRestore(present));
}

TEST_F(EffectTest, ChangedViewsZoneOrDisplayRefuse) {
    effect.viewsAfter.who = PageViewOptions::Who::mine;
    EXPECT_FALSE(effect.canRestore(present));  // the views moved on from viewsAfter
    present.views.who = PageViewOptions::Who::mine;
    EXPECT_TRUE(effect.canRestore(present));

    effect.zoneAfter = QStringLiteral("Asia/Tokyo");
    EXPECT_FALSE(effect.canRestore(present));
    present.zone = QStringLiteral("Asia/Tokyo");
    EXPECT_TRUE(effect.canRestore(present));

    TalkDisplayState dark;
    dark.appearance = QStringLiteral("Dark");
    effect.displayBefore = dark;  // no displayAfter: no check
    EXPECT_TRUE(effect.canRestore(present));
    effect.displayAfter = dark;
    EXPECT_FALSE(effect.canRestore(present));
    present.display = dark;
    EXPECT_TRUE(effect.canRestore(present));
}

TEST_F(EffectTest, StartedRunsAndTheAgentRecordMustBeCurrent) {
    const QUuid task = QUuid::createUuid();
    const QUuid token = QUuid::createUuid();
    effect.started.insert(task, token);
    EXPECT_FALSE(effect.canRestore(present));  // no draft now
    present.drafts.insert(task, working(token));
    EXPECT_TRUE(effect.canRestore(present));
    present.drafts.insert(task, working(QUuid::createUuid()));  // a newer run replaced it
    EXPECT_FALSE(effect.canRestore(present));
    present.drafts.insert(task, working(token));

    effect.runtimeKey = QUuid::createUuid();
    EXPECT_FALSE(effect.canRestore(present));  // the record is gone (a restart)
    present.agentUndo = TalkEffect::Present::AgentUndo{{task}, {{task, working(token)}}};
    EXPECT_TRUE(effect.canRestore(present));
    present.drafts.insert(task, done(token));  // same token, other flow
    EXPECT_FALSE(effect.canRestore(present));
}

TEST_F(EffectTest, ReversedSwapsSidesUnlessHandOffsWereTouched) {
    effect.viewsAfter.mark = PageViewOptions::Mark::waiting;
    effect.zoneAfter = QStringLiteral("Asia/Tokyo");
    TalkDisplayState dark;
    dark.appearance = QStringLiteral("Dark");
    effect.displayAfter = dark;
    effect.displayBefore = TalkDisplayState();
    const std::optional<TalkEffect> reversed = effect.reversed();
    ASSERT_TRUE(reversed);
    EXPECT_TRUE(reversed->delta.before == effect.delta.after);
    EXPECT_TRUE(reversed->delta.after == effect.delta.before);
    EXPECT_EQ(reversed->viewsBefore, effect.viewsAfter);
    EXPECT_EQ(reversed->zoneBefore, QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(reversed->displayBefore, dark);
    // Restoring the reversed effect of a restored one brings the after side back.
    const std::optional<Snapshot> undone = effect.delta.apply(after);
    ASSERT_TRUE(undone);
    const std::optional<Snapshot> redone = reversed->delta.apply(*undone);
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->tasks.front().content(), QStringLiteral("Final"));

    TalkEffect started = effect;
    started.started.insert(QUuid::createUuid(), QUuid::createUuid());
    EXPECT_FALSE(started.reversed());
    TalkEffect stopped = effect;
    stopped.stopped = {QUuid::createUuid()};
    EXPECT_FALSE(stopped.reversed());
    TalkEffect keyed = effect;
    keyed.runtimeKey = QUuid::createUuid();
    EXPECT_FALSE(keyed.reversed());
}

TEST(HandoffChange, FlowFirstThenToken) {
    const QUuid task = QUuid::createUuid();
    const QUuid token = QUuid::createUuid();
    TalkHandoffs none;
    TalkHandoffs one{{task, working(token)}};
    TalkHandoffs other{{task, working(QUuid::createUuid())}};
    TalkHandoffs finishedDraft{{task, done(token)}};
    EXPECT_FALSE(handoffChanged(none, task, none));
    EXPECT_TRUE(handoffChanged(none, task, one));
    EXPECT_TRUE(handoffChanged(one, task, none));
    EXPECT_FALSE(handoffChanged(one, task, one));
    EXPECT_TRUE(handoffChanged(one, task, other));  // only the token differs
    EXPECT_TRUE(handoffChanged(one, task, finishedDraft));

    EXPECT_TRUE(agentStateUnchanged(task, none, none));
    EXPECT_TRUE(agentStateUnchanged(task, one, one));
    EXPECT_FALSE(agentStateUnchanged(task, one, other));
    EXPECT_FALSE(agentStateUnchanged(task, none, one));
}

TEST(HandoffState, OpenAndClosedDrafts) {
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid();
    AgentHandoff::Question question{QStringLiteral("Which?"), {QStringLiteral("A"), QStringLiteral("B")}, 0};
    TalkHandoffs drafts{{a, working(QUuid::createUuid())},
                        {b, done(QUuid::createUuid())},
                        {c, TalkHandoff{QUuid::createUuid(), AgentHandoff(AgentHandoff::Finished{AgentHandoff::Outcome::question(question)})}},
                        {d, TalkHandoff{QUuid::createUuid(), AgentHandoff(AgentHandoff::TakenBack{})}}};
    EXPECT_EQ(QSet<QUuid>(openHandoffDrafts(drafts).keyBegin(), openHandoffDrafts(drafts).keyEnd()), (QSet<QUuid>{a, c}));
    EXPECT_EQ(closedHandoffIDs(drafts), (QSet<QUuid>{b, d}));
    EXPECT_TRUE(drafts[c].awaitsOwner());
    EXPECT_FALSE(drafts[a].awaitsOwner());
}

}  // namespace
}  // namespace qiro
