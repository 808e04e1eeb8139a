// The day plan and reminder actions of the task tools: lengths on the grid,
// placing at a time or near it, moving a task's own block, and the reminder
// words.

#include "TalkToolsRig.h"

#include "QiroCore/Store/Store.h"

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

class DayPlanTools : public TalkToolsTest {
protected:
    Instant tomorrow() { return store().calendar().addingDays(store().calendar().startOfDay(store().now()), 1); }

    QUuid dueTomorrow(const QString& title) {
        const QUuid id = rig.addTask(title);
        EXPECT_TRUE(store().applyDue(id, QStringLiteral("tomorrow")));
        return id;
    }
    QList<DayBlock> blocksOf(const QUuid& taskID) {
        QList<DayBlock> out;
        for (const DayBlock& block : store().snapshot().dayBlocks)
            if (block.taskID() == taskID)
                out << block;
        return out;
    }
    TalkOperation placing(Action action, std::int64_t minutes, const QString& words = {}) {
        TalkOperation operation = op(action, words);
        operation.number = minutes;
        return operation;
    }
    void takeSpan(std::int64_t start, std::int64_t end) {
        const QUuid other = dueTomorrow(QStringLiteral("Busy"));
        ASSERT_TRUE(store().placeBlock(DayBlock(QUuid::createUuid(), tomorrow(), DaySpan{start, end},
                                                DayBlock::Kind::task(other))));
    }
};

TEST_F(DayPlanTools, LengthsMustBeOnTheGridUpToTenHours) {
    const QUuid task = dueTomorrow(QStringLiteral("Write"));
    const QString wrong = QStringLiteral("Use a duration in 15-minute steps, up to 10 hours.");
    for (std::int64_t minutes : {0, 10, 20, 615})
        EXPECT_EQ(runTask(placing(Action::taskPlace, minutes, QStringLiteral("tomorrow 9am")), task), wrong)
            << minutes;
    EXPECT_TRUE(blocksOf(task).isEmpty());
    EXPECT_EQ(runTask(placing(Action::taskPlace, 15, QStringLiteral("tomorrow 9am")), task), QString());
    EXPECT_EQ(runTask(placing(Action::taskPlace, 600, QStringLiteral("tomorrow 8am")), task), QString());
    ASSERT_EQ(blocksOf(task).size(), 1);
    EXPECT_EQ(blocksOf(task).first().span, (DaySpan{480, 1080}));
}

TEST_F(DayPlanTools, DurationPlacesNearTheStartAndZeroTakesTheTaskOff) {
    const QUuid task = dueTomorrow(QStringLiteral("Write"));
    EXPECT_EQ(runTask(placing(Action::taskDuration, 60), task), QString());
    ASSERT_EQ(blocksOf(task).size(), 1);
    EXPECT_EQ(blocksOf(task).first().span, (DaySpan{540, 600}));
    EXPECT_EQ(blocksOf(task).first().day, tomorrow());

    // Its own block does not count as taken: a new length keeps its place.
    EXPECT_EQ(runTask(placing(Action::taskDuration, 90), task), QString());
    ASSERT_EQ(blocksOf(task).size(), 1);
    EXPECT_EQ(blocksOf(task).first().span, (DaySpan{540, 630}));

    EXPECT_EQ(runTask(placing(Action::taskDuration, 0), task), QString());
    EXPECT_TRUE(blocksOf(task).isEmpty());
    EXPECT_EQ(runTask(op(Action::taskUnplace), task), QString());

    const QUuid undated = rig.addTask(QStringLiteral("Someday"));
    EXPECT_EQ(runTask(placing(Action::taskDuration, 30), undated),
              QStringLiteral("Give this task a date before placing its duration."));
}

TEST_F(DayPlanTools, NearestFreeSlotTieGoesToTheEarlierStart) {
    takeSpan(540, 600);
    const QUuid task = dueTomorrow(QStringLiteral("Write"));
    EXPECT_EQ(runTask(placing(Action::taskDuration, 60), task), QString());
    ASSERT_EQ(blocksOf(task).size(), 1);
    EXPECT_EQ(blocksOf(task).first().span, (DaySpan{480, 540}));
}

TEST_F(DayPlanTools, PlaceAtATimeMustFitTheWindow) {
    const QUuid task = dueTomorrow(QStringLiteral("Write"));
    EXPECT_EQ(runTask(placing(Action::taskPlace, 30, QStringLiteral("tomorrow 5:45pm")), task),
              QStringLiteral("That time overlaps another block or falls outside 08:00–18:00; choose another time."));
    EXPECT_EQ(runTask(placing(Action::taskPlace, 30, QStringLiteral("tomorrow 5:30pm")), task), QString());
    const QUuid firstBlock = blocksOf(task).first().id;

    // The task's block moves (same id) instead of a second one.
    EXPECT_EQ(runTask(placing(Action::taskPlace, 30, QStringLiteral("tomorrow 10am")), task), QString());
    ASSERT_EQ(blocksOf(task).size(), 1);
    EXPECT_EQ(blocksOf(task).first().id, firstBlock);
    EXPECT_EQ(blocksOf(task).first().span, (DaySpan{600, 630}));

    takeSpan(900, 960);
    EXPECT_EQ(runTask(placing(Action::taskPlace, 60, QStringLiteral("tomorrow 2:30pm")), task),
              QStringLiteral("That time overlaps another block or falls outside 08:00–18:00; choose another time."));
}

TEST_F(DayPlanTools, RemindersNeedATimeAndRemoveByWords) {
    const QUuid task = rig.addTask(QStringLiteral("Dentist"));
    EXPECT_EQ(runTask(op(Action::taskReminderAdd, QStringLiteral("tomorrow")), task),
              QStringLiteral("Give a reminder date and time."));
    TalkOperation before = op(Action::taskReminderAdd);
    before.number = 30;
    EXPECT_EQ(runTask(before, task),
              QStringLiteral("What due time should I use for “Dentist”? A reminder before it needs a due time."));

    ASSERT_TRUE(store().applyDue(task, QStringLiteral("tomorrow 3pm")));
    EXPECT_EQ(runTask(before, task), QString());
    before.number = 15;
    runTask(before, task);
    EXPECT_EQ(runTask(op(Action::taskReminderAdd, QStringLiteral("tomorrow 1pm")), task), QString());
    const auto stored = [&] {
        QList<Reminder> out;
        for (const Reminder& r : store().snapshot().reminders)
            if (r.taskID == task)
                out << r;
        return out;
    };
    ASSERT_EQ(stored().size(), 3);

    TalkOperation remove = op(Action::taskReminderRemove);
    remove.number = 15;
    EXPECT_EQ(runTask(remove, task), QString());
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(runTask(op(Action::taskReminderRemove, QStringLiteral("tomorrow 2pm")), task), QString());
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(runTask(op(Action::taskReminderRemove, QStringLiteral("tomorrow 1pm")), task), QString());
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(runTask(op(Action::taskReminderRemove, QStringLiteral("ALL")), task), QString());
    EXPECT_TRUE(stored().isEmpty());

    EXPECT_EQ(runTask(op(Action::taskReminderDefault, QStringLiteral("off")), task), QString());
    EXPECT_EQ(runTask(op(Action::taskReminderDefault, QStringLiteral("perhaps")), task),
              QStringLiteral("Should that be on or off?"));
}

}  // namespace
}  // namespace qiro::test
