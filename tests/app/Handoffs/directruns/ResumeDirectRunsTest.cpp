// Rebuilding hand-off drafts at launch from what the store kept: interrupted
// runs come back paused (and are written paused once), finished hand-offs get
// their comment once and a draft only while they wait for the owner.

#include "app/support/ModelRig.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Handoffs/ResumeDirectRuns.h"
#include "Qiro/Model/HandoffRunWiring.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

using Outcome = AgentHandoff::Outcome;

class ResumeDirectRunsTest : public ::testing::Test {
protected:
    ModelRig rig{[] {
        ModelRig::Options options;
        options.modelHandoffState = true;
        return options;
    }()};

    QUuid withRun(DirectRun::State state, std::int64_t turns = 4) {
        return rig.addTask(QStringLiteral("Run"), [&](TaskItem& t) {
            DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
            run.state = state;
            run.turns = turns;
            t.setDirectRun(run);
        });
    }
    QUuid withOutcome(const Outcome& outcome, const QString& body,
                      const std::function<void(TaskItem&)>& more = {}) {
        return rig.addTask(QStringLiteral("Done"), [&](TaskItem& t) {
            t.setResult(TaskResult(TaskResult::Kind::summary, QStringLiteral("Summary"), body, std::nullopt,
                                   std::nullopt, rig.clock, outcome, std::nullopt));
            if (more)
                more(t);
        });
    }
    int agentComments(const QUuid& id, const QString& body) const {
        int n = 0;
        for (const Comment& c : rig.store->comments(id))
            n += c.author == Comment::Author::agent && c.body == body ? 1 : 0;
        return n;
    }
};

TEST_F(ResumeDirectRunsTest, InterruptedRunsComeBackPaused) {
    const QUuid working = withRun(DirectRun::State::working);
    const QUuid paused = withRun(DirectRun::State::paused, 9);
    const QUuid finished = withRun(DirectRun::State::finished);
    const QUuid completed = withRun(DirectRun::State::working);
    rig.store->complete(completed);
    rig.settle();

    resumeDirectRuns(directRunInputs(*rig.model));
    const std::optional<HandoffDraft> w = rig.model->handoffs()->handoffDraft(working);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isPaused);
    EXPECT_FALSE(w->isSample);
    EXPECT_EQ(w->localTurns, 4);
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::Working>(w->flow.state()));
    EXPECT_EQ(rig.task(working).directRun()->state, DirectRun::State::paused) << "written paused";
    ASSERT_TRUE(rig.model->handoffs()->handoffDraft(paused));
    EXPECT_EQ(rig.model->handoffs()->handoffDraft(paused)->localTurns, 9);
    EXPECT_FALSE(rig.model->handoffs()->handoffDraft(finished));
    EXPECT_FALSE(rig.model->handoffs()->handoffDraft(completed)) << "a completed task gets no draft";

    // Again: nothing new (the hand-off server route starting calls it too).
    const QUuid token = w->token;
    resumeDirectRuns(directRunInputs(*rig.model));
    EXPECT_EQ(rig.model->handoffs()->handoffDraft(working)->token, token);
}

TEST_F(ResumeDirectRunsTest, FinishedHandoffsGetTheirCommentOnceAndADraftWhileTheyWait) {
    struct Case {
        const char* name;
        Outcome outcome;
        QString body;
        std::function<void(TaskItem&)> more;
        bool draft;
        bool unread;
    };
    const Outcome question = Outcome::question({QStringLiteral("Which day?"), {QStringLiteral("Mon"), QStringLiteral("Tue")}, 0});
    const std::vector<Case> cases = {
        {"question waits", question, QStringLiteral("Which day?"), {}, true, false},
        {"ready waits", Outcome::ready(QStringLiteral("Copy"), QStringLiteral("Dear Sam")), QStringLiteral("Draft"), {}, true, false},
        {"yours is marked unread", Outcome::yours(QStringLiteral("Over to you")), QStringLiteral("Over to you"), {}, false, true},
        {"done with an empty body uses the detail line", Outcome::done(), QString(), {}, false, true},
        {"a stopped question gets no draft", question, QStringLiteral("Q"),
         [](TaskItem& t) {
             TaskResult r = *t.result();
             r.handoffStopped = true;
             t.setResult(r);
         },
         false, false},
        {"a question on a stopped run gets no draft", question, QStringLiteral("Q2"),
         [](TaskItem& t) {
             DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
             run.state = DirectRun::State::stopped;
             t.setDirectRun(run);
         },
         false, false},
        {"a waiting run's question is restored as finished", question, QStringLiteral("Q3"),
         [](TaskItem& t) {
             DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
             run.state = DirectRun::State::waiting;
             run.turns = 3;
             t.setDirectRun(run);
         },
         true, false},
    };
    QList<QUuid> ids;
    for (const Case& c : cases)
        ids << withOutcome(c.outcome, c.body, c.more);
    rig.settle();
    resumeDirectRuns(directRunInputs(*rig.model));
    resumeDirectRuns(directRunInputs(*rig.model));  // idempotent
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QString text = c.body.isEmpty() ? c.outcome.detailText() : c.body;
        EXPECT_EQ(agentComments(ids[i], text), 1) << c.name;
        const std::optional<HandoffDraft> draft = rig.model->handoffs()->handoffDraft(ids[i]);
        EXPECT_EQ(draft.has_value(), c.draft) << c.name;
        if (draft) {
            EXPECT_FALSE(draft->isPaused) << c.name;
            ASSERT_TRUE(draft->flow.outcome()) << c.name;
            EXPECT_EQ(*draft->flow.outcome(), c.outcome) << c.name;
        }
        EXPECT_EQ(rig.task(ids[i]).unread().value_or(false), c.unread) << c.name;
    }
    EXPECT_EQ(rig.model->handoffs()->handoffDraft(ids.last())->localTurns, 3);
}

TEST_F(ResumeDirectRunsTest, AnOwnersSameWordsDoNotCountAsTheComment) {
    const QUuid id = withOutcome(Outcome::yours(QStringLiteral("Back to you")), QStringLiteral("Back to you"));
    rig.store->addComment(QStringLiteral("Back to you"), id, std::nullopt, Comment::Author::user);
    resumeDirectRuns(directRunInputs(*rig.model));
    EXPECT_EQ(agentComments(id, QStringLiteral("Back to you")), 1);
    EXPECT_TRUE(rig.task(id).unread().value_or(false)) << "unread on the launch that adds the comment";

    // Seen and launched again: the comment is there, so it stays read.
    rig.store->update(id, [](TaskItem& t) { t.setUnread(std::nullopt); });
    resumeDirectRuns(directRunInputs(*rig.model));
    EXPECT_EQ(agentComments(id, QStringLiteral("Back to you")), 1);
    EXPECT_FALSE(rig.task(id).unread().value_or(false));
}

}  // namespace
}  // namespace qiro::test
