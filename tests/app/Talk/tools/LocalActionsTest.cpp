// The local action intents and their Undo: up to three tasks changed here with
// a recorded change, four or more and hand-off completions handed on, the
// answers instead of changes, and Undo that refuses once anything moved on.

#include "TalkToolsRig.h"

#include "Qiro/Model/TalkWiring.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkLocalActions.h"
#include "QiroCore/Assistant/TalkActions.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/Store/Store.h"

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

class LocalActions : public TalkToolsTest {
protected:
    TalkLocalActions actions{talkReach(*rig.model).local, route};
    TalkLocalActions::State state;

    // The owner's words as the send reads them, with the list this test showed.
    OwnerRequest read(const QString& words) {
        TalkToolContext context = rig.model->talkSession()->talkToolContext();
        context.lastResultIDs = state.lastResultIDs;
        return readOwnerRequest(talkReach(*rig.model).reading, words, std::nullopt, context);
    }

    TalkIntent act(TalkIntent::Action action, TalkIntent::Scope scope = TalkIntent::Scope::last) {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::action;
        intent.action = action;
        intent.scope = scope;
        return intent;
    }
    QList<QUuid> listed(int count) {
        QList<QUuid> ids;
        for (int i = 0; i < count; ++i)
            ids << rig.addTask(QStringLiteral("Task %1").arg(i + 1));
        state.lastResultIDs = ids;
        return ids;
    }
    bool malformed(const TalkIntent& intent, const QString& words) {
        try {
            actions.runActionIntent(intent, read(words), state);
        } catch (const OpenRouterError& error) {
            return error.failure() == OpenRouterFailure::malformed;
        }
        return false;
    }
};

TEST_F(LocalActions, TwoListedTasksCompleteHereAndUndoLastFirst) {
    const QList<QUuid> ids = listed(2);
    const TalkActionOutcome outcome = actions.runActionIntent(act(TalkIntent::Action::complete),
                                                              read(QStringLiteral("complete them")), state);
    ASSERT_TRUE(outcome.reply);
    EXPECT_FALSE(outcome.handOn);
    EXPECT_EQ(outcome.reply->text, QStringLiteral("Completed 2 tasks."));
    EXPECT_EQ(outcome.reply->tasks, ids);
    EXPECT_EQ(outcome.reply->lastResult, ids);
    ASSERT_TRUE(outcome.reply->change);
    EXPECT_TRUE(rig.task(ids[0]).isCompleted());
    EXPECT_TRUE(rig.task(ids[1]).isCompleted());

    EXPECT_TRUE(actions.canUndo({}, outcome.reply->change));
    EXPECT_TRUE(actions.undoLocal({}, outcome.reply->change));
    EXPECT_FALSE(rig.task(ids[0]).isCompleted());
    EXPECT_FALSE(rig.task(ids[1]).isCompleted());
    EXPECT_FALSE(actions.canUndo({}, outcome.reply->change));
}

// Opening one listed task shows it in the model's own side pane, and changes nothing.
TEST_F(LocalActions, OpeningTheListedTaskShowsItInThePane) {
    const QList<QUuid> ids = listed(1);
    const Snapshot before = rig.store->snapshot();
    ASSERT_FALSE(rig.model->sidePane()->openTask());
    const TalkActionOutcome outcome =
        actions.runActionIntent(act(TalkIntent::Action::open), read(QStringLiteral("open it")), state);
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->text, QString::fromUtf16(TalkActions::kOpened));
    EXPECT_EQ(rig.model->sidePane()->openTask(), ids[0]);
    EXPECT_TRUE(TalkStoreDelta::between(before, rig.store->snapshot()).isEmpty());
}

TEST_F(LocalActions, ChoosingAndHandingOnInsteadOfChanging) {
    listed(2);
    // Two tasks but words that name neither "them" nor all: which one?
    TalkActionOutcome outcome = actions.runActionIntent(act(TalkIntent::Action::complete),
                                                        read(QStringLiteral("complete the report")), state);
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->text, QStringLiteral("Which task do you mean?"));
    EXPECT_TRUE(outcome.reply->pick.has_value());

    outcome = actions.runActionIntent(act(TalkIntent::Action::complete), read(QStringLiteral("mark it done forever")), state);
    ASSERT_TRUE(outcome.handOn);
    ASSERT_EQ(outcome.handOn->operations.size(), 1);
    EXPECT_EQ(outcome.handOn->operations.first().action, Action::taskComplete);
    EXPECT_EQ(outcome.handOn->operations.first().scope, TalkOperation::Scope::last);

    const QList<QUuid> four = listed(4);
    outcome = actions.runActionIntent(act(TalkIntent::Action::complete), read(QStringLiteral("complete them all")), state);
    ASSERT_TRUE(outcome.handOn);
    EXPECT_EQ(outcome.handOn->kind, TalkIntent::Kind::tools);
    for (const QUuid& id : four)
        EXPECT_FALSE(rig.task(id).isCompleted());

    // A task with a running hand-off is completed by the dispatcher, with the set.
    const QList<QUuid> one = listed(1);
    route.give(one.first());
    outcome = actions.runActionIntent(act(TalkIntent::Action::complete), read(QStringLiteral("complete it")), state);
    ASSERT_TRUE(outcome.handOn);
    EXPECT_EQ(outcome.handOnIDs, one);
}

TEST_F(LocalActions, AnswersInsteadOfChanges) {
    QList<QUuid> ids = listed(2);
    store().deleteTasks(ids[1]);
    TalkActionOutcome outcome =
        actions.runActionIntent(act(TalkIntent::Action::complete), read(QStringLiteral("complete them")), state);
    EXPECT_EQ(outcome.reply->text, QStringLiteral("That set has changed; show the tasks again before changing them."));
    EXPECT_FALSE(rig.task(ids[0]).isCompleted());

    state.lastResultIDs.reset();
    outcome = actions.runActionIntent(act(TalkIntent::Action::complete), read(QStringLiteral("complete them")), state);
    EXPECT_EQ(outcome.reply->text, QStringLiteral("Which tasks do you mean?"));
    state.lastResultIDs = QList<QUuid>{};
    TalkIntent first = act(TalkIntent::Action::complete);
    first.selection = TalkIntent::Selection::first;
    outcome = actions.runActionIntent(first, read(QStringLiteral("complete the first")), state);
    EXPECT_EQ(outcome.reply->text, QStringLiteral("No tasks to change."));

    EXPECT_TRUE(malformed(act(TalkIntent::Action::none), QStringLiteral("complete it")));
    listed(1);
    EXPECT_TRUE(malformed(act(TalkIntent::Action::complete), QStringLiteral("what is on my list")));
    route.connected = false;
    EXPECT_TRUE(malformed(act(TalkIntent::Action::start), QStringLiteral("start it")));
}

TEST_F(LocalActions, StartSkipsOpenDraftsAndRecordsTheRunTokens) {
    const QList<QUuid> ids = listed(2);
    route.give(ids[0]);
    TalkActionOutcome outcome =
        actions.runActionIntent(act(TalkIntent::Action::start), read(QStringLiteral("start them")), state);
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->text, QStringLiteral("Started 1 task."));
    EXPECT_EQ(outcome.reply->tasks, QList<QUuid>{ids[1]});
    EXPECT_EQ(outcome.reply->change->runs.value(ids[1]), route.held.value(ids[1]).token);
    EXPECT_TRUE(actions.canUndo({}, outcome.reply->change));
    // Handed off again: a new run, the change no longer holds.
    route.give(ids[1]);
    EXPECT_FALSE(actions.canUndo({}, outcome.reply->change));

    state.lastResultIDs = QList<QUuid>{ids[0]};
    outcome = actions.runActionIntent(act(TalkIntent::Action::start), read(QStringLiteral("start it")), state);
    EXPECT_EQ(outcome.reply->text, QStringLiteral("No tasks changed."));
    EXPECT_FALSE(outcome.reply->change);
}

TEST_F(LocalActions, RescheduleUndoPutsBlocksBackUnlessABlockWasAddedSince) {
    const QList<QUuid> ids = listed(1);
    const QUuid task = ids.first();
    ASSERT_TRUE(store().applyDue(task, QStringLiteral("tomorrow")));
    const Instant tomorrow = store().calendar().startOfDay(rig.task(task).due()->date);
    ASSERT_TRUE(store().placeBlock(DayBlock(QUuid::createUuid(), tomorrow, DaySpan{600, 660}, DayBlock::Kind::task(task))));
    const QList<DayBlock> before = TalkQueries::dayBlocksOfTasks({task}, store().snapshot());

    TalkIntent reschedule = act(TalkIntent::Action::reschedule);
    reschedule.date = TalkIntent::dayText(store().calendar().addingDays(tomorrow, 3), store().calendar());
    // A day the owner never gave is the model's: handed on, to be asked about.
    const TalkActionOutcome unasked = actions.runActionIntent(reschedule, read(QStringLiteral("move it")), state);
    ASSERT_TRUE(unasked.handOn);
    EXPECT_EQ(unasked.handOnIDs, ids);
    EXPECT_EQ(rig.task(task).due()->date, tomorrow) << "nothing moved";
    const TalkActionOutcome outcome =
        actions.runActionIntent(reschedule, read(QStringLiteral("move it to ") + reschedule.date), state);
    ASSERT_TRUE(outcome.reply && outcome.reply->change);
    EXPECT_EQ(outcome.reply->text, QStringLiteral("Rescheduled 1 task."));
    EXPECT_EQ(rig.task(task).due()->string, reschedule.date);
    EXPECT_FALSE(rig.task(task).due()->hasTime);
    const TalkChange change = *outcome.reply->change;
    EXPECT_EQ(change.blocksBefore, before);
    ASSERT_TRUE(change.blocksAfter && change.blocksAfter->size() == 1);
    EXPECT_EQ(change.blocksAfter->first().day, store().calendar().addingDays(tomorrow, 3));

    // A block added since: the change no longer holds.
    const Snapshot beforeExtra = store().snapshot();
    ASSERT_TRUE(store().placeBlock(DayBlock(QUuid::createUuid(), tomorrow, DaySpan{480, 510}, DayBlock::Kind::task(task))));
    EXPECT_FALSE(actions.canUndo({}, change));
    ASSERT_TRUE(store().restore(TalkStoreDelta::between(beforeExtra, store().snapshot()), std::nullopt));
    EXPECT_TRUE(actions.canUndo({}, change));
    EXPECT_TRUE(actions.undoLocal({}, change));
    EXPECT_EQ(TalkQueries::dayBlocksOfTasks({task}, store().snapshot()), before);
    EXPECT_EQ(rig.task(task).due()->date, tomorrow);

    TalkIntent bad = act(TalkIntent::Action::reschedule);
    bad.date = QStringLiteral("2026-02-30");
    EXPECT_TRUE(malformed(bad, QStringLiteral("move it")));
}

TEST_F(LocalActions, RepeatingCompletionUndoesUntilTheDueIsEdited) {
    const QList<QUuid> ids = listed(1);
    ASSERT_TRUE(store().applyRecurrence(ids[0], QStringLiteral("every day")));
    const Due first = *rig.task(ids[0]).due();
    const TalkActionOutcome outcome =
        actions.runActionIntent(act(TalkIntent::Action::complete), read(QStringLiteral("complete it")), state);
    ASSERT_TRUE(outcome.reply && outcome.reply->change);
    EXPECT_NE(rig.task(ids[0]).due()->date, first.date);
    EXPECT_TRUE(actions.canUndo({}, outcome.reply->change));
    ASSERT_TRUE(store().applyRecurrence(ids[0], QStringLiteral("every week")));
    EXPECT_FALSE(actions.canUndo({}, outcome.reply->change));
    EXPECT_FALSE(actions.undoLocal({}, outcome.reply->change));
}

TEST_F(LocalActions, CreatedTasksUndoOnlyWhileUntouched) {
    TalkOperation create = op(Action::taskCreate, QStringLiteral("Call Ana"));
    EXPECT_EQ(runEntity(create), QString());
    create.value = QStringLiteral("Call Ben");
    EXPECT_EQ(runEntity(create), QString());
    const QList<TaskItem> created{rig.task(touched[0]), rig.task(touched[1])};
    EXPECT_TRUE(actions.canUndo(created, std::nullopt));
    store().update(touched[1], [](TaskItem& t) { t.setContent(QStringLiteral("Call Bea")); });
    EXPECT_FALSE(actions.undoLocal(created, std::nullopt));
    EXPECT_TRUE(rig.exists(touched[0]));

    const QList<TaskItem> now{rig.task(touched[0]), rig.task(touched[1])};
    route.give(touched[0]);
    EXPECT_FALSE(actions.canUndo(now, std::nullopt));
    route.held.clear();
    EXPECT_TRUE(actions.undoLocal(now, std::nullopt));
    EXPECT_FALSE(rig.exists(touched[0]));
    EXPECT_FALSE(rig.exists(touched[1]));
}

}  // namespace
}  // namespace qiro::test
