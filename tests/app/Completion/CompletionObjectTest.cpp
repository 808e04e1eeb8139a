// The completion object on its own: a store in memory with a recording
// journal, a manual scheduler, the real undo and hooks that stand in for the
// page, the selection and the hand-offs, without the application model.

#include "app/support/FieldsNavigator.h"
#include "app/support/ModelRig.h"
#include "app/support/CompletionReach.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Instant.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

#include <memory>
#include <variant>
#include <vector>
#include <QSet>

namespace qiro {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::FakeHandoffs;
using test::RecordingJournal;

class CompletionAlone : public test::StoreAlone {
public:
    CompletionAlone() : StoreAlone(QStringLiteral("/completion/store.json")) {
        store->setCompletionJournal(journal);
        a = addTask(QStringLiteral("a"));
    }
    ~CompletionAlone() {
        completion.reset();
        undo.reset();
        saving.reset();
    }

    void advance(double seconds) {
        clock = Instant{clock.secondsSince2001 + seconds};
        scheduler.advance(seconds);
    }
    bool completed(const QUuid& id) const { return store->task(id) && store->task(id)->isCompleted(); }
    QList<QUuid> recordedTasks() const {
        QList<QUuid> ids;
        for (const CompletionRecord& record : store->snapshot().completions)
            ids << record.taskID;
        return ids;
    }
    QList<QUuid> journaled() {
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
        storeWriterQueue().sync();
        return journal->ids();
    }
    UndoManager& undoManager() { return *undo->undoManager(); }

    std::shared_ptr<RecordingJournal> journal = std::make_shared<RecordingJournal>();
    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    std::unique_ptr<UndoToasts> undo =
        std::make_unique<UndoToasts>(*store, scheduler, *saving, nullptr);
    FakeHandoffs handoffs;

    // The tasks the page lists; the real page keeps held ones listed.
    QSet<QUuid> onPage;
    test::CompletionReach reach{*store, scheduler, [this](const QUuid& id) { return onPage.contains(id); }};
    QSet<QUuid> retained() const { return reach.page.pageRetained(); }
    // The selection completion reads and clears, over a page with no order and no task open.
    Destination shownPage = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> shownOrder;
    test::FieldsNavigator navigator{shownPage, shownOrder};
    std::unique_ptr<Selection> selection = std::make_unique<Selection>(*store, navigator, nullptr);

    std::unique_ptr<Completion> completion = make();
    QUuid a;

private:
    std::unique_ptr<Completion> make() {
        return std::make_unique<Completion>(*store, scheduler, *undo, handoffs, reach.drafts, *selection,
                                            reach.onPage(), nullptr);
    }
};

// MARK: Click sequences

struct Click {};
struct Wait {
    double seconds;
};
struct UndoStep {};
struct RedoStep {};
using ClickStep = std::variant<Click, Wait, UndoStep, RedoStep>;

struct ClickCase {
    const char* name;
    bool startsCompleted;
    std::vector<ClickStep> steps;
    bool completed;  // in the store at the end
    bool pending;
    bool retained;  // kept on the page (a hold taken back leaves the row where it is)
    int records;    // completion records in the store (reopening removes the latest)
    int undoSteps;  // "Complete task" steps on the undo stack
};

// A row as it reads in the table: its steps, then what it expects.
void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name << ": " << (c.startsCompleted ? "completed, " : "open, ");
    for (const ClickStep& step : c.steps) {
        if (std::holds_alternative<Click>(step))
            *out << "click ";
        else if (const Wait* wait = std::get_if<Wait>(&step))
            *out << "wait " << wait->seconds << " s ";
        else if (std::holds_alternative<UndoStep>(step))
            *out << "undo ";
        else
            *out << "redo ";
    }
    *out << "-> " << (c.completed ? "completed" : "open") << (c.pending ? ", pending" : "")
         << (c.retained ? ", kept on the page" : "") << ", " << c.records << " records, " << c.undoSteps
         << " undo steps";
}

class ClickSequenceTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickSequenceTest, LeavesTheStoreTheJournalAndUndoAsExpected) {
    const ClickCase& c = GetParam();
    CompletionAlone t;
    t.onPage.insert(t.a);
    if (c.startsCompleted)
        t.store->complete(t.a);
    for (const ClickStep& step : c.steps) {
        if (std::holds_alternative<Click>(step))
            t.completion->completeTask(t.a);
        else if (const Wait* wait = std::get_if<Wait>(&step))
            t.advance(wait->seconds);
        else if (std::holds_alternative<UndoStep>(step))
            t.undo->undo();
        else
            t.undo->redo();
    }
    EXPECT_EQ(t.completed(t.a), c.completed);
    EXPECT_EQ(t.completion->isPendingCompletion(t.a), c.pending);
    EXPECT_EQ(t.completion->hasCompletionJob(t.a), c.pending);
    EXPECT_EQ(t.completion->pendingCompletionDates().contains(t.a), c.pending);
    EXPECT_EQ(t.retained().contains(t.a), c.retained);
    EXPECT_EQ(t.journaled(), c.pending ? QList<QUuid>{t.a} : QList<QUuid>{});
    EXPECT_EQ(int(t.store->snapshot().completions.size()), c.records);
    EXPECT_EQ(t.undoManager().undoCount(), c.undoSteps);
    if (c.undoSteps > 0) {
        EXPECT_EQ(t.undoManager().undoActionName(), QStringLiteral("Complete task"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClickSequenceTest,
    ::testing::Values(
        ClickCase{"click", false, {Click{}}, false, true, true, 0, 1},
        ClickCase{"clickWaitJustUnderFiveSeconds", false, {Click{}, Wait{4.9}}, false, true, true, 0, 1},
        ClickCase{"clickWaitFiveSeconds", false, {Click{}, Wait{5}, Wait{10}}, true, false, false, 1, 1},
        ClickCase{"clickTwiceWithinTheHold", false, {Click{}, Wait{2}, Click{}, Wait{10}}, false, false, true, 0, 2},
        ClickCase{"undoWithinTheHold", false, {Click{}, Wait{1}, UndoStep{}, Wait{10}}, false, false, true, 0, 0},
        ClickCase{"undoThenRedoStartsANewHold", false, {Click{}, UndoStep{}, RedoStep{}}, false, true, true, 0, 1},
        ClickCase{"undoAfterTheCommitReopens", false, {Click{}, Wait{5}, UndoStep{}}, false, false, false, 0, 0},
        ClickCase{"completedTaskReopenedAtOnce", true, {Click{}}, false, false, false, 0, 1},
        ClickCase{"reopenedTaskClickedAgainHolds", true, {Click{}, Click{}}, false, true, true, 0, 2}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// MARK: The quit path and sets

TEST(CompletionAloneTest, CommitAllPendingCommitsEarliestFirst) {
    CompletionAlone t;
    const QUuid b = t.addTask(QStringLiteral("b"));
    const QUuid c = t.addTask(QStringLiteral("c"));
    t.completion->completeTask(c);
    t.advance(1);
    t.completion->completeTask(b);
    t.advance(1);
    t.completion->completeTask(t.a);
    t.completion->commitAllPending();
    EXPECT_THAT(t.recordedTasks(), ElementsAre(c, b, t.a));
    EXPECT_EQ(t.completion->completionJobCount(), 0);
    EXPECT_THAT(t.completion->pendingCompletions(), IsEmpty());
    EXPECT_THAT(t.journaled(), IsEmpty());
    t.advance(10);
    EXPECT_EQ(t.recordedTasks().size(), 3) << "the cancelled holds commit nothing more";
}

TEST(CompletionAloneTest, CompletingTheSelectionIsOneStepAndSkipsCoveredSubtasks) {
    CompletionAlone t;
    const QUuid child = t.addTask(QStringLiteral("child"), t.a);
    const QUuid alone = t.addTask(QStringLiteral("alone"));
    const QUuid done = t.addTask(QStringLiteral("done"));
    t.store->complete(done);
    t.selection->setSelectedTasks({t.a, child, alone, done});
    t.completion->completeTasks();
    EXPECT_TRUE(t.completion->isPendingCompletion(t.a));
    EXPECT_TRUE(t.completion->isPendingCompletion(alone));
    EXPECT_FALSE(t.completion->isPendingCompletion(child)) << "covered by its selected parent";
    EXPECT_FALSE(t.completion->isPendingCompletion(done));
    EXPECT_THAT(t.selection->selectedTasks(), IsEmpty()) << "the completed selection is cleared";
    EXPECT_EQ(t.undoManager().undoCount(), 1);
    EXPECT_EQ(t.undoManager().undoActionName(), QStringLiteral("Complete tasks"));
    t.undo->undo();
    EXPECT_THAT(t.completion->pendingCompletions(), IsEmpty()) << "one Undo takes the whole set back";

    t.selection->setSelectedTasks({done});
    EXPECT_EQ(t.completion->completeTasks(t.selection->selectedTasks()), 0);
    EXPECT_EQ(t.selection->selectedTasks(), QSet<QUuid>{done}) << "nothing completed: the selection stays";
}

TEST(CompletionAloneTest, APressKeepsTheSelectionFromBeforeIt) {
    CompletionAlone t;
    const QUuid b = t.addTask(QStringLiteral("b"));
    t.selection->setSelectedTask(b);
    t.completion->beginPress(t.a);
    t.selection->setSelectedTask(t.a);  // the press selected the row
    t.completion->beginPress(t.a);
    EXPECT_EQ(t.completion->pressedTask(), t.a);
    EXPECT_EQ(t.completion->selectionBeforePress(), b);
    bool cancelled = false;
    t.completion->setCancelHold([&] { cancelled = true; });
    t.completion->endPress(b);
    EXPECT_EQ(t.completion->pressedTask(), t.a) << "another task's release ends nothing";
    t.completion->endPress(t.a);
    EXPECT_FALSE(t.completion->pressedTask());
    EXPECT_FALSE(t.completion->selectionBeforePress());
    EXPECT_FALSE(t.completion->cancelHold());
    EXPECT_FALSE(cancelled);
}

}  // namespace
}  // namespace qiro
