// What a row draws: the input fields and their equality.

#include "Qiro/Completion/Completion.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Rows/TaskRowInput.h"
#include "Qiro/Selection/Selection.h"
#include "QiroCore/Foundation/TextArena.h"
#include "app/support/ModelRig.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Foundation/Instant.h"
#include "Qiro/WindowState/WindowState.h"

#include <gtest/gtest.h>

#include <string>

namespace qiro {
namespace {

using test::ModelRig;

class RowInput : public ::testing::Test {
protected:
    ModelRig rig{test::ownHandoffStateOptions()};
    AppModel& model = *rig.model;

    TaskRowInput input(const QUuid& id, bool card = false, bool rail = false) {
        return model.rows()->rowInput(rig.task(id), std::nullopt, true, RowOrderKey::childOrder, rail, card, false);
    }
};

TEST_F(RowInput, DoneProjectAndDueFields) {
    const QUuid project = rig.addProject(QStringLiteral("Home"));
    const QUuid inboxTask = rig.addTask(QStringLiteral("inbox"));
    const QUuid homeTask = rig.addTask(QStringLiteral("home"), std::nullopt, project);
    EXPECT_EQ(input(inboxTask).projectName, QStringLiteral("Inbox"));
    EXPECT_FALSE(input(inboxTask).projectColor) << "the inbox has no colour";
    EXPECT_EQ(input(homeTask).projectColor, ProjectColor::blue);
    EXPECT_FALSE(input(homeTask).done);
    model.completion()->completeTask(homeTask);
    EXPECT_TRUE(input(homeTask).done) << "pending counts as done";
    rig.store->update(inboxTask, [&](TaskItem& t) { t.setDue(Due(rig.clock, false, {}, false)); });
    EXPECT_EQ(input(inboxTask).dueLabel, QStringLiteral("Today"));
    EXPECT_FALSE(input(inboxTask).overdue);
    rig.store->update(inboxTask, [&](TaskItem& t) { t.setDue(Due(Instant{rig.clock.secondsSince2001 - 2 * 86400}, false, {}, false)); });
    EXPECT_TRUE(input(inboxTask).overdue);
    EXPECT_EQ(input(inboxTask).summary(),
              QStringLiteral("inbox. Priority 4 · Inbox · No labels · ") + *input(inboxTask).dueLabel);
}

// A title read from the store shares a block with thousands of others; the
// row's summary costs its own length, not the title's place in that block.
TEST_F(RowInput, TheSummaryOfAStoredTitleTakesItsOwnLength) {
    TextArena arena;
    QString stored;
    for (int i = 0; i < 5000; ++i)
        stored = arena.fromUtf8("Task number " + std::to_string(i));
    TaskRowInput row = input(rig.addTask(QStringLiteral("plain")));
    row.title = stored;
    const QString summary = row.summary();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Task number 4999. Priority 4")));
    EXPECT_LT(summary.capacity(), 2 * summary.size() + 64);
}

TEST_F(RowInput, SelectionCurrentAndReordering) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    model.windowState()->noteFirstFrame();
    rig.advance(0.2);  // interactive
    EXPECT_TRUE(input(a).reorderable);
    EXPECT_FALSE(input(a, false, true).reorderable) << "never in the calendar rail";
    model.selection()->setSelectedTask(a);
    EXPECT_TRUE(input(a).current);
    EXPECT_FALSE(input(b).current);
    EXPECT_EQ(input(b).focusToken, 0) << "only the current row carries the token";
    model.selection()->setSelectedTasks({b});
    EXPECT_TRUE(input(b).marked);
    EXPECT_TRUE(input(a).selecting);
    EXPECT_FALSE(input(a).reorderable) << "no row is reorderable while selecting";
}

TEST_F(RowInput, BoardCards) {
    const QUuid parent = rig.addTask(QStringLiteral("parent"));
    for (int i = 0; i < 5; ++i) {
        const QUuid sub = rig.addTask(QStringLiteral("sub %1").arg(i), parent);
        if (i < 3)
            rig.store->complete(sub);
    }
    EXPECT_EQ(input(parent, true).subtaskCount, QStringLiteral("3/5"));
    EXPECT_FALSE(input(parent, false).subtaskCount) << "list rows carry no count";
    const QUuid single = rig.addTask(QStringLiteral("single"));
    EXPECT_FALSE(input(single, true).subtaskCount);
    // Look without attention becomes working on a card.
    const QUuid withResult = rig.addTask(QStringLiteral("result"), [](TaskItem& t) { t.setResult(TaskResult{}); });
    EXPECT_EQ(input(withResult).face, RobotFace::look) << "a result gives the list row look";
    rig.store->update(withResult, [](TaskItem& t) { t.setResult(TaskResult{}); });
    model.rows()->handoffState().setDraft(withResult, [] {
        HandoffDraft d(QString(), QString(), 0);
        d.flow = AgentHandoff(AgentHandoff::Working{});
        return d;
    }());
    // An openRouter direct run working: look, and the card shows working.
    rig.store->update(withResult, [](TaskItem& t) {
        DirectRun run;
        run.state = DirectRun::State::working;
        t.setDirectRun(run);
    });
    EXPECT_EQ(input(withResult).face, RobotFace::look);
    EXPECT_EQ(input(withResult, true).face, RobotFace::working);
    EXPECT_EQ(input(withResult, true).cardState, BoardCardState::working);
    model.completion()->completeTask(withResult);
    EXPECT_EQ(input(withResult, true).face, RobotFace::checked);
    EXPECT_EQ(input(withResult, true).cardState, BoardCardState::done);
    EXPECT_EQ(input(single).cardState, BoardCardState::yours);
}

TEST_F(RowInput, AnotherTasksChangeLeavesTheInputEqual) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    const TaskRowInput before = input(a);
    rig.store->update(b, [](TaskItem& t) { t.setContent(QStringLiteral("b2")); });
    EXPECT_TRUE(input(a) == before);
    rig.store->update(a, [](TaskItem& t) { t.setContent(QStringLiteral("a2")); });
    EXPECT_FALSE(input(a) == before);
}

}  // namespace
}  // namespace qiro
