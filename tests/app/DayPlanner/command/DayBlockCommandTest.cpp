// The conversation's block command: every example line, the task match, the
// moved block, the busy calendar of today only, Undo "Block time", and the
// reply, effect and the conversation.

#include "app/support/ModelRig.h"

#include "Qiro/DayPlanner/DayBlockReply.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Instant.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

const QString kDoesNotFit =
    QStringLiteral("That time overlaps another block or falls outside 08:00–18:00; choose another time.");

class BlockCommand : public ::testing::Test {
protected:
    BlockCommand() {
        rig.store->setTimeZone(QStringLiteral("UTC"));
        today = rig.store->calendar().startOfDay(rig.store->now());
        tomorrow = rig.store->calendar().addingDays(today, 1);
        CalendarIntegration& calendar = *planner().calendar();
        calendar.setSourceFactory([this] {
            return std::unique_ptr<CalendarEventSource>(std::make_unique<FixedCalendarSource>(QList<CalendarEntry>{
                {QStringLiteral("e"), QStringLiteral("Review"), today.adding(14 * 3600.0), today.adding(15 * 3600.0),
                 false}}));
        });
        calendar.setEnabled(true, today);
        // The day is read on the calendar's own thread; the command uses what was read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !calendar.loading(); }, 5000));
    }
    DayBlockReply run(const QString& line, bool handled = true) {
        DayBlockReply reply;
        EXPECT_EQ(planner().dayBlockCommand(line, &reply), handled) << line.toStdString();
        return reply;
    }
    QList<DayBlock> blocks(Instant day) const { return rig.store->dayBlocks(day); }
    DayPlanner& planner() { return *rig.model->dayPlanner(); }

    ModelRig rig;
    Instant today, tomorrow;
    // The conversation's texts, oldest first.
    QStringList transcript() const {
        QStringList texts;
        for (const TalkMessage& message : rig.model->talk()->archive().messages)
            texts << message.text;
        return texts;
    }
};

TEST_F(BlockCommand, APlaceholderWithUndo) {
    const DayBlockReply reply = run(QStringLiteral("block 9am-10am for lunch"));
    EXPECT_EQ(reply.text, QStringLiteral("Placeholder added to your day."));
    ASSERT_EQ(blocks(today).size(), 1);
    EXPECT_EQ(blocks(today).first().span, (DaySpan{540, 600}));
    EXPECT_EQ(blocks(today).first().ghostText(), QStringLiteral("lunch"));
    ASSERT_TRUE(reply.effect);
    EXPECT_FALSE(reply.effect->delta.isEmpty());
    EXPECT_EQ(reply.effect->zoneBefore, QStringLiteral("UTC"));
    EXPECT_EQ(transcript(), (QStringList{"block 9am-10am for lunch", "Placeholder added to your day."}));
    EXPECT_TRUE(rig.model->talk()->expanded());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Block time"));
    rig.model->undoToasts()->undo();
    EXPECT_TRUE(blocks(today).isEmpty());
}

TEST_F(BlockCommand, ATaskTomorrowThenMovedNotDuplicated) {
    const QUuid task = rig.addTask(QStringLiteral("write report"));
    DayBlockReply reply = run(QStringLiteral("block tomorrow 9am–10:30am for Write report task"));
    EXPECT_EQ(reply.text, QStringLiteral("Task placed on your day."));
    EXPECT_EQ(reply.tasks, QList<QUuid>{task});
    ASSERT_EQ(blocks(tomorrow).size(), 1);
    const DayBlock first = blocks(tomorrow).first();
    EXPECT_EQ(first.span, (DaySpan{540, 630}));
    const TaskItem stored = rig.task(task);
    ASSERT_TRUE(stored.due());
    EXPECT_TRUE(stored.due()->hasTime);
    EXPECT_EQ(stored.due()->date, tomorrow.adding(540 * 60.0));
    EXPECT_EQ(stored.due()->string, QStringLiteral("tomorrow 9am"));

    reply = run(QStringLiteral("block tomorrow 1pm-2pm for write report task"));
    ASSERT_EQ(blocks(tomorrow).size(), 1);
    EXPECT_EQ(blocks(tomorrow).first().id, first.id);
    EXPECT_EQ(blocks(tomorrow).first().span, (DaySpan{780, 840}));
}

TEST_F(BlockCommand, MatchesOpenTasksOnlyAndAsksWhenTwoMatch) {
    rig.addTask(QStringLiteral("Report"));
    rig.addTask(QStringLiteral("report"));
    const QUuid done = rig.addTask(QStringLiteral("REPORT"), [](TaskItem& t) { t.setCompletedAt(Instant{1}); });
    Q_UNUSED(done);
    const auto before = rig.store->revision();
    EXPECT_EQ(run(QStringLiteral("block 9am-10am for report task")).text,
              QStringLiteral("More than one task matches; which one do you mean?"));
    EXPECT_EQ(rig.store->revision(), before);
    // Accents must match: "Résumé" is not "resume".
    rig.addTask(QStringLiteral("Résumé"));
    run(QStringLiteral("block 11am-12pm for resume task"));
    int resumes = 0;
    for (const TaskItem& t : rig.store->snapshot().tasks)
        resumes += t.content().compare(QStringLiteral("resume"), Qt::CaseInsensitive) == 0;
    EXPECT_EQ(resumes, 1) << "a new task, not the accented one";
}

TEST_F(BlockCommand, ANewTaskWhenNoneMatches) {
    const DayBlockReply reply = run(QStringLiteral("block 9am-10am for report task"));
    EXPECT_EQ(reply.text, QStringLiteral("Task placed on your day."));
    ASSERT_EQ(reply.tasks.size(), 1);
    const TaskItem made = rig.task(reply.tasks.first());
    EXPECT_EQ(made.content(), QStringLiteral("report"));
    EXPECT_EQ(made.due()->date, today.adding(540 * 60.0));
}

TEST_F(BlockCommand, TimesThatDoNotFitAndLinesThatAreNotTheCommand) {
    for (const QString& line : {QStringLiteral("block 7am-8am for x"), QStringLiteral("block 5pm-7pm for x"),
                                QStringLiteral("block 9:10am-10am for x"), QStringLiteral("block 9am-9:10am for x"),
                                QStringLiteral("block 2pm-3pm for x")})  // over today's calendar event
        EXPECT_EQ(run(line).text, kDoesNotFit) << line.toStdString();
    EXPECT_TRUE(blocks(today).isEmpty());
    EXPECT_EQ(run(QStringLiteral("block tomorrow 2pm-3pm for x")).text, QStringLiteral("Placeholder added to your day."))
        << "the calendar counts only today";
    EXPECT_EQ(run(QStringLiteral("block 9-11am for y")).text, QStringLiteral("Placeholder added to your day."));
    EXPECT_EQ(blocks(today).first().span, (DaySpan{540, 660})) << "9-11am reads as 9am to 11am";
    EXPECT_EQ(run(QStringLiteral("block 9am-10am for task")).text, kDoesNotFit)
        << "a placeholder named task, over the 9-11 block";
    for (const QString& line : {QStringLiteral("block for x"), QStringLiteral("block 9am to 10am for x"),
                                QStringLiteral("please block 9am-10am for x")})
        run(line, false);
}

}  // namespace
}  // namespace qiro::test
