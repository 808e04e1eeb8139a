// The owner's follow-ups on a hand-off: answers (in range, out of range,
// waiting for a connection), words for every draft state and route,
// suggestions, ready drafts, the spending limit, the main follow-up and the
// looked line.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Base/IdText.h"
#include "app/Handoffs/model/HandoffRig.h"
#include "app/support/RowFakes.h"

#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"

#include <limits>

namespace qiro {
namespace {

using Outcome = AgentHandoff::Outcome;

AgentHandoff::Question question() {
    AgentHandoff::Question q;
    q.text = QStringLiteral("Which hotel?");
    q.options = {QStringLiteral("The cheap one"), QStringLiteral("The one by the sea")};
    q.suggested = 1;
    return q;
}

class FollowUpsTest : public test::HandoffFixture {
protected:
    QUuid task = rig.addTask(QStringLiteral("Book a hotel"));

    // A direct hand-off of the task, finished with `outcome` (none: working).
    void handOff(const std::optional<Outcome>& outcome = std::nullopt) {
        model.handoffs()->storeHandoffDraft(task, std::nullopt);  // a fresh hand-off, never a take-back
        model.handoffs()->handOffTask(task, false, false, nullptr);
        ASSERT_TRUE(model.handoffs()->handoffDraft(task));
        runs->started.clear();
        runs->ownerWords.clear();
        if (outcome)
            finishWith(task, *outcome);
    }
    QString state() const { return model.handoffs()->handoffStateName(idText(task)); }
    void giveResult() {
        rig.store->update(task, [](TaskItem& t) {
            t.setResult(TaskResult(TaskResult::Kind::summary, QStringLiteral("n"), QStringLiteral("b"), std::nullopt,
                                   std::nullopt, Instant{}, std::nullopt, std::nullopt));
        });
    }
    void giveDirectRun(DirectRun::State runState, std::optional<QString> pending = std::nullopt) {
        rig.store->update(task, [&](TaskItem& t) {
            DirectRun run;
            run.state = runState;
            run.pendingOwnerWords = pending;
            t.setDirectRun(run);
        });
    }
};

TEST_F(FollowUpsTest, AnsweringAQuestion) {
    struct Case {
        qint64 index;
        bool answered;
    };
    for (const Case c : {Case{-1, false}, Case{2, false}, Case{0, true}, Case{1, true}}) {
        SCOPED_TRACE(c.index);
        handOff(Outcome::question(question()));
        giveResult();
        const qsizetype before = comments(task).size();
        model.handoffs()->answerHandoffQuestion(task, c.index);
        if (!c.answered) {
            EXPECT_EQ(state(), QStringLiteral("question"));
            EXPECT_EQ(comments(task).size(), before) << "not even a comment";
            EXPECT_TRUE(runs->started.isEmpty());
            continue;
        }
        EXPECT_EQ(state(), QStringLiteral("working"));
        EXPECT_FALSE(rig.store->task(task)->result()) << "the result is gone";
        EXPECT_EQ(comments(task).constLast(), question().options.at(c.index));
        ASSERT_EQ(runs->ownerWords.size(), 1);
        EXPECT_EQ(runs->ownerWords.first(),
                  QStringLiteral("Kiv asked: Which hotel?\nOwner chose: ") + question().options.at(c.index));
        EXPECT_EQ(rig.store->comments(task).constLast().author, Comment::Author::user);
    }
    // On the server route the server gets the index; no direct run starts.
    runs->toServer = true;
    handOff(Outcome::question(question()));
    model.handoffs()->answerHandoffQuestion(task, 1);
    EXPECT_EQ(runs->answers, (QList<std::pair<QUuid, qint64>>{{task, 1}}));
    EXPECT_TRUE(runs->started.isEmpty());
}

TEST_F(FollowUpsTest, AnAnswerWithoutAConnectionWaitsAndRepeatsOnceConnected) {
    handOff(Outcome::question(question()));
    runs->routeState = {};
    const qsizetype before = comments(task).size();
    model.handoffs()->answerHandoffQuestion(task, 1);
    EXPECT_EQ(model.handoffs()->pendingConnectionTask(), task);
    EXPECT_EQ(model.handoffs()->pendingConnectionAnswer(), 1);
    EXPECT_EQ(comments(task).size(), before) << "no comment yet";
    EXPECT_EQ(state(), QStringLiteral("question"));
    // The key arrives: the answer is given, not a new hand-off.
    runs->routeState.hasRouterKey = true;
    model.handoffs()->routerKeyChanged();
    EXPECT_FALSE(model.handoffs()->pendingConnectionTask());
    EXPECT_FALSE(model.handoffs()->pendingConnectionAnswer());
    EXPECT_EQ(state(), QStringLiteral("working"));
    EXPECT_EQ(comments(task).constLast(), QStringLiteral("The one by the sea"));
    // Ending the wait forgets a waiting answer too.
    handOff(Outcome::question(question()));
    runs->routeState = {};
    model.handoffs()->answerHandoffQuestion(task, 0);
    model.handoffs()->cancelPendingConnection();
    EXPECT_FALSE(model.handoffs()->pendingConnectionAnswer());
}

TEST_F(FollowUpsTest, OwnerWordsByDraftStateAndRoute) {
    // A working direct run queues the words, joined with a blank line.
    handOff();
    giveDirectRun(DirectRun::State::working, QStringLiteral("first"));
    model.handoffs()->sendOwnerWords(QStringLiteral("second"), task);
    EXPECT_EQ(rig.store->task(task)->directRun()->pendingOwnerWords, QStringLiteral("first\n\nsecond"));
    EXPECT_EQ(comments(task).constLast(), QStringLiteral("second"));
    EXPECT_TRUE(runs->started.isEmpty()) << "no new run";
    giveDirectRun(DirectRun::State::paused);
    model.handoffs()->sendOwnerWords(QStringLiteral("alone"), task);
    EXPECT_EQ(rig.store->task(task)->directRun()->pendingOwnerWords, QStringLiteral("alone"));
    // A working server run gets a comment command.
    runs->toServer = true;
    model.handoffs()->sendOwnerWords(QStringLiteral("for the server"), task);
    EXPECT_EQ(runs->serverComments, (QList<std::pair<QUuid, QString>>{{task, QStringLiteral("for the server")}}));
    runs->toServer = false;
    // An awaiting draft reopens and a run starts with the words.
    handOff(Outcome::ready(QStringLiteral("Send"), QStringLiteral("Dear hotel")));
    giveResult();
    model.handoffs()->sendOwnerWords(QStringLiteral("shorter"), task);
    EXPECT_EQ(state(), QStringLiteral("working"));
    EXPECT_FALSE(rig.store->task(task)->result());
    EXPECT_EQ(runs->ownerWords, QStringList{QStringLiteral("shorter")});
    // A taken-back draft: only the comment.
    model.handoffs()->takeBackHandoff(task, true);
    runs->ownerWords.clear();
    model.handoffs()->sendOwnerWords(QStringLiteral("hello?"), task);
    EXPECT_EQ(comments(task).constLast(), QStringLiteral("hello?"));
    EXPECT_EQ(state(), QStringLiteral("takenBack"));
    EXPECT_TRUE(runs->ownerWords.isEmpty());
}

TEST_F(FollowUpsTest, SuggestionsAddOrDecline) {
    struct Case {
        QStringList titles;
        QString comment;
        int subtasks;
    };
    for (const Case& c : {Case{{QStringLiteral("  Call ")}, QStringLiteral("Added 1 subtask"), 1},
                          Case{{QStringLiteral(" "), QString()}, QStringLiteral("Added 0 subtasks"), 0},
                          Case{{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                QStringLiteral("e"), QStringLiteral("f")},
                               QStringLiteral("Added 5 subtasks"), 5}}) {
        SCOPED_TRACE(c.comment.toStdString());
        const QUuid parent = rig.addTask(QStringLiteral("parent"));
        model.handoffs()->handOffTask(parent, false, false, nullptr);
        finishWith(parent, Outcome::suggest(c.titles));
        model.handoffs()->addSuggestedSubtasks(parent);
        EXPECT_EQ(comments(parent).constLast(), c.comment);
        EXPECT_EQ(rig.store->children(parent).size(), c.subtasks);
        EXPECT_EQ(model.handoffs()->handoffStateName(idText(parent)), QStringLiteral("working"));
    }
    EXPECT_EQ(rig.store->children(task).size(), 0);
    // Declining on the server route answers with index 1.
    runs->toServer = true;
    handOff(Outcome::suggest({QStringLiteral("x")}));
    giveResult();
    model.handoffs()->declineHandoffSuggestions(task);
    EXPECT_EQ(state(), QStringLiteral("working"));
    EXPECT_FALSE(rig.store->task(task)->result());
    EXPECT_EQ(comments(task).constLast(), QStringLiteral("Not yet"));
    EXPECT_EQ(runs->answers, (QList<std::pair<QUuid, qint64>>{{task, 1}}));
    // Nothing for a draft that suggests nothing.
    const qsizetype before = comments(task).size();
    model.handoffs()->declineHandoffSuggestions(task);
    model.handoffs()->addSuggestedSubtasks(task);
    EXPECT_EQ(comments(task).size(), before);
}

TEST_F(FollowUpsTest, CopyingAndDecliningAReadyDraft) {
    auto clipboard = rig.clipboard;
    handOff(Outcome::ready(QStringLiteral("Send"), QStringLiteral("Dear hotel, ...")));
    giveResult();
    giveDirectRun(DirectRun::State::waiting, QStringLiteral("words"));
    runs->jobs.insert(task);
    model.handoffs()->copyReadyDraft(task);
    EXPECT_EQ(clipboard->texts, QStringList{QStringLiteral("Dear hotel, ...")});
    EXPECT_EQ(comments(task).constLast(), QStringLiteral("Copied"));
    EXPECT_FALSE(model.handoffs()->handoffDraft(task)) << "the draft is gone";
    EXPECT_FALSE(rig.store->task(task)->result());
    EXPECT_EQ(rig.store->task(task)->directRun()->state, DirectRun::State::finished);
    EXPECT_FALSE(rig.store->task(task)->directRun()->pendingOwnerWords);
    EXPECT_EQ(runs->cancelled, (QList<std::pair<QUuid, bool>>{{task, true}}));
    // Declining leaves "Not yet"; a working draft is left alone.
    handOff(Outcome::ready(QStringLiteral("Send"), QStringLiteral("x")));
    const quint64 revision = model.rows()->agentRevision();
    model.handoffs()->declineReadyHandoff(task);
    EXPECT_GT(model.rows()->agentRevision(), revision);
    EXPECT_EQ(comments(task).constLast(), QStringLiteral("Not yet"));
    handOff();
    const qsizetype before = comments(task).size();
    model.handoffs()->declineReadyHandoff(task);
    model.handoffs()->copyReadyDraft(task);
    EXPECT_EQ(comments(task).size(), before);
    EXPECT_TRUE(model.handoffs()->handoffDraft(task));
    EXPECT_EQ(clipboard->texts.size(), 1);
}

TEST_F(FollowUpsTest, ContinuingAtTheLimit) {
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max() - 500'000;
    struct Case {
        std::optional<std::int64_t> limit;
        bool atLimit;
        DirectRun::Mode mode;
        std::optional<std::int64_t> after;  // none: nothing changes
    };
    for (const Case& c : {Case{std::nullopt, true, DirectRun::Mode::openRouter, 1'000'000},
                          Case{2'000'000, true, DirectRun::Mode::openRouter, 2'500'000},
                          Case{highest, true, DirectRun::Mode::openRouter, std::numeric_limits<std::int64_t>::max()},
                          Case{highest + 1, true, DirectRun::Mode::openRouter, std::nullopt},
                          Case{2'000'000, false, DirectRun::Mode::openRouter, std::nullopt},
                          Case{2'000'000, true, DirectRun::Mode::localModel, std::nullopt}}) {
        SCOPED_TRACE(c.limit.value_or(-1));
        const QUuid id = rig.addTask(QStringLiteral("research"));
        rig.store->update(id, [&](TaskItem& t) {
            DirectRun run;
            run.mode = c.mode;
            run.state = DirectRun::State::paused;
            run.limitMicros = c.limit;
            run.atLimit = c.atLimit ? std::optional(true) : std::nullopt;
            t.setDirectRun(run);
        });
        runs->started.clear();
        model.handoffs()->continueAtLimit(id);
        const DirectRun run = *rig.store->task(id)->directRun();
        if (!c.after) {
            EXPECT_EQ(run.limitMicros, c.limit);
            EXPECT_TRUE(runs->started.isEmpty());
            continue;
        }
        EXPECT_EQ(run.limitMicros, c.after);
        EXPECT_FALSE(run.atLimit);
        EXPECT_EQ(runs->started, QList<QUuid>{id}) << "handed off again";
    }
}

TEST_F(FollowUpsTest, TheMainFollowUpAndKeepWatching) {
    // done: completes the task.
    handOff(Outcome::done());
    model.handoffs()->performHandoffFollowUp(task);
    EXPECT_TRUE(model.completion()->isPendingCompletion(task) || rig.store->task(task)->isCompleted());
    // question: the suggested answer.
    const QUuid asked = rig.addTask(QStringLiteral("asked"));
    model.handoffs()->handOffTask(asked, false, false, nullptr);
    finishWith(asked, Outcome::question(question()));
    model.handoffs()->performHandoffFollowUp(asked);
    EXPECT_EQ(comments(asked).constLast(), QStringLiteral("The one by the sea"));
    // ready: nothing.
    const QUuid ready = rig.addTask(QStringLiteral("ready"));
    model.handoffs()->handOffTask(ready, false, false, nullptr);
    finishWith(ready, Outcome::ready(QStringLiteral("a"), QStringLiteral("b")));
    const qsizetype before = comments(ready).size();
    model.handoffs()->performHandoffFollowUp(ready);
    EXPECT_EQ(comments(ready).size(), before);
    EXPECT_EQ(model.handoffs()->handoffStateName(idText(ready)), QStringLiteral("ready"));
    // While a ready result waits it is the follow-up: a proposed learned line is not offered.
    const auto proposeLine = [&](const QUuid& id) {
        rig.store->addComment(QStringLiteral("I'll remember that"), id, std::nullopt, Comment::Author::agent,
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              LearnedLine(QStringLiteral("Prefers the sea"), QStringLiteral("What Kiv learned"),
                                          LearnedLine::Home::brief, LearnedLine::State::asked, std::nullopt));
    };
    proposeLine(ready);
    EXPECT_FALSE(model.handoffs()->learnedLineComment(ready)) << "the ready result comes first";
    // Otherwise a proposed learned line wins; in the Inbox it goes to About me.
    const QUuid learned = rig.addTask(QStringLiteral("learned"));
    model.handoffs()->handOffTask(learned, false, false, nullptr);
    finishWith(learned, Outcome::done());
    proposeLine(learned);
    ASSERT_TRUE(model.handoffs()->learnedLineComment(learned));
    model.handoffs()->performHandoffFollowUp(learned);
    EXPECT_TRUE(rig.store->aboutMe().contains(QStringLiteral("Prefers the sea")));
    EXPECT_FALSE(model.handoffs()->learnedLineComment(learned)) << "no longer asked";
    // Keep watching: the owner's comment, then a new hand-off.
    const QUuid watched = rig.addTask(QStringLiteral("watched"));
    runs->started.clear();
    model.handoffs()->keepWatching(watched);
    EXPECT_EQ(comments(watched).constLast(), QStringLiteral("Keep watching"));
    EXPECT_EQ(runs->started, QList<QUuid>{watched});
}

TEST_F(FollowUpsTest, TheLookedLine) {
    EXPECT_FALSE(model.handoffs()->lookedLine(task)) << "not asleep";
    model.rows()->handoffState().setAsleep(task, true, 0);
    EXPECT_FALSE(model.handoffs()->lookedLine(task)) << "0 is no time";
    // 2026-03-05 12:00 UTC in milliseconds since 1970.
    model.rows()->handoffState().setAsleep(task, true, 1772712000000.0);
    const std::optional<QString> line = model.handoffs()->lookedLine(task);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->startsWith(QStringLiteral("Looked "))) << line->toStdString();
    EXPECT_TRUE(line->endsWith(QStringLiteral(" \u00B7 nothing new"))) << line->toStdString();
    EXPECT_TRUE(line->contains(QStringLiteral("5"))) << line->toStdString();
    EXPECT_EQ(model.handoffs()->lookedLine(idText(task)), *line);
    model.rows()->handoffState().setAsleep(task, false);
    EXPECT_FALSE(model.handoffs()->lookedLine(task));
}

}  // namespace
}  // namespace qiro
