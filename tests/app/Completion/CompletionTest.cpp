// Completion bookkeeping over a manual scheduler: the five-second hold, its
// journal, Undo and Redo before and after the commit, bulk and repeating
// completion, the assistant's completion mark and the press state.

#include "app/support/ModelRig.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Instant.h"

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <QHash>

namespace qiro {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::ModelRig;

class CompletionTest : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
    Completion& completion = *model.completion();
    UndoManager& undo = *model.undoToasts()->undoManager();
    QUuid a = rig.addTask(QStringLiteral("a"));

    bool pending(const QUuid& id) const {
        const bool inSet = completion.pendingCompletions().contains(id);
        // The three bookkeeping fields hold the same ids.
        EXPECT_EQ(inSet, completion.pendingCompletionDates().contains(id));
        EXPECT_EQ(inSet, completion.hasCompletionJob(id));
        return inSet;
    }
    bool completed(const QUuid& id) const { return rig.task(id).isCompleted(); }
    qsizetype records() const { return rig.store->snapshot().completions.size(); }
    QList<QUuid> journaled() {
        rig.settle();
        return rig.journal->ids();
    }
};

TEST_F(CompletionTest, TwoClicksWithinTheHoldLeaveTheStoreAndTheJournalAlone) {
    completion.completeTask(a);
    EXPECT_TRUE(pending(a));
    EXPECT_FALSE(completed(a)) << "the store has not seen it yet";
    EXPECT_THAT(journaled(), ElementsAre(a));
    rig.advance(2);
    completion.completeTask(a);
    EXPECT_FALSE(pending(a));
    EXPECT_THAT(journaled(), IsEmpty());
    rig.advance(10);
    EXPECT_FALSE(completed(a));
    EXPECT_EQ(records(), 0);
}

TEST_F(CompletionTest, TheHoldCommitsOnceAfterFiveSeconds) {
    rig.page->order = {a};
    completion.completeTask(a);
    EXPECT_TRUE(model.page()->pageRetained().contains(a)) << "the row stays on the page until the commit";
    EXPECT_EQ(completion.pendingCompletionDates().value(a), rig.clock) << "the date of the click";
    rig.advance(4.9);
    EXPECT_FALSE(completed(a));
    rig.advance(0.1);
    EXPECT_TRUE(completed(a));
    EXPECT_EQ(records(), 1);
    EXPECT_FALSE(pending(a));
    EXPECT_FALSE(model.page()->pageRetained().contains(a));
    EXPECT_THAT(journaled(), IsEmpty());
    rig.advance(10);
    EXPECT_EQ(records(), 1);
}

TEST_F(CompletionTest, ATaskNotOnThePageIsNotRetained) {
    completion.completeTask(a);
    EXPECT_FALSE(model.page()->pageRetained().contains(a));
}

TEST_F(CompletionTest, UndoWithinTheHoldTakesItBackAndRedoStartsANewHold) {
    completion.completeTask(a);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Complete task"));
    rig.advance(3);
    model.undoToasts()->undo();
    EXPECT_FALSE(pending(a));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Complete task"));
    model.undoToasts()->redo();
    EXPECT_TRUE(pending(a));
    rig.advance(3);  // past the first click's five seconds
    EXPECT_FALSE(completed(a));
    rig.advance(2);
    EXPECT_TRUE(completed(a));
}

TEST_F(CompletionTest, UndoAfterTheCommitRestoresAndGivesHeldStateBack) {
    completion.completeTask(a);
    rig.advance(5);
    ASSERT_TRUE(completed(a));
    model.undoToasts()->undo();
    EXPECT_FALSE(completed(a));
    EXPECT_EQ(records(), 0);
    EXPECT_THAT(rig.handoffs->released, ElementsAre(a));
    EXPECT_FALSE(completion.lastBoardFinished());
    model.undoToasts()->redo();
    EXPECT_TRUE(pending(a)) << "Redo completes with a hold again";
    rig.advance(5);
    EXPECT_TRUE(completed(a));
    // And on: each Undo and Redo keeps alternating.
    model.undoToasts()->undo();
    EXPECT_FALSE(completed(a));
    model.undoToasts()->redo();
    model.undoToasts()->undo();
    EXPECT_FALSE(pending(a));
}

TEST_F(CompletionTest, AClickOnACompletedTaskReopensItAtOnce) {
    rig.store->complete(a);
    completion.completeTask(a);
    EXPECT_FALSE(completed(a));
    EXPECT_FALSE(pending(a));
    model.undoToasts()->undo();
    EXPECT_TRUE(pending(a)) << "undoing the reopening completes it again, with a hold";
}

TEST_F(CompletionTest, BulkCompletionTouchesOnlyOpenTasks) {
    const QUuid held = rig.addTask(QStringLiteral("held"));
    const QUuid done = rig.addTask(QStringLiteral("done"));
    completion.completeTask(held);
    rig.store->complete(done);
    model.selection()->setSelectedTasks({a, held, done});
    completion.completeTasks();
    EXPECT_TRUE(pending(a));
    EXPECT_TRUE(pending(held)) << "never taken back";
    EXPECT_TRUE(completed(done));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Complete tasks"));
    model.undoToasts()->undo();
    EXPECT_FALSE(pending(a));
    EXPECT_TRUE(pending(held));
}

TEST_F(CompletionTest, CompletingARepeatingTaskNowCancelsThePendingClickAndCompletesOnce) {
    const Instant today = rig.store->clock().today;
    const QUuid repeating = rig.addTask(QStringLiteral("water plants"), [&](TaskItem& t) {
        t.setDue(Due(today, false, QStringLiteral("every day"), true));
    });
    completion.completeTask(repeating);
    completion.completeRepeatingNow(repeating, false);
    EXPECT_FALSE(pending(repeating));
    EXPECT_EQ(records(), 1);
    EXPECT_GT(rig.task(repeating).due()->date, today) << "moved on to its next date";
    EXPECT_FALSE(completed(repeating));
    ASSERT_EQ(rig.handoffs->held.size(), 2);
    EXPECT_EQ(rig.handoffs->held.last(), std::make_pair(repeating, false));
    rig.advance(10);
    EXPECT_EQ(records(), 1) << "the cancelled hold commits nothing";

    model.undoToasts()->undo();  // one step: back to the pending click
    EXPECT_EQ(rig.task(repeating).due()->date, today);
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(pending(repeating));
}

TEST_F(CompletionTest, OnlyARepeatingOpenTaskIsCompletedNow) {
    completion.completeRepeatingNow(a, true);
    EXPECT_EQ(records(), 0);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(CompletionTest, ATaskDeletedDuringTheHoldIsDroppedFromTheJournalAndCommitsNothing) {
    const QUuid b = rig.addTask(QStringLiteral("b"));
    completion.completeTask(a);
    completion.completeTask(b);
    EXPECT_THAT(journaled(), ::testing::UnorderedElementsAre(a, b));
    rig.store->deleteTasks(a);
    rig.advance(5);
    EXPECT_EQ(records(), 1);
    EXPECT_TRUE(completed(b));
    EXPECT_FALSE(pending(a));
    EXPECT_THAT(journaled(), IsEmpty());
}

TEST_F(CompletionTest, QuittingCommitsEveryPendingCompletionOnce) {
    const QUuid b = rig.addTask(QStringLiteral("b"));
    completion.completeTask(a);
    rig.advance(1);
    completion.completeTask(b);
    completion.commitAllPending();
    EXPECT_TRUE(completed(a));
    EXPECT_TRUE(completed(b));
    EXPECT_EQ(completion.completionJobCount(), 0);
    EXPECT_THAT(journaled(), IsEmpty());
    rig.advance(10);
    EXPECT_EQ(records(), 2);
}

TEST_F(CompletionTest, PendingCompletionsAreObservedOncePerChange) {
    QSignalSpy pendingSpy(&completion, &Completion::pendingCompletionsChanged);
    const Instant clicked = rig.clock;
    completion.completeTask(a);
    EXPECT_EQ(completion.pendingCompletionDates(), (QHash<QUuid, Instant>{{a, clicked}}));
    rig.advance(5);
    EXPECT_EQ(pendingSpy.count(), 2);
    EXPECT_TRUE(completion.pendingCompletionDates().isEmpty());
}

// The assistant's completion mark: an open hand-off, or else a result that
// says done, marks the task; taking the completion back clears the mark.
struct MarkCase {
    const char* name;
    std::optional<AgentHandoff> draft;
    std::optional<AgentHandoff::Outcome> resultOutcome;
    std::optional<bool> mark;  // completedByOrlo while pending
};

class CompletionMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(CompletionMarkTest, TheAssistantMarkFollowsTheHandOff) {
    const MarkCase& c = GetParam();
    ModelRig rig;
    const QUuid t = rig.addTask(QStringLiteral("t"), [&](TaskItem& task) {
        if (c.resultOutcome) {
            TaskResult result;
            result.handoff = c.resultOutcome;
            task.setResult(result);
        }
    });
    if (c.draft)
        rig.handoffs->drafts.insert(t, *c.draft);
    rig.model->completion()->completeTask(t);
    EXPECT_EQ(rig.task(t).completedByOrlo(), c.mark);
    rig.model->completion()->completeTask(t);
    EXPECT_EQ(rig.task(t).completedByOrlo(), std::nullopt) << "taken back: the mark goes";
}

const AgentHandoff kWorking;
const AgentHandoff kTakenBack(AgentHandoff::TakenBack{});
AgentHandoff finished(AgentHandoff::Outcome outcome) {
    return AgentHandoff(AgentHandoff::Finished{std::move(outcome)});
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompletionMarkTest,
    ::testing::Values(
        MarkCase{"workingDraft", kWorking, std::nullopt, true},
        MarkCase{"draftReady", finished(AgentHandoff::Outcome::ready(QStringLiteral("Send"), QStringLiteral("d"))),
                 std::nullopt, true},
        MarkCase{"draftSuggest", finished(AgentHandoff::Outcome::suggest({QStringLiteral("x")})), std::nullopt,
                 true},
        MarkCase{"noDraftResultYours", std::nullopt, AgentHandoff::Outcome::yours(QStringLiteral("r")), std::nullopt},
        MarkCase{"noDraftResultDone", std::nullopt, AgentHandoff::Outcome::done(), true},
        MarkCase{"takenBackDraftResultDone", kTakenBack, AgentHandoff::Outcome::done(), true},
        MarkCase{"draftDoneResultYours", finished(AgentHandoff::Outcome::done()),
                 AgentHandoff::Outcome::yours(QStringLiteral("r")), std::nullopt},
        MarkCase{"nothingAtAll", std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompletionTest, TakingBackWithinTheHoldDropsOnlyADraftFinishedDone) {
    const QUuid b = rig.addTask(QStringLiteral("b"));
    rig.handoffs->drafts.insert(a, finished(AgentHandoff::Outcome::done()));
    rig.handoffs->drafts.insert(b, kWorking);
    for (const QUuid& id : {a, b}) {
        completion.completeTask(id);
        completion.completeTask(id);
    }
    EXPECT_FALSE(rig.handoffs->drafts.contains(a));
    EXPECT_TRUE(rig.handoffs->drafts.contains(b));
    EXPECT_THAT(rig.handoffs->released, ElementsAre(a, b));
}

// Regression: a click on a sample row shown done only resets the row, yet it
// registered "Complete task", whose Undo then completed the task.
TEST_F(CompletionTest, ResettingADoneSampleRowRegistersNoStep) {
    rig.handoffs->doneSampleRows.insert(a);
    const quint64 revision = model.rows()->agentRevision();
    completion.completeTask(a);
    EXPECT_FALSE(rig.handoffs->doneSampleRows.contains(a));
    EXPECT_EQ(model.rows()->agentRevision(), revision + 1);
    EXPECT_FALSE(pending(a));
    EXPECT_FALSE(undo.canUndo());
}

// Regression: the step's handler toggled, so when the task's state changed
// meanwhile, Undo did the opposite of what it said.
TEST_F(CompletionTest, AStepWhoseTaskMovedOnDoesNothingInsteadOfTheOpposite) {
    rig.store->complete(a);
    completion.completeTask(a);  // reopened: the step would complete it again
    rig.store->complete(a);  // completed meanwhile by something that registers no step
    model.undoToasts()->undo();
    EXPECT_TRUE(completed(a)) << "not reopened by an Undo that says complete";
    EXPECT_FALSE(pending(a));
    EXPECT_FALSE(undo.canRedo());

    const QUuid b = rig.addTask(QStringLiteral("b"));
    completion.completeTask(b);
    rig.advance(5);
    rig.store->uncomplete(b);  // reopened elsewhere
    model.undoToasts()->undo();  // says: take the completion back
    EXPECT_FALSE(completed(b));
    EXPECT_FALSE(pending(b)) << "not completed by an Undo that says take back";
}

TEST_F(CompletionTest, BulkCompletionOfNothingOpenLeavesNoStep) {
    rig.store->complete(a);
    model.selection()->setSelectedTasks({a});
    completion.completeTasks();
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(CompletionTest, MissingTasksChangeNothing) {
    const QUuid gone = QUuid::createUuid();
    completion.completeTask(gone);
    completion.completeIfOpen(gone);
    completion.completeRepeatingNow(gone, false);
    EXPECT_TRUE(completion.pendingCompletions().isEmpty());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(CompletionTest, PressStateRemembersTheSelectionWhenThePressBegan) {
    const QUuid b = rig.addTask(QStringLiteral("b"));
    model.selection()->setSelectedTask(b);
    completion.beginPress(a);
    EXPECT_EQ(completion.pressedTask(), a);
    EXPECT_EQ(completion.selectionBeforePress(), b);
    model.selection()->setSelectedTask(a);
    completion.beginPress(a);  // the same press: keeps what was selected before it
    EXPECT_EQ(completion.selectionBeforePress(), b);
    completion.endPress(b);
    EXPECT_EQ(completion.pressedTask(), a);
    completion.endPress(a);
    EXPECT_FALSE(completion.pressedTask());
    EXPECT_FALSE(completion.selectionBeforePress());
}

}  // namespace
}  // namespace qiro
