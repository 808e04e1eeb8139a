// Completing tasks and taking completions back: subtrees, repeating tasks that
// move on, resets of subtasks, the kept changes, records, and today's count.

#include "TaskOpsSupport.h"

namespace qiro::taskstest {
namespace {

class CompletionTest : public TaskStoreTest {
protected:
    QUuid project = addProject(QStringLiteral("Home"));

    qsizetype recordsOf(const QUuid& id) const {
        qsizetype n = 0;
        for (const CompletionRecord& r : snap().completions)
            n += r.taskID == id ? 1 : 0;
        return n;
    }
    QUuid weekly(Instant due) {
        return addTask(qiro::taskstest::due(task(project, QStringLiteral("Water plants")), due, false,
                                           QStringLiteral("every friday"), true));
    }
};

TEST_F(CompletionTest, ATreeCompletesTogetherAndComesBackTogether) {
    const QUuid top = addTask(project, QStringLiteral("top"));
    const QUuid child = addTask(project, QStringLiteral("child"), top);
    const QUuid grand = addTask(project, QStringLiteral("grand"), child);
    const QUuid great = addTask(project, QStringLiteral("great"), grand);
    const Instant earlier = at(2025, 3, 14, 8, 0);
    const QUuid doneEarlier = addTask(completed(task(project, QStringLiteral("done earlier"), top), earlier));
    open();
    store->complete(top);
    for (const QUuid& id : {top, child, grand, great}) {
        EXPECT_EQ(stored(id).completedAt(), clockNow);
        EXPECT_EQ(stored(id).status(), TaskStatus::done);
    }
    EXPECT_EQ(stored(doneEarlier).completedAt(), earlier) << "keeps its own time";
    EXPECT_EQ(snap().completions.size(), 1) << "one record, for the task named";
    const QList<Store::CompletionChange>& kept = store->completionChanges().value(top);
    EXPECT_EQ(kept.size(), 4) << "no pair for the subtask completed earlier";
    EXPECT_TRUE(store->canUndoCompletion(top));

    store->uncomplete(top);
    for (const QUuid& id : {top, child, grand, great})
        EXPECT_FALSE(stored(id).isCompleted());
    EXPECT_EQ(stored(doneEarlier).completedAt(), earlier);
    EXPECT_TRUE(snap().completions.isEmpty());
    EXPECT_FALSE(store->canUndoCompletion(top));
    EXPECT_FALSE(store->undoCompletion(top)) << "a completion is taken back once";
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(CompletionTest, CompletingACompletedTaskChangesNothing) {
    const QUuid done = addTask(completed(task(project, QStringLiteral("done")), at(2025, 3, 2)));
    open();
    const Mark start = mark();
    store->complete(done);
    store->complete(QUuid::createUuid());
    expectUnchanged(start);
}

TEST_F(CompletionTest, ARepeatingTaskMovesOnKeepsItsWordsAndLosesOnlySnoozes) {
    const QUuid id = weekly(at(2025, 3, 14));
    doc.reminders.append(Reminder(QUuid::createUuid(), id, Reminder::Kind::relative(15)));
    doc.reminders.append(Reminder(QUuid::createUuid(), id, Reminder::Kind::absolute(at(2025, 3, 14, 12)), true));
    open();
    store->complete(id);
    const TaskItem moved = stored(id);
    EXPECT_FALSE(moved.isCompleted());
    EXPECT_EQ(moved.status(), TaskStatus::open);
    EXPECT_EQ(moved.due()->date, at(2025, 3, 21));
    EXPECT_EQ(moved.due()->string, QStringLiteral("every friday"));
    EXPECT_TRUE(moved.due()->isRecurring);
    ASSERT_EQ(snap().reminders.size(), 1);
    EXPECT_FALSE(snap().reminders[0].isSnooze.value_or(false));
    EXPECT_EQ(recordsOf(id), 1);

    store->uncomplete(id);
    EXPECT_EQ(stored(id).due()->date, at(2025, 3, 14)) << "the earlier date comes back";
    EXPECT_EQ(recordsOf(id), 0);
}

TEST_F(CompletionTest, ForeverCompletesARepeatingTaskLikeAnyOther) {
    const QUuid id = weekly(at(2025, 3, 14));
    const QUuid sub = addTask(project, QStringLiteral("sub"), id);
    open();
    store->complete(id, std::nullopt, true);
    EXPECT_TRUE(stored(id).isCompleted());
    EXPECT_TRUE(stored(sub).isCompleted());
    EXPECT_EQ(stored(id).due()->date, at(2025, 3, 14));
}

struct ResetCase {
    const char* name;
    bool setting;
    std::optional<bool> argument;
    bool reopens;
};

class ResetTest : public CompletionTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, ResetsAtMostThirtyDirectSubtasks) {
    const ResetCase& c = GetParam();
    doc.resetSubtasks = c.setting;
    const QUuid id = weekly(at(2025, 3, 14));
    QList<QUuid> subs;
    for (int i = 0; i < 35; ++i)
        subs.append(addTask(completed(task(project, QStringLiteral("sub %1").arg(i), id, i), at(2025, 3, 10))));
    const QUuid grand = addTask(completed(task(project, QStringLiteral("grand"), subs[0]), at(2025, 3, 10)));
    const QUuid openSub = addTask(project, QStringLiteral("open sub"), id, 100);
    open();
    store->complete(id, c.argument);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(stored(subs[i]).isCompleted(), !(c.reopens && i < 30)) << "sub " << i;
    EXPECT_TRUE(stored(grand).isCompleted()) << "grandchildren are never reset";
    EXPECT_FALSE(stored(openSub).isCompleted());
    if (!c.reopens)
        return;
    store->uncomplete(id);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(stored(subs[i]).completedAt(), at(2025, 3, 10)) << "completed again with its former time";
}

INSTANTIATE_TEST_SUITE_P(Table, ResetTest,
                         ::testing::Values(ResetCase{"settingOn", true, std::nullopt, true},
                                           ResetCase{"settingOff", false, std::nullopt, false},
                                           ResetCase{"argumentSuppresses", true, false, false},
                                           ResetCase{"argumentForces", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompletionTest, AHandSetDueAfterTheCompletionStays) {
    const QUuid id = weekly(at(2025, 3, 14));
    open();
    store->complete(id);
    store->update(id, [](TaskItem& t) {
        t.setDue(Due(at(2025, 4, 1), false, QStringLiteral("every friday"), true));
    });
    EXPECT_TRUE(store->undoCompletion(id));
    EXPECT_EQ(stored(id).due()->date, at(2025, 4, 1));
    EXPECT_EQ(recordsOf(id), 0);
}

TEST_F(CompletionTest, AnEditedCompletionIsNotOverwritten) {
    const QUuid id = addTask(project, QStringLiteral("task"));
    open();
    store->complete(id);
    const Instant edited = at(2025, 3, 1);
    store->update(id, [&](TaskItem& t) { t.setCompletedAt(edited); });
    EXPECT_TRUE(store->undoCompletion(id));
    EXPECT_EQ(stored(id).completedAt(), edited);
    EXPECT_FALSE(store->canUndoCompletion(id)) << "the entry is consumed anyway";
}

TEST_F(CompletionTest, WithoutKeptChangesOnlyTheTaskReopensAndOneRecordGoes) {
    const QUuid top = addTask(completed(task(project, QStringLiteral("top")), at(2025, 3, 10)));
    const QUuid sub = addTask(completed(task(project, QStringLiteral("sub"), top), at(2025, 3, 10)));
    TaskItem byAssistant = completed(task(project, QStringLiteral("assistant")), at(2025, 3, 10));
    byAssistant.setCompletedByOrlo(true);
    const QUuid orlo = addTask(byAssistant);
    for (const Instant when : {at(2025, 3, 1), at(2025, 3, 10)})
        doc.completions.append(CompletionRecord{QUuid::createUuid(), top, QStringLiteral("top"), project, when});
    open();  // a new start: nothing kept
    EXPECT_FALSE(store->canUndoCompletion(top));
    store->uncomplete(top);
    EXPECT_FALSE(stored(top).isCompleted());
    EXPECT_EQ(stored(top).status(), TaskStatus::open);
    EXPECT_TRUE(stored(sub).isCompleted());
    ASSERT_EQ(recordsOf(top), 1);
    EXPECT_EQ(snap().completions[0].at, at(2025, 3, 1)) << "the latest record went";

    store->uncomplete(orlo);
    EXPECT_FALSE(stored(orlo).completedByOrlo());
    const Mark start = mark();
    store->uncomplete(QUuid::createUuid());
    expectUnchanged(start);
}

TEST_F(CompletionTest, TakingBackSkipsASubtaskDeletedMeanwhile) {
    const QUuid top = addTask(project, QStringLiteral("top"));
    const QUuid sub = addTask(project, QStringLiteral("sub"), top);
    open();
    store->complete(top);
    store->deleteTasks(sub);
    EXPECT_TRUE(store->undoCompletion(top));
    EXPECT_FALSE(stored(top).isCompleted());
    EXPECT_FALSE(exists(sub));
}

// Many completions taken back at once end as taking each back would, in one
// change of the store: kept ones put back with their trees, one without kept
// changes reopened alone, each losing only its latest record.
TEST_F(CompletionTest, TakingManyBackAtOnceIsTakingEachBackInOneChange) {
    const QUuid top = addTask(project, QStringLiteral("top"));
    const QUuid child = addTask(project, QStringLiteral("child"), top);
    const QUuid plain = addTask(project, QStringLiteral("plain"));
    const QUuid other = addTask(project, QStringLiteral("other"));
    const QUuid earlier = addTask(completed(task(project, QStringLiteral("earlier")), at(2025, 3, 10)));
    for (const Instant when : {at(2025, 3, 1), at(2025, 3, 10)})
        doc.completions.append(CompletionRecord{QUuid::createUuid(), earlier, QStringLiteral("earlier"), project, when});
    const QUuid weeklyTask = weekly(at(2025, 3, 14));
    open();
    store->complete(top);
    store->complete(other);
    store->complete(plain);
    store->complete(weeklyTask);
    int changes = 0;
    QObject::connect(store.get(), &Store::snapshotChanged, [&] { ++changes; });

    const QSet<QUuid> reopened = store->takeBackCompletions({top, plain, earlier, weeklyTask, QUuid::createUuid()});
    EXPECT_EQ(reopened, (QSet<QUuid>{top, plain, earlier, weeklyTask}));
    EXPECT_EQ(changes, 1);
    for (const QUuid& id : {top, child, plain, earlier})
        EXPECT_FALSE(stored(id).isCompleted());
    EXPECT_EQ(stored(weeklyTask).due()->date, at(2025, 3, 14)) << "the repeating task is back on its date";
    EXPECT_TRUE(stored(other).isCompleted()) << "not asked for";
    for (const QUuid& id : {top, plain, weeklyTask})
        EXPECT_EQ(recordsOf(id), 0);
    ASSERT_EQ(recordsOf(earlier), 1);
    EXPECT_EQ(recordsOf(other), 1);
    for (const CompletionRecord& r : snap().completions) {
        if (r.taskID == earlier)
            EXPECT_EQ(r.at, at(2025, 3, 1)) << "the latest record went";
    }
    EXPECT_TRUE(indexIsFresh());
    EXPECT_TRUE(store->takeBackCompletions({other}).contains(other));
    const Mark start = mark();
    EXPECT_TRUE(store->takeBackCompletions({other, QUuid::createUuid()}).isEmpty());
    expectUnchanged(start);
}

TEST_F(CompletionTest, TodayCountsOpenTasksDueTodayOrEarlierOutsideArchivedProjects) {
    Project shelf = qiro::taskstest::project(QStringLiteral("Shelf"));
    shelf.archived = true;
    doc.projects.append(shelf);
    addTask(due(task(project, QStringLiteral("yesterday")), at(2025, 3, 13)));
    addTask(due(task(project, QStringLiteral("today")), at(2025, 3, 14)));
    addTask(due(task(project, QStringLiteral("today late")), at(2025, 3, 14, 23, 30), true));
    const QUuid tomorrowTask = addTask(due(task(project, QStringLiteral("tomorrow")), at(2025, 3, 15)));
    addTask(completed(due(task(project, QStringLiteral("done")), at(2025, 3, 14)), at(2025, 3, 14)));
    addTask(due(task(shelf.id, QStringLiteral("archived")), at(2025, 3, 14)));
    const QUuid undated = addTask(project, QStringLiteral("undated"));
    const QUuid todayID = doc.tasks[1].id();
    clockNow = at(2025, 3, 14, 0, 30);
    open();
    EXPECT_EQ(store->todayCount(), 3);
    const QList<TaskItem> planned{stored(undated), stored(tomorrowTask), stored(todayID), stored(undated)};
    EXPECT_EQ(store->todayCountIncluding(planned), 5) << "undated and tomorrow added once each";
}

}  // namespace
}  // namespace qiro::taskstest
