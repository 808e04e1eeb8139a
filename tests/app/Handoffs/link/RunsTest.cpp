// Server runs applied to the model: bookkeeping, outcomes, the skips, and
// restarts that must not post an outcome twice.

#include "LinkRig.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Rows/RowInputs.h"

#include "QiroCore/Store/BriefDocument.h"

namespace qiro::test {
namespace {

using RunsTest = LinkRigTest;

TEST_F(RunsTest, WorkingThenReadyInOneBatch) {
    const QUuid id = rig.addTask(QStringLiteral("Write the letter"));
    AgentRun working = runFor(id, QStringLiteral("working"));
    AgentRun ready = runFor(id, QStringLiteral("ready"), reply(QStringLiteral("ready"), QStringLiteral("Here it is")));
    server.applyAgentRuns({working, ready});
    EXPECT_EQ(server.agentRuns().value(id), working.runId);
    EXPECT_EQ(flow(id), QStringLiteral("ready"));
    // The draft is a copy: kept while its outcome is read.
    const std::optional<HandoffDraft> draft = model.handoffs()->handoffDraft(id);
    ASSERT_TRUE(draft);
    const AgentHandoff::Outcome* outcome = draft->flow.outcome();
    ASSERT_TRUE(outcome && outcome->as<AgentHandoff::Outcome::Ready>());
    EXPECT_EQ(outcome->as<AgentHandoff::Outcome::Ready>()->action, QStringLiteral("Copy"));
    EXPECT_EQ(outcome->as<AgentHandoff::Outcome::Ready>()->detail, QStringLiteral("Here it is"));  // no draft: the text
    EXPECT_EQ(rig.task(id).status(), TaskStatus::needsApproval);
}

TEST_F(RunsTest, SkipsInOrder) {
    const QUuid id = handedOff();
    const QString runID = server.agentRuns().value(id);
    // A stale run changes nothing, not even the bookkeeping.
    AgentRun stale = runFor(id, QStringLiteral("waiting"));
    stale.runId = QStringLiteral("00000000-0000-4000-8000-00000000ffff");
    const quint64 revision = model.rows()->agentRevision();
    server.applyAgentRuns({stale});
    EXPECT_EQ(model.rows()->agentRevision(), revision);
    EXPECT_EQ(server.agentRuns().value(id), runID);

    // Unreadable and unknown task ids, a completed task.
    AgentRun bad = runFor(id, QStringLiteral("done"), reply(QStringLiteral("done"), QStringLiteral("x")));
    bad.taskId = QStringLiteral("not-a-uuid");
    server.applyAgentRuns({bad});
    EXPECT_EQ(flow(id), QStringLiteral("working"));

    // A malformed question keeps only the bookkeeping.
    for (const AgentReply& q : {question(QStringLiteral("Which?"), {QStringLiteral("A")}, 0),
                                question(QStringLiteral("Which?"), {"A", "B", "C", "D"}, 0),
                                question(QStringLiteral("Which?"), {"A", "B"}, 2)}) {
        server.applyAgentRuns({runFor(id, QStringLiteral("question"), q)});
        EXPECT_EQ(flow(id), QStringLiteral("working"));
    }
    // A "done" run whose reply is "yours": only the run id goes.
    server.applyAgentRuns({runFor(id, QStringLiteral("done"), reply(QStringLiteral("yours"), QStringLiteral("no")))});
    EXPECT_FALSE(server.agentRuns().contains(id));
    EXPECT_EQ(flow(id), QStringLiteral("working"));
}

TEST_F(RunsTest, WaitingRunsAreAsleepOnceAndPlansComment) {
    const QUuid id = handedOff();
    server.applyAgentRuns({runFor(id, QStringLiteral("waiting"))});
    EXPECT_TRUE(model.rows()->asleepTaskIDs().contains(id));
    const quint64 revision = model.rows()->agentRevision();
    server.applyAgentRuns({runFor(id, QStringLiteral("waiting"))});
    EXPECT_EQ(model.rows()->agentRevision(), revision);

    server.applyAgentRuns({runFor(id, QStringLiteral("working"), reply(QStringLiteral("plan"), QStringLiteral("Step one")))});
    EXPECT_FALSE(model.rows()->asleepTaskIDs().contains(id));
    EXPECT_EQ(comments(id).last(), QStringLiteral("Step one"));
}

TEST_F(RunsTest, ProposedLinesComeOnlyWhileWorkingAndLeaveTheFlow) {
    const QUuid id = handedOff();
    AgentReply proposal = reply(QStringLiteral("propose"), QStringLiteral("Shall I remember this?"));
    proposal.line = QStringLiteral("Prefers aisle seats");
    proposal.section = QStringLiteral("Nowhere");  // not a brief section: the learned section
    server.applyAgentRuns({runFor(id, QStringLiteral("working"), proposal)});
    const QList<Comment> after = rig.store->comments(id);
    ASSERT_EQ(after.size(), 1);
    ASSERT_TRUE(after.last().learned.has_value());
    EXPECT_EQ(after.last().learned->line, QStringLiteral("Prefers aisle seats"));
    EXPECT_EQ(after.last().learned->section, Brief::learnedHeading);
    EXPECT_EQ(flow(id), QStringLiteral("working"));
    EXPECT_TRUE(server.agentRuns().contains(id));

    // Once the hand-off waits for the owner, a proposal is not shown.
    server.applyAgentRuns({runFor(id, QStringLiteral("question"),
                                  question(QStringLiteral("Which?"), {QStringLiteral("A"), QStringLiteral("B")}, 0))});
    const qsizetype count = rig.store->comments(id).size();
    proposal.line = QStringLiteral("Flies on Tuesdays");
    server.applyAgentRuns({runFor(id, QStringLiteral("question"), proposal)});
    EXPECT_EQ(rig.store->comments(id).size(), count);
}

TEST_F(RunsTest, SuggestionsForASubtaskBecomeACommentAndAnswerOne) {
    const QUuid parent = rig.addTask(QStringLiteral("Trip"));
    const QUuid id = rig.addTask(QStringLiteral("Pack"), parent);
    model.handoffs()->handOffTask(id, false, false, nullptr);
    env.settle();
    AgentReply r = reply(QStringLiteral("suggest"), QStringLiteral("Try these"));
    r.subtasks = QStringList{"Socks", "Shoes", "Hat", "Coat", "Scarf", "Gloves", "Bag"};
    server.applyAgentRuns({runFor(id, QStringLiteral("suggest"), r)});
    EXPECT_EQ(comments(id).last(), QStringLiteral("Try these\n\nSocks\nShoes\nHat\nCoat\nScarf"));  // the first five
    EXPECT_EQ(flow(id), QStringLiteral("working"));
    const QList<AgentCommand> out = env.outbox();
    ASSERT_EQ(out.last().path, AgentCommand::answerPath);
    EXPECT_EQ(out.last().index, 1);

    // Not a subtask: the first five titles.
    const QUuid top = handedOff(QStringLiteral("Plan"));
    server.applyAgentRuns({runFor(top, QStringLiteral("suggest"), r)});
    const std::optional<HandoffDraft> draft = model.handoffs()->handoffDraft(top);
    ASSERT_TRUE(draft && draft->flow.outcome());
    const auto* suggest = draft->flow.outcome()->as<AgentHandoff::Outcome::Suggest>();
    ASSERT_TRUE(suggest);
    EXPECT_EQ(suggest->titles.size(), 5);
}

TEST_F(RunsTest, DoneMarksUnreadEndsTheDraftAndIsObserved) {
    const QUuid id = handedOff();
    const QString runID = server.agentRuns().value(id);
    AgentRun done = runFor(id, QStringLiteral("done"), reply(QStringLiteral("done"), QStringLiteral("Booked.")));
    done.looked = 12.0;
    server.applyAgentRuns({done});
    env.settle();
    EXPECT_FALSE(model.handoffs()->handoffDraft(id).has_value());
    EXPECT_TRUE(rig.task(id).unread().value_or(false));
    EXPECT_EQ(rig.task(id).result()->primaryAction.value_or(QString()), QStringLiteral("Keep watching"));
    EXPECT_TRUE(env.link->journal().observed.contains(runID) || !env.link->journal().runs.contains(runID));

    // Delivered again at the next launch: a new draft, then gone again, nothing posted twice.
    const qsizetype before = comments(id).size();
    server.applyAgentRuns({done});
    EXPECT_FALSE(model.handoffs()->handoffDraft(id).has_value());
    EXPECT_EQ(comments(id).size(), before);
}

TEST_F(RunsTest, ABatchWithAModelKeyChangesNothing) {
    const QUuid id = rig.addTask(QStringLiteral("Write"));
    env.direct->routeState.hasRouterKey = true;
    server.applyAgentRuns({runFor(id, QStringLiteral("working"))});
    EXPECT_FALSE(model.handoffs()->handoffDraft(id).has_value());
    EXPECT_TRUE(server.agentRuns().isEmpty());
}

// A restart replays every open run: the outcome must not be posted again.
class RestartTest : public LinkRigTest {
protected:
    // What a restart leaves: drafts and bookkeeping live in memory only.
    void restart() {
        for (const QUuid& id : model.handoffs()->handoffDrafts().keys()) model.handoffs()->storeHandoffDraft(id, std::nullopt);
    }
};

TEST_F(RestartTest, TwoRestartsWithAnOpenQuestionLeaveOneComment) {
    const QUuid id = handedOff();
    const AgentRun run = runFor(id, QStringLiteral("question"), question(QStringLiteral("Aisle or window?"), {"Aisle", "Window"}, 1));
    server.applyAgentRuns({run});
    for (int i = 0; i < 2; ++i) {
        restart();
        server.applyAgentRuns({run});
        EXPECT_EQ(flow(id), QStringLiteral("question"));
    }
    EXPECT_EQ(comments(id).count(QStringLiteral("Aisle or window?")), 1);
}

TEST_F(RestartTest, AnAnswerThenARestartShowsNothingAgain) {
    const QUuid id = handedOff();
    const AgentRun run = runFor(id, QStringLiteral("question"), question(QStringLiteral("Aisle or window?"), {"Aisle", "Window"}, 1));
    server.applyAgentRuns({run});
    model.handoffs()->answerHandoffQuestion(id, 0);
    restart();
    server.applyAgentRuns({run});
    EXPECT_EQ(flow(id), QStringLiteral("working"));
    EXPECT_EQ(comments(id).count(QStringLiteral("Aisle or window?")), 1);
}

TEST_F(RestartTest, TakenSuggestionsThenARestartBringNoSecondAdd) {
    const QUuid id = handedOff();
    AgentReply r = reply(QStringLiteral("suggest"), QStringLiteral("Split it"));
    r.subtasks = QStringList{"One", "Two"};
    const AgentRun run = runFor(id, QStringLiteral("suggest"), r);
    server.applyAgentRuns({run});
    model.handoffs()->closeHandoffSuggestion(id, QStringLiteral("Added"), 0);
    restart();
    server.applyAgentRuns({run});
    EXPECT_EQ(flow(id), QStringLiteral("working"));
    EXPECT_EQ(comments(id).count(QStringLiteral("Split it")), 1);
}

}  // namespace
}  // namespace qiro::test
