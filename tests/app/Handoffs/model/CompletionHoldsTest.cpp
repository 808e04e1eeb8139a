// Completion holds: what completing a task holds, and what undoing the
// completion gives back (the hand-off as it was, or the task back with the
// owner and a word why).

#include "app/Handoffs/model/HandoffRig.h"
#include "support/DiskHold.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::HandoffFixture;
using Outcome = AgentHandoff::Outcome;
using ::testing::UnorderedElementsAre;

const QString kCannotResume = QStringLiteral("Task reopened. Kiv can\u2019t resume; it\u2019s yours again.");

class CompletionHoldsTest : public HandoffFixture {
protected:
    QList<QUuid> heldIDs(const CompletionHolds& holds) const { return holds.keys(); }
    void workingDraft(const QUuid& id) { model.handoffs()->handOffTask(id, false, false, nullptr); }
    void undo() {
        model.undoToasts()->undoManager()->undo();
        rig.advance(0);
    }
};

TEST_F(CompletionHoldsTest, WhoIsHeldFollowsRepetitionAndForever) {
    const QUuid parent = rig.addTask(QStringLiteral("weekly"), [](TaskItem& t) {
        t.setDue(Due(Instant{900'000'000}, false, "every week", true));
    });
    const QUuid child = rig.addTask(QStringLiteral("child"), parent);
    const QUuid grandchild = rig.addTask(QStringLiteral("grandchild"), child);
    const QUuid closed = rig.addTask(QStringLiteral("closed"), parent);
    const QUuid underClosed = rig.addTask(QStringLiteral("under closed"), closed);
    const QUuid plain = rig.addTask(QStringLiteral("plain child"), parent);
    rig.store->update(closed, [](TaskItem& t) { t.setCompletedAt(Instant{1}); });
    for (const QUuid& id : {parent, child, grandchild, closed, underClosed})
        model.handoffs()->storeHandoffDraft(id, HandoffDraft({}, {}, 0));
    rig.store->update(plain, [](TaskItem&) {});

    EXPECT_THAT(heldIDs(model.completion()->holdsByTask(parent, false)), UnorderedElementsAre(parent));
    EXPECT_THAT(heldIDs(model.completion()->holdsByTask(parent, true)),
                UnorderedElementsAre(parent, child, grandchild));
    // Without a repeating due the descendants always come along.
    EXPECT_THAT(heldIDs(model.completion()->holdsByTask(child, false)), UnorderedElementsAre(child, grandchild));
    EXPECT_TRUE(model.completion()->holdsByTask(plain, false).isEmpty());
    EXPECT_TRUE(model.completion()->holdsByTask(QUuid::createUuid(), true).isEmpty());
}

TEST_F(CompletionHoldsTest, EachReasonToHoldAndWhetherItCanBePutBack) {
    struct Case {
        const char* name;
        std::function<void(const QUuid&)> make;
        bool held;
        bool restorable;
    };
    const Case cases[] = {
        {"nothing", [](const QUuid&) {}, false, false},
        {"working draft", [&](const QUuid& id) { workingDraft(id); }, true, false},
        {"paused draft", [&](const QUuid& id) {
             workingDraft(id);
             model.handoffs()->modifyHandoffDraft(id, [](HandoffDraft& d) { d.isPaused = true; });
         }, true, true},
        {"sample draft", [&](const QUuid& id) { model.handoffs()->storeHandoffDraft(id, HandoffDraft({}, {}, 0)); }, true, true},
        {"sample draft with a server run", [&](const QUuid& id) {
             model.handoffs()->storeHandoffDraft(id, HandoffDraft({}, {}, 0));
             runs->serverRuns.insert(id);
         }, true, false},
        {"finished draft", [&](const QUuid& id) {
             workingDraft(id);
             finishWith(id, Outcome::ready("Send", "d"));
         }, true, true},
        {"finished draft with a server run", [&](const QUuid& id) {
             workingDraft(id);
             finishWith(id, Outcome::ready("Send", "d"));
             runs->serverRuns.insert(id);
         }, true, false},
        {"server run only", [&](const QUuid& id) { runs->serverRuns.insert(id); }, true, false},
        {"job only", [&](const QUuid& id) { runs->jobs.insert(id); }, true, false},
        {"status working", [&](const QUuid& id) { rig.store->update(id, [](TaskItem& t) { t.setStatus(TaskStatus::working); }); }, true, false},
        {"working direct run", [&](const QUuid& id) {
             rig.store->update(id, [](TaskItem& t) {
                 t.setDirectRun(DirectRun(QUuid::createUuid(), t.id(), DirectRun::Mode::localModel, {}));
             });
         }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid id = rig.addTask(QString::fromLatin1(c.name));
        c.make(id);
        const CompletionHolds holds = model.completion()->holdsByTask(id, false);
        ASSERT_EQ(holds.contains(id), c.held);
        if (c.held) {
            EXPECT_EQ(holds[id].restorable, c.restorable);
        }
    }
}

TEST_F(CompletionHoldsTest, UndoingAWorkingHandOffsCompletionGivesTheTaskBackWithAWord) {
    const QUuid id = rig.addTask(QStringLiteral("book"));
    workingDraft(id);
    model.completion()->completeTask(id);
    ASSERT_TRUE(draft(id).flow.outcome());
    EXPECT_TRUE(draft(id).flow.outcome()->as<Outcome::Done>()) << "completing finishes the hand-off";
    const QUuid heldToken = draft(id).token;

    undo();
    const HandoffDraft back = draft(id);
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::TakenBack>(back.flow.state()));
    EXPECT_NE(back.token, heldToken);
    const QList<Comment> comments = rig.store->comments(id);
    ASSERT_FALSE(comments.isEmpty());
    EXPECT_EQ(comments.constLast().body, kCannotResume);
    EXPECT_EQ(comments.constLast().author, Comment::Author::agent);
    EXPECT_EQ(comments.constLast().system, true);
    ASSERT_TRUE(model.undoToasts()->undoToast());
    EXPECT_EQ(model.undoToasts()->undoToast()->text, kCannotResume);
    EXPECT_FALSE(model.undoToasts()->undoToast()->allowsUndo);
    EXPECT_EQ(rig.task(id).status(), TaskStatus::open);
}

// Undoing a hand-off's completion puts the task back at once; its write
// follows without holding the window.
TEST_F(CompletionHoldsTest, UndoingAHandOffsCompletionDoesNotWaitForTheDisk) {
    const QUuid id = rig.addTask(QStringLiteral("book"));
    workingDraft(id);
    model.completion()->completeTask(id);
    rig.settle();
    EXPECT_TRUE(test::returnsWhileDiskHeld(*rig.disk, [&] { undo(); })) << "the undo waited for the disk";
    EXPECT_EQ(rig.task(id).status(), TaskStatus::open);
    rig.disk->releaseSaves();
    rig.settle();
    const std::optional<Snapshot> written = rig.disk->document(test::kRigStoreFile);
    ASSERT_TRUE(written);
    const auto row = std::find_if(written->tasks.cbegin(), written->tasks.cend(),
                                  [&](const TaskItem& t) { return t.id() == id; });
    ASSERT_NE(row, written->tasks.cend());
    EXPECT_EQ(row->status(), TaskStatus::open) << "and is written";
}

TEST_F(CompletionHoldsTest, UndoingAFinishedHandOffsCompletionPutsItBackAsItWas) {
    const QUuid id = rig.addTask(QStringLiteral("reply"));
    workingDraft(id);
    finishWith(id, Outcome::ready("Send", "Dear"));
    rig.store->update(id, [](TaskItem& t) {
        t.setStatus(TaskStatus::needsApproval);
        t.setCompletedByOrlo(true);
        DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, {});
        run.state = DirectRun::State::finished;
        t.setDirectRun(run);
        t.setResult(TaskResult(TaskResult::Kind::draft, "n", "Dear", {}, {}, Instant{0}, Outcome::ready("Send", "Dear"), {}));
    });
    const HandoffDraft before = draft(id);
    model.completion()->completeTask(id);
    EXPECT_EQ(rig.task(id).result()->handoffStopped, true);
    undo();
    const HandoffDraft back = draft(id);
    EXPECT_EQ(back.flow, before.flow);
    EXPECT_NE(back.token, before.token);
    const TaskItem t = rig.task(id);
    EXPECT_EQ(t.status(), TaskStatus::needsApproval);
    EXPECT_EQ(t.directRun()->state, DirectRun::State::finished);
    EXPECT_EQ(t.completedByOrlo(), true);
    EXPECT_FALSE(t.result()->handoffStopped);
    EXPECT_THAT(rig.store->comments(id), ::testing::IsEmpty());
    EXPECT_FALSE(model.undoToasts()->undoToast() && model.undoToasts()->undoToast()->text == kCannotResume);
}

TEST_F(CompletionHoldsTest, ATaskHeldWithoutADraftComesBackWithATakenBackSampleDraft) {
    const QUuid id = rig.addTask(QStringLiteral("server"), [](TaskItem& t) { t.setDescription("notes"); });
    runs->serverRuns.insert(id);
    model.completion()->completeTask(id);
    undo();
    const HandoffDraft back = draft(id);
    EXPECT_TRUE(back.isSample);
    EXPECT_TRUE(std::holds_alternative<AgentHandoff::TakenBack>(back.flow.state()));
    EXPECT_EQ(back.originalDescription(), QStringLiteral("notes"));
}

TEST_F(CompletionHoldsTest, RestoringDoesNothingForATaskHandedOffAgainDeletedOrStillCompleted) {
    const QUuid id = rig.addTask(QStringLiteral("x"));
    workingDraft(id);
    const CompletionHold hold = model.completion()->holdsByTask(id, false)[id];
    model.handoffs()->finishHandoff(id);
    // Handed off again meanwhile: its open draft stays.
    model.handoffs()->storeHandoffDraft(id, HandoffDraft({}, {}, 0));
    const QUuid token = draft(id).token;
    model.completion()->restoreHold(hold, id);
    EXPECT_EQ(draft(id).token, token);
    // Still completed.
    finishWith(id, Outcome::done());
    rig.store->update(id, [](TaskItem& t) { t.setCompletedAt(Instant{5}); });
    model.completion()->restoreHold(hold, id);
    EXPECT_TRUE(draft(id).flow.outcome()->as<Outcome::Done>());
    // Gone.
    model.completion()->restoreHold(hold, QUuid::createUuid());
    EXPECT_TRUE(rig.store->comments(id).isEmpty());
}

TEST_F(CompletionHoldsTest, ReleasingConsumesTheEntrySoASecondUndoChangesNothing) {
    const QUuid id = rig.addTask(QStringLiteral("x"));
    workingDraft(id);
    model.completion()->completeTask(id);
    ASSERT_TRUE(model.completion()->completionHolds().contains(id));
    model.completion()->releaseHolds(id);
    EXPECT_FALSE(model.completion()->completionHolds().contains(id));
    const qsizetype comments = rig.store->comments(id).size();
    model.completion()->releaseHolds(id);
    EXPECT_EQ(rig.store->comments(id).size(), comments);
}

TEST_F(CompletionHoldsTest, TheToastArrivesAfterTheRestoreNotInsideIt) {
    const QUuid id = rig.addTask(QStringLiteral("x"));
    workingDraft(id);
    const CompletionHold hold = model.completion()->holdsByTask(id, false)[id];
    model.handoffs()->finishHandoff(id);
    model.completion()->restoreHold(hold, id);
    EXPECT_FALSE(model.undoToasts()->undoToast()) << "the toast comes later, not inside the restore";
    rig.advance(0);
    ASSERT_TRUE(model.undoToasts()->undoToast());
}

}  // namespace
}  // namespace qiro
