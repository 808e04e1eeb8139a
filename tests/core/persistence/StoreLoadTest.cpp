// Loading the store file: defaults, the forms of every column, and the rows a
// load refuses.

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/SQLiteError.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using testing::idFor;

class StoreLoadTest : public ::testing::Test {
protected:
    void exec(const char* sql) { db->sql().exec(sql); }
    Snapshot load() { return db->load(calendar); }

    testing::StoreFolder folder;
    std::shared_ptr<StoreDatabase> db = testing::openStore(folder.storePath());
    CivilCalendar calendar = testing::berlin();
};

TEST_F(StoreLoadTest, EmptyFileLoadsAsTheDefaultSnapshot) {
    const Snapshot s = load();
    EXPECT_EQ(s, Snapshot());
    EXPECT_EQ(s.version, 5);
    EXPECT_TRUE(s.reminderSettings.isEnabled);
    EXPECT_EQ(s.reminderSettings.minutesBefore, 30);
    EXPECT_TRUE(s.resetSubtasks);
    EXPECT_FALSE(s.aboutMe.has_value());
}

TEST_F(StoreLoadTest, ImportedSnapshotLoadsBackEqual) {
    const Snapshot s = testing::sampleSnapshot(250);
    db->importSnapshot(s, calendar);
    EXPECT_EQ(load(), s);
    EXPECT_EQ(testing::openStore(folder.storePath())->load(calendar), s) << "after a reopen";
}

TEST_F(StoreLoadTest, UntimedDueKeepsItsCalendarDateInAnotherZone) {
    Snapshot s;
    const Instant berlinMidnight = calendar.startOfDay(CivilDate{2025, 3, 10});
    s.tasks.append(TaskItem(idFor(1), QStringLiteral("t"), QString(), Priority::p4, idFor(2), std::nullopt, {},
                            Due(berlinMidnight, false, QStringLiteral("mon"), false), Instant{0}, 0, 0));
    db->importSnapshot(s, calendar);
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT count(*) FROM task WHERE due_offset IS NULL"), 1);
    const CivilCalendar newYork(QStringLiteral("America/New_York"));
    const Snapshot loaded = db->load(newYork);
    ASSERT_TRUE(loaded.tasks[0].due().has_value());
    EXPECT_EQ(loaded.tasks[0].due()->date, newYork.startOfDay(CivilDate{2025, 3, 10}));
    EXPECT_FALSE(loaded.tasks[0].due()->hasTime);
}

// One task row with the given extra SQL assignments, loaded.
class TaskRowLoadTest : public StoreLoadTest {
protected:
    TaskItem loadTask(const std::string& columns, const std::string& values) {
        exec(("INSERT INTO task(id, project_id, content, created_at" + columns +
              ") VALUES(x'00000000000040008000000000000001', x'00000000000040008000000000000002', 'T', 1.0" + values +
              ")")
                 .c_str());
        const Snapshot s = load();
        EXPECT_EQ(s.tasks.size(), 1);
        return s.tasks.value(0);
    }
};

TEST_F(TaskRowLoadTest, BothDueColumnsGiveTheTimedInstant) {
    const TaskItem task = loadTask(", due_at, due_day, due_string, due_recurring", ", 500.5, 9000, 'at noon', 1");
    ASSERT_TRUE(task.due().has_value());
    EXPECT_EQ(task.due()->date, Instant{500.5});
    EXPECT_TRUE(task.due()->hasTime);
    EXPECT_EQ(task.due()->string, QStringLiteral("at noon"));
    EXPECT_TRUE(task.due()->isRecurring);
}

TEST_F(TaskRowLoadTest, DayWithOffsetAndStartDate) {
    const TaskItem task = loadTask(", due_day, due_offset, start_day", ", 8834, 21600.0, 8833");
    const Instant midnight = calendar.startOfDay(CivilDate{2025, 3, 10});
    EXPECT_EQ(task.due()->date, midnight.adding(21600));
    EXPECT_EQ(task.startDate(), calendar.startOfDay(CivilDate{2025, 3, 9}));
}

TEST_F(TaskRowLoadTest, UnknownRawValuesFallBackToDefaults) {
    const TaskItem task = loadTask(", priority, status", ", 9, 'sleeping'");
    EXPECT_EQ(task.priority(), Priority::p4);
    EXPECT_EQ(task.status(), TaskStatus::open);
}

TEST_F(TaskRowLoadTest, PriorityZeroIsTheLowest) { EXPECT_EQ(loadTask(", priority", ", 0").priority(), Priority::p4); }

TEST_F(StoreLoadTest, UnknownColourAndLayout) {
    exec("INSERT INTO project(id, name, color, ord, layout) VALUES(x'00000000000040008000000000000001', 'P', 'mauve', 1, 'grid')");
    const Snapshot s = load();
    ASSERT_EQ(s.projects.size(), 1);
    EXPECT_EQ(s.projects[0].color, ProjectColor::slate);
    EXPECT_FALSE(s.projects[0].layout.has_value());
}

TEST_F(StoreLoadTest, AgentCommentWithoutExplicitActorHasNoActor) {
    exec("INSERT INTO comment(id, task_id, body, author, actor, at) VALUES(x'00000000000040008000000000000001', "
         "x'00000000000040008000000000000009', 'b', 'agent', 'someone', 1.0)");
    const Snapshot s = load();
    ASSERT_EQ(s.comments.size(), 1);
    EXPECT_EQ(s.comments[0].author, Comment::Author::agent);
    EXPECT_FALSE(s.comments[0].actor.has_value());
}

TEST_F(StoreLoadTest, SettingsRows) {
    exec("INSERT INTO meta(key, value) VALUES('reset_subtasks', 0), ('about_me', 'Me'), ('future_key', 42), (7, 'x')");
    const Snapshot s = load();
    EXPECT_FALSE(s.resetSubtasks);
    EXPECT_EQ(s.aboutMe, QStringLiteral("Me"));
}

TEST_F(StoreLoadTest, ExtraColumnsTablesAndDanglingReferencesAreIgnored) {
    exec("ALTER TABLE task ADD COLUMN later TEXT; CREATE TABLE later_table(x);"
         "INSERT INTO task(id, project_id, content, created_at, parent_id, later) VALUES("
         "x'00000000000040008000000000000001', x'00000000000040008000000000000255', 'T', 1.0, "
         "x'00000000000040008000000000000254', 'ignored')");
    const Snapshot s = load();
    ASSERT_EQ(s.tasks.size(), 1);
    EXPECT_EQ(s.tasks[0].projectID(), idFor(255));
    EXPECT_EQ(s.tasks[0].parentID(), idFor(254));
}

TEST_F(StoreLoadTest, RowsMissingRequiredValuesFailTheWholeLoad) {
    struct Case {
        const char* name;
        const char* sql;
    } cases[] = {
        {"reminder without time", "INSERT INTO reminder(id, task_id) VALUES(x'00000000000040008000000000000001', "
                                  "x'00000000000040008000000000000002')"},
        {"day block without kind", "INSERT INTO day_block(id, day, start_min, end_min) VALUES("
                                   "x'00000000000040008000000000000001', 1, 0, 30)"},
        {"day block with a 15-byte task", "INSERT INTO day_block(id, day, start_min, end_min, task_id) VALUES("
                                          "x'00000000000040008000000000000001', 1, 0, 30, x'000000000000400080000000000000')"},
        {"project id of 15 bytes", "INSERT INTO project(id, name, color, ord) VALUES(x'000000000000400080000000000000', "
                                   "'P', 'blue', 1)"},
        {"task result that is not JSON", "INSERT INTO task(id, project_id, content, created_at, result) VALUES("
                                         "x'00000000000040008000000000000001', x'00000000000040008000000000000002', "
                                         "'T', 1.0, '{broken')"},
        {"labels that are not strings", "INSERT INTO task(id, project_id, content, created_at, labels) VALUES("
                                        "x'00000000000040008000000000000001', x'00000000000040008000000000000002', "
                                        "'T', 1.0, '[1,2]')"},
        {"reminder settings of the wrong shape", "INSERT INTO meta(key, value) VALUES('reminder_settings', '[]')"},
    };
    for (const Case& c : cases) {
        testing::StoreFolder caseFolder;
        auto caseDb = testing::openStore(caseFolder.storePath());
        caseDb->sql().exec(c.sql);
        try {
            caseDb->load(calendar);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const CorruptDataError& error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("The store file is damaged and can't be read.")) << c.name;
        }
    }
}

TEST_F(StoreLoadTest, ReminderWithBothColumnsIsAbsolute) {
    exec("INSERT INTO reminder(id, task_id, fire_at, minutes_before) VALUES(x'00000000000040008000000000000001', "
         "x'00000000000040008000000000000002', 77.0, 15)");
    const Snapshot s = load();
    ASSERT_EQ(s.reminders.size(), 1);
    ASSERT_TRUE(s.reminders[0].kind.isAbsolute());
    EXPECT_EQ(s.reminders[0].kind.asAbsolute()->at, Instant{77});
}

TEST_F(StoreLoadTest, MissingColumnFailsWithTheSQLiteError) {
    exec("ALTER TABLE task DROP COLUMN kiv_note_block");
    EXPECT_THROW(load(), SQLiteError);
}

}  // namespace
}  // namespace qiro
