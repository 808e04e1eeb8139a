// The row encoders: one cell per column in table order, with the encodings of
// the store file (ids, day numbers with offsets, raw enumeration strings, JSON
// texts with sorted keys).

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/RowCells.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using testing::idFor;

class RowCellsTest : public ::testing::Test {
protected:
    // The cell of `column` in a row of `table`.
    static const Cell& at(const Row& row, const Table& table, const char* column) {
        return row.at(static_cast<std::size_t>(table.columnIndex(column)));
    }
    TaskItem taskWith(const std::function<void(TaskFields&)>& change) {
        TaskFields f;
        f.id = idFor(1);
        f.projectID = idFor(2);
        f.content = QStringLiteral("Buy milk");
        f.createdAt = Instant{100};
        change(f);
        return TaskItem(std::move(f));
    }

    CivilCalendar calendar = testing::berlin();
    CivilDays days{calendar};
    QString owner = QStringLiteral("user:OWNER");
    RowContext context{days, owner};
    Instant midnight = calendar.startOfDay(CivilDate{2025, 3, 10});
};

TEST_F(RowCellsTest, EveryEncoderFillsItsTableWidth) {
    const Snapshot s = testing::sampleSnapshot(60);
    EXPECT_EQ(rowcells::projectCells(s.projects[3], context).size(), tables::project.columns.size());
    EXPECT_EQ(rowcells::sectionCells(s.sections[0], context).size(), tables::section.columns.size());
    EXPECT_EQ(rowcells::taskCells(s.tasks[0], context).size(), 29u);
    EXPECT_EQ(rowcells::commentCells(s.comments[0], context).size(), tables::comment.columns.size());
    EXPECT_EQ(rowcells::completionCells(s.completions[0], context).size(), tables::completion.columns.size());
    EXPECT_EQ(rowcells::reminderCells(s.reminders[0], context).size(), tables::reminder.columns.size());
    EXPECT_EQ(rowcells::dayBlockCells(s.dayBlocks[0], context).size(), tables::dayBlock.columns.size());
}

TEST_F(RowCellsTest, TimedDueIsAnInstant) {
    const Row row = rowcells::taskCells(taskWith([&](TaskFields& f) {
        f.due = Due(midnight.adding(9 * 3600), true, QStringLiteral("at 9"), true);
    }), context);
    EXPECT_EQ(at(row, tables::task, "due_at"), Cell::ofReal(midnight.adding(9 * 3600).secondsSince2001));
    EXPECT_EQ(at(row, tables::task, "due_day"), Cell::null());
    EXPECT_EQ(at(row, tables::task, "due_offset"), Cell::null());
    EXPECT_EQ(at(row, tables::task, "due_string"), Cell::ofText(QStringLiteral("at 9")));
    EXPECT_EQ(at(row, tables::task, "due_recurring"), Cell::ofInt(1));
}

TEST_F(RowCellsTest, UntimedDueIsADayNumberWithAnOffsetWhenNotAtMidnight) {
    struct Case {
        const char* name;
        double secondsAfterMidnight;
        Cell offset;
    } cases[] = {
        {"at local midnight", 0, Cell::null()},
        {"six hours after", 21600, Cell::ofReal(21600)},
    };
    for (const Case& c : cases) {
        const Row row = rowcells::taskCells(taskWith([&](TaskFields& f) {
            f.due = Due(midnight.adding(c.secondsAfterMidnight), false, QStringLiteral("today"), false);
        }), context);
        EXPECT_EQ(at(row, tables::task, "due_at"), Cell::null()) << c.name;
        EXPECT_EQ(at(row, tables::task, "due_day"), Cell::ofInt(8834)) << c.name;  // 2025-03-10
        EXPECT_EQ(at(row, tables::task, "due_offset"), c.offset) << c.name;
    }
}

TEST_F(RowCellsTest, TaskWithoutDueOrLabelsUsesTheEmptyForms) {
    const Row row = rowcells::taskCells(taskWith([](TaskFields&) {}), context);
    EXPECT_EQ(at(row, tables::task, "due_at"), Cell::null());
    EXPECT_EQ(at(row, tables::task, "due_day"), Cell::null());
    EXPECT_EQ(at(row, tables::task, "due_offset"), Cell::null());
    EXPECT_EQ(at(row, tables::task, "due_string"), Cell::ofText(QString()));
    EXPECT_EQ(at(row, tables::task, "due_recurring"), Cell::ofInt(0));
    EXPECT_EQ(at(row, tables::task, "labels"), Cell::null());
    EXPECT_EQ(at(row, tables::task, "priority"), Cell::ofInt(4));
    EXPECT_EQ(at(row, tables::task, "status"), Cell::ofText(QStringLiteral("open")));
    EXPECT_EQ(at(row, tables::task, "start_day"), Cell::null());
}

TEST_F(RowCellsTest, LabelsStatusPriorityAndNestedRecords) {
    const Row row = rowcells::taskCells(taskWith([&](TaskFields& f) {
        f.labels = {QStringLiteral("b"), QStringLiteral("a/c")};
        f.status = TaskStatus::needsApproval;
        f.priority = Priority::p1;
        f.setKivNoteBlock(KivNoteBlock(QStringLiteral("n"), 3));
        f.startDate = midnight;
    }), context);
    EXPECT_EQ(at(row, tables::task, "labels"), Cell::ofText(QStringLiteral("[\"b\",\"a\\/c\"]")));
    EXPECT_EQ(at(row, tables::task, "status"), Cell::ofText(QStringLiteral("needs_approval")));
    EXPECT_EQ(at(row, tables::task, "priority"), Cell::ofInt(1));
    EXPECT_EQ(at(row, tables::task, "kiv_note_block"), Cell::ofText(QStringLiteral("{\"offset\":3,\"text\":\"n\"}")));
    EXPECT_EQ(at(row, tables::task, "start_day"), Cell::ofInt(8834));
    EXPECT_EQ(at(row, tables::task, "start_offset"), Cell::null());
}

TEST_F(RowCellsTest, CommentActorNamesWhoWroteIt) {
    Comment byAssistant(idFor(1), idFor(2), QStringLiteral("Done"), Comment::Author::agent, Instant{5});
    Comment byOwner(idFor(3), idFor(2), QStringLiteral("Thanks"), Comment::Author::user, Instant{6});
    byOwner.actor = QStringLiteral("mcp");
    const Row agentRow = rowcells::commentCells(byAssistant, context);
    const Row userRow = rowcells::commentCells(byOwner, context);
    EXPECT_EQ(at(agentRow, tables::comment, "author"), Cell::ofText(QStringLiteral("agent")));
    EXPECT_EQ(at(agentRow, tables::comment, "actor"), Cell::ofText(QStringLiteral("kiv")));
    EXPECT_EQ(at(agentRow, tables::comment, "explicit_actor"), Cell::null());
    EXPECT_EQ(at(userRow, tables::comment, "author"), Cell::ofText(QStringLiteral("user")));
    EXPECT_EQ(at(userRow, tables::comment, "actor"), Cell::ofText(QStringLiteral("user:OWNER")));
    EXPECT_EQ(at(userRow, tables::comment, "explicit_actor"), Cell::ofText(QStringLiteral("mcp")));
}

TEST_F(RowCellsTest, ReminderKindsFillOneOfTwoColumns) {
    const Row absolute = rowcells::reminderCells(Reminder(idFor(1), idFor(2), Reminder::Kind::absolute(Instant{99})), context);
    const Row relative = rowcells::reminderCells(Reminder(idFor(1), idFor(2), Reminder::Kind::relative(30)), context);
    EXPECT_EQ(at(absolute, tables::reminder, "fire_at"), Cell::ofReal(99));
    EXPECT_EQ(at(absolute, tables::reminder, "minutes_before"), Cell::null());
    EXPECT_EQ(at(relative, tables::reminder, "fire_at"), Cell::null());
    EXPECT_EQ(at(relative, tables::reminder, "minutes_before"), Cell::ofInt(30));
}

TEST_F(RowCellsTest, GhostDayBlockHasNoTask) {
    const Row row = rowcells::dayBlockCells(
        DayBlock(idFor(1), midnight, DaySpan{60, 90}, DayBlock::Kind::ghost(QStringLiteral("Focus"))), context);
    EXPECT_EQ(at(row, tables::dayBlock, "task_id"), Cell::null());
    EXPECT_EQ(at(row, tables::dayBlock, "ghost"), Cell::ofText(QStringLiteral("Focus")));
    EXPECT_EQ(at(row, tables::dayBlock, "day"), Cell::ofInt(8834));
    EXPECT_EQ(at(row, tables::dayBlock, "day_offset"), Cell::null());
}

TEST_F(RowCellsTest, MetaRowsInFixedOrderWithSortedSettingsJson) {
    Snapshot s;
    s.reminderSettings.excludedTaskIDs = {idFor(9), idFor(3)};
    const std::array<Row, 3> rows = rowcells::metaRows(s);
    EXPECT_EQ(rows[0], (Row{Cell::ofText(QStringLiteral("about_me")), Cell::null()}));
    EXPECT_EQ(rows[1], (Row{Cell::ofText(QStringLiteral("reset_subtasks")), Cell::ofInt(1)}));
    EXPECT_EQ(rows[2][1].textValue(),
              QStringLiteral("{\"excludedTaskIDs\":[\"00000000-0000-4000-8000-000000000003\","
                             "\"00000000-0000-4000-8000-000000000009\"],\"isEnabled\":true,\"minutesBefore\":30}"));
}

TEST_F(RowCellsTest, SameRecordEncodedTwiceGivesEqualCells) {
    const Snapshot s = testing::sampleSnapshot(80);
    for (const TaskItem& task : s.tasks)
        EXPECT_EQ(rowcells::taskCells(task, context), rowcells::taskCells(TaskItem(task.fields()), context))
            << task.content().toStdString();
    for (const Comment& comment : s.comments)
        EXPECT_EQ(rowcells::commentCells(Comment::fromJson(comment.toJson()), context),
                  rowcells::commentCells(comment, context));
}

}  // namespace
}  // namespace qiro
