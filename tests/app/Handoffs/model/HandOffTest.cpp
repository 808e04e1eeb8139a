// Handing a task to the assistant and taking it back: the draft rules, the
// wait for a connection, the reveal delay of the wake, take-back summaries,
// finishing a hand-off and the assistant's comments.

#include "app/Handoffs/model/HandoffRig.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/HoldWakeClip.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Assistant/SystemWords.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::HandoffFixture;
using Outcome = AgentHandoff::Outcome;

class HandOffTest : public HandoffFixture {
protected:
    QUuid a = rig.addTask(QStringLiteral("Book the venue"), [](TaskItem& t) { t.setDescription("Ask twice"); });
};

TEST_F(HandOffTest, StoringADraftGivesANewTokenAndOnlyAddingOrRemovingMovesTheRevision) {
    QSignalSpy revisions(model.rows(), &RowInputs::agentRevisionChanged);
    const quint64 start = model.rows()->agentRevision();
    HandoffDraft d({}, {}, 0);
    const QUuid made = d.token;
    model.handoffs()->storeHandoffDraft(a, d);
    EXPECT_NE(draft(a).token, made);
    const QUuid first = draft(a).token;
    model.handoffs()->storeHandoffDraft(a, draft(a));
    EXPECT_NE(draft(a).token, first) << "the same draft stored again is a new draft";
    EXPECT_EQ(model.rows()->agentRevision(), start + 2);
    model.handoffs()->modifyHandoffDraft(a, [](HandoffDraft& d) { d.isExpanded = true; });
    EXPECT_EQ(model.rows()->agentRevision(), start + 2);
    model.handoffs()->storeHandoffDraft(a, std::nullopt);
    model.handoffs()->storeHandoffDraft(a, std::nullopt);  // nothing to remove: no change
    EXPECT_EQ(model.rows()->agentRevision(), start + 3);
    EXPECT_EQ(revisions.count(), 3);
}

TEST_F(HandOffTest, OpenAndAwaitingFollowTheFlow) {
    struct Case {
        std::function<void(AgentHandoff&)> make;
        bool open;
        bool awaits;
        const char* state;
    };
    const Case cases[] = {
        {[](AgentHandoff&) {}, true, false, "working"},
        {[](AgentHandoff& f) { f.finish(Outcome::ready("Send", "Hi")); }, true, true, "ready"},
        {[](AgentHandoff& f) { f.finish(Outcome::question({"Which?", {"A", "B"}, 1})); }, true, true, "question"},
        {[](AgentHandoff& f) { f.finish(Outcome::suggest({"x"})); }, true, true, "suggest"},
        {[](AgentHandoff& f) { f.finish(Outcome::yours("No")); }, false, false, "yours"},
        {[](AgentHandoff& f) { f.finish(Outcome::done()); }, false, false, "done"},
        {[](AgentHandoff& f) { f.takeBack(); }, false, false, "takenBack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        HandoffDraft d({}, {}, 0);
        c.make(d.flow);
        EXPECT_EQ(d.isOpen(), c.open);
        model.handoffs()->storeHandoffDraft(a, d);
        EXPECT_EQ(model.handoffs()->handoffAwaitsOwner(a), c.awaits);
        EXPECT_EQ(model.handoffs()->handoffStateName(a.toString(QUuid::WithoutBraces).toUpper()), QString::fromLatin1(c.state));
    }
    model.handoffs()->storeHandoffDraft(a, std::nullopt);
    EXPECT_FALSE(model.handoffs()->handoffAwaitsOwner(a));
}

TEST_F(HandOffTest, HandingOffMakesAWorkingDraftAndStartsTheRun) {
    rig.store->update(a, [](TaskItem& t) {
        t.setUnread(true);
        TaskResult r(TaskResult::Kind::summary, {}, "old", {}, {}, Instant{0}, Outcome::done(), {});
        r.handoffStopped = true;
        t.setResult(r);
    });
    model.sidePane()->setOpenTask(a);
    model.selection()->setSelectedTask(std::nullopt);
    runs->jobs.insert(a);
    model.handoffs()->handOffTask(a, false, false, nullptr);

    const HandoffDraft d = draft(a);
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::Working>(d.flow.state()));
    EXPECT_FALSE(d.isSample);
    EXPECT_EQ(d.originalDescription(), QStringLiteral("Ask twice"));
    EXPECT_EQ(d.targetDescription(), QString());
    EXPECT_EQ(d.revealAfter, 0) << "no wake played, none pending";
    EXPECT_EQ(runs->started, QList<QUuid>{a});
    EXPECT_THAT(runs->cancelled, testing::ElementsAre(std::pair{a, false})) << "the old job's entry stays";
    EXPECT_EQ(model.selection()->selectedTask(), a);
    EXPECT_FALSE(rig.task(a).unread());
    EXPECT_FALSE(rig.task(a).result()) << "a result from a hand-off goes";
    EXPECT_TRUE(model.preferences()->hasHandedTaskToKiv());
}

TEST_F(HandOffTest, TasksThatCannotBeHandedOffStayAsTheyAre) {
    const QUuid done = rig.addTask(QStringLiteral("done"), [](TaskItem& t) { t.setCompletedAt(Instant{1}); });
    model.handoffs()->handOffTask(done, false, true, nullptr);
    model.completion()->completeTask(a);  // pending now
    model.handoffs()->handOffTask(a, false, true, nullptr);
    model.handoffs()->handOffTask(QUuid::createUuid(), false, true, nullptr);
    EXPECT_TRUE(model.handoffs()->handoffDrafts().isEmpty());
    EXPECT_TRUE(runs->started.isEmpty());
}

TEST_F(HandOffTest, HoldingAnOpenHandOffTakesItBackAndAClosedOneHandsOffAgain) {
    model.handoffs()->handOffTask(a, false, false, nullptr);
    model.handoffs()->handOffTask(a, false, false, nullptr);
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::TakenBack>(draft(a).flow.state()));
    EXPECT_EQ(comments(a), QStringList{QStringLiteral("Took it back")});

    const QUuid before = draft(a).token;
    model.handoffs()->handOffTask(a, false, false, nullptr);
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::Working>(draft(a).flow.state()));
    EXPECT_NE(draft(a).token, before);

    finishWith(a, Outcome::ready("Send", "Draft"));
    model.handoffs()->handOffTask(a, false, false, nullptr);
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::TakenBack>(draft(a).flow.state()));

    model.handoffs()->storeHandoffDraft(a, HandoffDraft({}, {}, 0));
    finishWith(a, Outcome::yours("Needs you"));
    model.handoffs()->handOffTask(a, false, false, nullptr);
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::Working>(draft(a).flow.state()));
    EXPECT_EQ(runs->started.size(), 3);
}

TEST_F(HandOffTest, WithoutAConnectionTheTaskWaitsAndTheNextHandOffRevealsAfterThePendingWake) {
    runs->routeState = {};
    auto clip = std::make_unique<HoldWakeClip>(rig.scheduler);
    model.handoffs()->setConnectionError(QStringLiteral("old"));
    model.handoffs()->handOffTask(a, true, true, clip.get());
    EXPECT_TRUE(model.handoffs()->handoffDrafts().isEmpty());
    EXPECT_EQ(model.handoffs()->pendingConnectionTask(), a);
    EXPECT_EQ(model.handoffs()->pendingWakeReduced(), true);
    EXPECT_EQ(model.handoffs()->pendingWakeClip(), clip.get());
    EXPECT_FALSE(model.handoffs()->connectionError());
    EXPECT_TRUE(model.handoffs()->showsConnectionPrompt());

    // Connected now; a hand-off that plays no wake still waits for the
    // pending one (reduced: 0.2 s) and consumes it.
    runs->routeState.hasRouterKey = true;
    model.handoffs()->setPendingConnectionTask(std::nullopt);
    const double now = model.uptime();
    model.handoffs()->handOffTask(a, false, false, clip.get());
    EXPECT_DOUBLE_EQ(draft(a).revealAfter, now + 0.2);
    EXPECT_FALSE(model.handoffs()->pendingWakeReduced());
    EXPECT_EQ(clip->mode(), HoldWakeClip::Mode::wake);

    const QUuid b = rig.addTask(QStringLiteral("b"));
    model.handoffs()->handOffTask(b, false, true, nullptr);
    EXPECT_DOUBLE_EQ(draft(b).revealAfter, now + 0.9);
}

TEST_F(HandOffTest, CancellingTheWaitDrainsTheClipAndClearsThePendingState) {
    runs->routeState = {};
    auto clip = std::make_unique<HoldWakeClip>(rig.scheduler);
    clip->press(false, model.uptime());
    rig.advance(0.7);
    clip->release(true, model.uptime());
    model.handoffs()->handOffTask(a, false, true, clip.get());
    model.handoffs()->cancelPendingConnection();
    EXPECT_EQ(clip->mode(), HoldWakeClip::Mode::drain);
    EXPECT_FALSE(model.handoffs()->pendingConnectionTask());
    EXPECT_FALSE(model.handoffs()->pendingWakeReduced());
    EXPECT_FALSE(model.handoffs()->pendingWakeClip());
}

TEST_F(HandOffTest, OnlyTheFirstHandOffEverSavesTheViewPreferences) {
    QSignalSpy handed(model.preferences(), &Preferences::hasHandedTaskToKivChanged);
    model.handoffs()->handOffTask(a, false, false, nullptr);
    model.handoffs()->handOffTask(rig.addTask(QStringLiteral("b")), false, false, nullptr);
    EXPECT_EQ(handed.count(), 1);
}

TEST_F(HandOffTest, TakingBackADirectRemoteRunKeepsItsPartialTextAsASummary) {
    model.handoffs()->handOffTask(a, false, false, nullptr);
    rig.store->update(a, [](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, QStringLiteral("m"));
        run.partialText = QStringLiteral("Found [two venues](https://x.test/a) nearby");
        run.sources = OpenRouterSources{{QUrl("https://a.test/1"), "Hall [north]"}, {QUrl("https://b.test/"), "Barn"}};
        run.pendingOwnerWords = QStringLiteral("hurry");
        t.setDirectRun(run);
    });
    runs->jobs.insert(a);
    model.handoffs()->takeBackHandoff(a, false);

    const QString text = QStringLiteral(
        "Found two venues nearby\n\nSources\n1. [Hall \\[north\\]](https://a.test/1)\n2. [Barn](https://b.test/)");
    const TaskItem t = rig.task(a);
    ASSERT_TRUE(t.result());
    EXPECT_EQ(t.result()->body, text);
    EXPECT_EQ(t.result()->note, QStringLiteral("Stopped · yours again"));
    EXPECT_EQ(t.result()->kind, TaskResult::Kind::summary);
    EXPECT_EQ(t.result()->sources->size(), 2);
    EXPECT_EQ(comments(a), (QStringList{text, QStringLiteral("Took it back")}));
    EXPECT_EQ(t.directRun()->state, DirectRun::State::stopped);
    EXPECT_FALSE(t.directRun()->pendingOwnerWords);
    EXPECT_FALSE(t.directRun()->partialText);
    EXPECT_FALSE(t.directRun()->sources);
    EXPECT_THAT(runs->cancelled, testing::ElementsAre(std::pair{a, true}));
    EXPECT_TRUE(runs->stopped.isEmpty());
}

TEST_F(HandOffTest, TakingBackAServerHandOffStopsItAndMakesNoSummary) {
    runs->toServer = true;
    model.handoffs()->handOffTask(a, false, false, nullptr);
    rig.store->update(a, [](TaskItem& t) {
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, {});
        run.partialText = QStringLiteral("half");
        t.setDirectRun(run);
    });
    model.handoffs()->takeBackHandoff(a, true);
    EXPECT_EQ(runs->stopped, QList<QUuid>{a});
    EXPECT_FALSE(rig.task(a).result());
    EXPECT_TRUE(comments(a).isEmpty()) << "quiet: no comment either";
}

TEST_F(HandOffTest, FinishingPutsTheKeptResultBackMarkedStopped) {
    model.handoffs()->handOffTask(a, false, false, nullptr);
    rig.store->update(a, [](TaskItem& t) {
        t.setResult(TaskResult(TaskResult::Kind::draft, "n", "body", {}, {}, Instant{0}, Outcome::ready("a", "b"), {}));
    });
    model.handoffs()->finishHandoff(a);
    const TaskItem t = rig.task(a);
    ASSERT_TRUE(t.result());
    EXPECT_EQ(t.result()->body, QStringLiteral("body"));
    EXPECT_EQ(t.result()->handoffStopped, true);
    ASSERT_TRUE(draft(a).flow.outcome());
    EXPECT_TRUE(draft(a).flow.outcome()->as<Outcome::Done>());
    EXPECT_TRUE(comments(a).isEmpty());
}

TEST_F(HandOffTest, TheAssistantsCommentSkipsAnExactRepeatOfItsLastOne) {
    struct Step {
        QString text;
        std::optional<QString> draft;
        std::optional<QString> recipient;
        bool always;
        bool added;
    };
    const Step steps[] = {
        {"Sent", {}, {}, false, true},
        {"Sent", {}, {}, false, false},
        {"Sent", {}, {}, true, true},
        {"Sent", {}, QString(), false, false},  // an empty recipient is no recipient
        {"Sent", {}, QStringLiteral("a@b.test"), false, true},
        {"Sent", {}, QStringLiteral("a@b.test"), false, false},
        {"Sent", QStringLiteral("Hi"), QStringLiteral("a@b.test"), false, true},
        {"Sent", QString(), QStringLiteral("a@b.test"), false, true},  // an empty draft is still a draft
    };
    int expected = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text.toStdString());
        model.handoffs()->recordHandoffResult(s.text, a, s.draft, s.recipient, false, s.always);
        expected += s.added ? 1 : 0;
        EXPECT_EQ(rig.store->comments(a).size(), expected);
    }
    // An owner's comment in between does not hide the assistant's last one.
    rig.addComment(a, QStringLiteral("mine"));
    model.handoffs()->recordHandoffResult("Sent", a, QString(), QStringLiteral("a@b.test"), false, false);
    EXPECT_EQ(rig.store->comments(a).size(), expected + 1);
    EXPECT_FALSE(rig.store->comments(a).constLast().draftTo.has_value() &&
                 rig.store->comments(a).constLast().draftTo->isEmpty());
}

TEST_F(HandOffTest, AFixedNoticeIsPostedAsASystemComment) {
    const QString notice = SystemWords::runNotices().constFirst();
    model.handoffs()->recordHandoffResult(notice, a, {}, {}, false, true);
    model.handoffs()->recordHandoffResult(QStringLiteral("An answer"), a, {}, {}, false, true);
    model.handoffs()->recordHandoffResult(QStringLiteral("Forced"), a, {}, {}, true, true);
    const QList<Comment> all = rig.store->comments(a);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].system, true);
    EXPECT_FALSE(all[1].system);
    EXPECT_EQ(all[2].system, true);
    EXPECT_EQ(all[0].author, Comment::Author::agent);
}

}  // namespace
}  // namespace qiro
