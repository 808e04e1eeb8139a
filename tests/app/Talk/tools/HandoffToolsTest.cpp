// The hand-off, result and proposed-line actions of the task tools: the guard,
// what is recorded as started and stopped, the refusals by action, and words
// for the agent passed on as relayed by Kiv.

#include "TalkToolsRig.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkAppContext.h"
#include "Qiro/Talk/TalkHandoffUndo.h"
#include "Qiro/Talk/TalkReach.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Store/Store.h"

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;
using Outcome = AgentHandoff::Outcome;

TEST_F(TalkToolsTest, StartAndRetryNeedAnOpenTaskAndARoute) {
    const QUuid task = rig.addTask(QStringLiteral("Research flights"));
    const QString connect = QStringLiteral("Connect Kiv first: type /settings here.");
    route.connected = false;
    EXPECT_EQ(runTask(op(Action::agentStart), task), connect);
    EXPECT_EQ(runTask(op(Action::agentRetry), task), connect);
    route.connected = true;
    const QUuid done = rig.addTask(QStringLiteral("Done"));
    store().complete(done);
    EXPECT_EQ(runTask(op(Action::agentStart), done), connect);
    EXPECT_TRUE(started.isEmpty());

    EXPECT_EQ(runTask(op(Action::agentStart), task), QString());
    ASSERT_TRUE(started.contains(task));
    const QUuid first = started.value(task);
    // Already working: nothing new starts, the token is still recorded.
    started.clear();
    EXPECT_EQ(runTask(op(Action::agentStart), task), QString());
    EXPECT_EQ(started.value(task), first);
    EXPECT_EQ(route.calls.count(QStringLiteral("handOff")), 1);

    EXPECT_EQ(runTask(op(Action::agentRetry), task), QString());
    EXPECT_EQ(stopped, QList<QUuid>{task});
    EXPECT_NE(started.value(task), first);

    // A hand-off that came back as yours is not open: retry starts without a stop.
    const QUuid yours = rig.addTask(QStringLiteral("Yours"));
    route.give(yours, FakeRoute::finished(Outcome::yours(QStringLiteral("Needs you"))));
    stopped.clear();
    EXPECT_EQ(runTask(op(Action::agentRetry), yours), QString());
    EXPECT_TRUE(stopped.isEmpty());
    EXPECT_TRUE(started.contains(yours));
}

TEST_F(TalkToolsTest, StopTwiceRefusesTheSecondTime) {
    const QUuid task = rig.addTask(QStringLiteral("Watch prices"));
    route.give(task);
    EXPECT_EQ(runTask(op(Action::agentStop), task), QString());
    EXPECT_EQ(runTask(op(Action::agentStop), task), QStringLiteral("This task has no active agent to stop."));
    EXPECT_EQ(stopped, QList<QUuid>{task});
}

TEST_F(TalkToolsTest, AnswersAreStoredOnTheQuestionAndRelayedAsKivs) {
    const QUuid task = rig.addTask(QStringLiteral("Pick a venue"), [](TaskItem& t) {
        t.setQuestion(AgentQuestion(QStringLiteral("Which one?"), {QStringLiteral("Hall"), QStringLiteral("Park")},
                                    false, std::nullopt));
    });
    EXPECT_EQ(runTask(op(Action::agentAnswer), task), QStringLiteral("What should I tell the agent?"));
    EXPECT_EQ(runTask(op(Action::agentAnswer, QStringLiteral("Beach")), task),
              QStringLiteral("Choose one of the task's listed answers."));
    EXPECT_EQ(runTask(op(Action::agentAnswer, QStringLiteral("Park")), task), QString());
    EXPECT_EQ(rig.task(task).question()->answer, QStringLiteral("Park"));
    EXPECT_EQ(route.calls, QStringList{QStringLiteral("words:kiv:Park")});

    // Answered, and nothing waits for the owner any more.
    EXPECT_EQ(runTask(op(Action::agentAnswer, QStringLiteral("Hall")), task),
              QStringLiteral("This agent is not waiting for an answer."));
    // Answered, but the hand-off finished with a question: the words pass on, the answer stays.
    route.give(task, FakeRoute::finished(Outcome::question({QStringLiteral("Time?"), {QStringLiteral("9")}, 0})));
    EXPECT_EQ(runTask(op(Action::agentAnswer, QStringLiteral("Hall")), task), QString());
    EXPECT_EQ(rig.task(task).question()->answer, QStringLiteral("Park"));

    const QUuid free = rig.addTask(QStringLiteral("Name the cat"), [](TaskItem& t) {
        t.setQuestion(AgentQuestion(QStringLiteral("Name?"), {QStringLiteral("Tom")}, true, std::nullopt));
    });
    EXPECT_EQ(runTask(op(Action::agentAnswer, QStringLiteral("Whiskers")), free), QString());
    EXPECT_EQ(rig.task(free).question()->answer, QStringLiteral("Whiskers"));
}

TEST_F(TalkToolsTest, MessagesGoOnlyToAWorkingAgent) {
    const QUuid task = rig.addTask(QStringLiteral("Compare phones"));
    const QString none = QStringLiteral("This task has no working agent to message.");
    EXPECT_EQ(runTask(op(Action::agent_message, QStringLiteral("Also check prices")), task), none);
    route.give(task);
    EXPECT_EQ(runTask(op(Action::agent_message), task), none);
    EXPECT_EQ(runTask(op(Action::agent_message, QStringLiteral("Also check prices")), task), QString());
    EXPECT_EQ(route.calls.last(), QStringLiteral("words:kiv:Also check prices"));
}

TEST_F(TalkToolsTest, FinishedOutcomeActionsRefuseWithoutTheirOutcome) {
    const QUuid task = rig.addTask(QStringLiteral("Plain"));
    const QList<std::pair<Action, QString>> refused{
        {Action::agentAccept, QStringLiteral("There is no result to accept.")},
        {Action::agentDismiss, QStringLiteral("There is no result to dismiss.")},
        {Action::agentEditResult, QStringLiteral("There is no result to edit.")},
        {Action::agentAddSuggestions, QStringLiteral("There are no suggested subtasks to answer.")},
        {Action::agentHoldSuggestions, QStringLiteral("There are no suggested subtasks to answer.")},
        {Action::agentCopyDraft, QStringLiteral("There is no draft to copy or defer.")},
        {Action::agentHoldDraft, QStringLiteral("There is no draft to copy or defer.")},
        {Action::agentKeepWatching, QStringLiteral("This task has no finished watch to restart.")},
        {Action::agentAnswerDefault, QStringLiteral("There is no suggested answer to choose.")},
        {Action::agentLearnAccept, QStringLiteral("There is no matching proposed instruction on this task.")},
        {Action::agentLearnDecline, QStringLiteral("There is no matching proposed instruction on this task.")},
        {Action::agentLearnUndo, QStringLiteral("There is no matching proposed instruction on this task.")},
    };
    for (const auto& [action, sentence] : refused)
        EXPECT_EQ(runTask(op(action), task), sentence) << rawValue(action);
    EXPECT_TRUE(route.calls.isEmpty());
    EXPECT_TRUE(started.isEmpty());

    route.give(task, FakeRoute::finished(Outcome::ready(QStringLiteral("Copy"), QStringLiteral("Dear Sam"))));
    EXPECT_EQ(runTask(op(Action::agentHoldDraft), task), QString());
    EXPECT_EQ(runTask(op(Action::agentCopyDraft), task), QString());
    route.give(task, FakeRoute::finished(Outcome::suggest({QStringLiteral("Step one")})));
    EXPECT_EQ(runTask(op(Action::agentAddSuggestions), task), QString());
    route.give(task, FakeRoute::finished(Outcome::question({QStringLiteral("When?"),
                                                             {QStringLiteral("Now"), QStringLiteral("Later")}, 1})));
    EXPECT_EQ(runTask(op(Action::agentAnswerDefault), task), QString());
    EXPECT_TRUE(started.contains(task));
    EXPECT_EQ(route.calls, (QStringList{QStringLiteral("finish:Not yet"), QStringLiteral("copy"),
                                        QStringLiteral("addSuggestions"), QStringLiteral("answer:1")}));
}

TEST_F(TalkToolsTest, KeepWatchingNeedsTheExactPrimaryAction) {
    TaskResult result;
    result.primaryAction = QStringLiteral("keep watching");
    const QUuid task = rig.addTask(QStringLiteral("Watch tickets"), [&](TaskItem& t) { t.setResult(result); });
    EXPECT_EQ(runTask(op(Action::agentKeepWatching), task), QStringLiteral("This task has no finished watch to restart."));
    result.primaryAction = QStringLiteral("Keep watching");
    store().update(task, [&](TaskItem& t) { t.setResult(result); });
    EXPECT_EQ(runTask(op(Action::agentKeepWatching), task), QString());
    EXPECT_TRUE(started.contains(task));

    route.give(task);
    EXPECT_EQ(runTask(op(Action::agentDismiss), task), QString());
    EXPECT_FALSE(rig.task(task).result().has_value());
}

TEST_F(TalkToolsTest, ProposedLinesActOnTheLatestAndNeedAnExactHome) {
    const QUuid task = rig.addTask(QStringLiteral("Tidy notes"));
    const auto propose = [&](const QString& line) {
        store().addComment(QStringLiteral("Shall I remember this?"), task, std::nullopt, Comment::Author::agent,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           LearnedLine(line, QString(), LearnedLine::Home::about, LearnedLine::State::asked,
                                       std::nullopt));
    };
    propose(QStringLiteral("Prefers mornings."));
    propose(QStringLiteral("Writes in British English."));

    EXPECT_EQ(runTask(op(Action::agentLearnAccept, QStringLiteral("About")), task),
              QStringLiteral("Should I remember that in About me or the project brief?"));
    EXPECT_EQ(runTask(op(Action::agentLearnAccept, QStringLiteral("about")), task), QString());
    EXPECT_TRUE(store().aboutMe().contains(QStringLiteral("British English")));
    EXPECT_FALSE(store().aboutMe().contains(QStringLiteral("mornings")));
    const QList<Comment> comments = store().comments(task);
    EXPECT_EQ(comments.last().learned->state, LearnedLine::State::added);
    EXPECT_EQ(comments.first().learned->state, LearnedLine::State::asked);

    EXPECT_EQ(runTask(op(Action::agentLearnUndo), task), QString());
    EXPECT_FALSE(store().aboutMe().contains(QStringLiteral("British English")));
}

}  // namespace
}  // namespace qiro::test

namespace qiro::test {
namespace {

// The application's route forwards to the model's hand-off follow-ups.
TEST(ModelRouteTest, FollowUpsGoThroughTheModel) {
    ModelRig rig;
    TalkHandoffRoute& route = *talkReach(*rig.model).handoffRoute;
    EXPECT_EQ(route.hasConnection(), rig.model->handoffs()->hasHandoffConnection());

    // The owner's words are the owner's comment; words Kiv relays stay Kiv's.
    const QUuid task = rig.addTask(QStringLiteral("Plan the trip"));
    route.sendOwnerWords(QStringLiteral("Prefer trains"), task, false);
    route.sendOwnerWords(QStringLiteral("The owner prefers trains"), task, true);
    QList<Comment> comments;
    for (const Comment& comment : rig.store->snapshot().comments)
        if (comment.taskID == task)
            comments << comment;
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments[0].author, Comment::Author::user);
    EXPECT_EQ(comments[1].author, Comment::Author::agent);

    // A ready draft is copied through the model's clipboard and closed.
    const QUuid ready = rig.addTask(QStringLiteral("Draft the letter"));
    HandoffDraft draft({}, {}, 0);
    draft.flow = AgentHandoff(AgentHandoff::Finished{AgentHandoff::Outcome::ready(QStringLiteral("Send"),
                                                                                   QStringLiteral("Dear Sam"))});
    rig.model->handoffs()->storeHandoffDraft(ready, draft);
    route.copyHandoffDraft(ready);
    EXPECT_EQ(rig.clipboard->texts, QStringList{QStringLiteral("Dear Sam")});
    EXPECT_FALSE(route.awaitsOwner(ready));

    // Suggested subtasks are added as the model adds them.
    const QUuid suggest = rig.addTask(QStringLiteral("Move house"));
    draft.flow = AgentHandoff(AgentHandoff::Finished{
        AgentHandoff::Outcome::suggest({QStringLiteral("Book van"), QStringLiteral("Pack books")})});
    rig.model->handoffs()->storeHandoffDraft(suggest, draft);
    route.addSuggestedSubtasks(suggest);
    EXPECT_EQ(rig.store->children(suggest).size(), 2);
    EXPECT_FALSE(route.awaitsOwner(suggest));
}

// The tools' context and the undo of the assistant's changes read and write
// the model's own drafts: a ready draft needs the owner, a plain task does not,
// and a draft put back is the model's again.
TEST(ModelRouteTest, ContextAndUndoReachTheModelsDrafts) {
    ModelRig rig;
    const TalkReach& reach = talkReach(*rig.model);
    const QUuid ready = rig.addTask(QStringLiteral("Draft the letter"));
    const QUuid plain = rig.addTask(QStringLiteral("Water the plants"));
    HandoffDraft draft({}, {}, 0);
    draft.flow = AgentHandoff(AgentHandoff::Finished{AgentHandoff::Outcome::ready(QStringLiteral("Send"),
                                                                                   QStringLiteral("Dear Sam"))});
    rig.model->handoffs()->storeHandoffDraft(ready, draft);

    const TalkToolContext context = talkToolContext(reach.reading, *reach.handoffRoute, std::nullopt, {});
    ASSERT_TRUE(context.needsYou);
    EXPECT_TRUE(context.needsYou(*rig.store->task(ready)));
    EXPECT_FALSE(context.needsYou(*rig.store->task(plain)));

    EXPECT_TRUE(reach.handoffUndo->fullDrafts().contains(ready));
    reach.handoffUndo->restoreDraft(plain, draft);
    EXPECT_TRUE(rig.model->handoffs()->handoffDrafts().contains(plain));
}

}  // namespace
}  // namespace qiro::test
