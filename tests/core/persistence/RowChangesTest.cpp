// The snapshot diff: which row changes a save writes, in which order.

#include "PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qiro {
namespace {

using testing::idFor;

class RowChangesTest : public ::testing::Test {
protected:
    std::vector<Change> diff(const Snapshot& before, const Snapshot& after) {
        return db->changes(before, after, calendar);
    }
    // "table op name" per change, the name being a task's title, a label, or a
    // meta key; e.g. "task - B", "task + B", "task ~ B".
    static std::vector<std::string> describe(const std::vector<Change>& changes) {
        std::vector<std::string> out;
        for (const Change& c : changes) {
            const Row& row = c.after ? *c.after : *c.before;
            const int nameColumn = c.table == &tables::task ? tables::task.columnIndex("content") : 0;
            const std::string name = row[nameColumn].isText() ? row[nameColumn].textValue().toStdString() : "?";
            out.push_back(c.table->name + (c.isInsertion() ? " + " : c.isDeletion() ? " - " : " ~ ") + name);
        }
        return out;
    }
    static TaskItem task(const char* title) {
        return TaskItem(idFor(title[0]), QString::fromLatin1(title), QString(), Priority::p4, idFor(500),
                        std::nullopt, {}, std::nullopt, Instant{10}, 0, 0);
    }
    static Snapshot withTasks(std::initializer_list<TaskItem> tasks) {
        Snapshot s;
        for (const TaskItem& t : tasks) s.tasks.append(t);
        return s;
    }

    testing::StoreFolder folder;
    std::shared_ptr<StoreDatabase> db = testing::openStore(folder.storePath());
    CivilCalendar calendar = testing::berlin();
    TaskItem a = task("A"), b = task("B"), c = task("C"), d = task("D");
};

TEST_F(RowChangesTest, EqualSnapshotsAndVersionOnlyDifferencesGiveNothing) {
    const Snapshot s = testing::sampleSnapshot(40);
    EXPECT_TRUE(diff(s, s).empty());
    Snapshot copy = s;
    copy.version = 3;
    EXPECT_TRUE(diff(s, copy).empty());
    EXPECT_TRUE(diff(s, testing::sampleSnapshot(40)).empty()) << "equal values in new storage";
}

TEST_F(RowChangesTest, FromEmptyEveryRecordIsInsertedTableByTable) {
    const Snapshot s = testing::sampleSnapshot(12);
    const std::vector<Change> changes = diff(Snapshot(), s);
    const std::size_t records = s.projects.size() + s.sections.size() + s.tasks.size() + s.comments.size() +
                                s.completions.size() + s.reminders.size() + s.dayBlocks.size() + s.labels.size();
    // The sample differs from the defaults in all three settings.
    ASSERT_EQ(changes.size(), records + 3);
    const std::vector<const Table*> order{&tables::project, &tables::section, &tables::task, &tables::comment,
                                          &tables::completion, &tables::reminder, &tables::dayBlock, &tables::label,
                                          &tables::meta};
    std::size_t tableIndex = 0;
    for (const Change& change : changes) {
        while (change.table != order[tableIndex]) ++tableIndex;
        ASSERT_LT(tableIndex, order.size());
        if (change.table == &tables::meta) {
            EXPECT_FALSE(change.isInsertion());
            continue;
        }
        EXPECT_TRUE(change.isInsertion());
        for (std::size_t k = 0; k < change.after->size(); ++k) {
            const bool listed = std::count(change.columns.begin(), change.columns.end(), static_cast<int>(k)) > 0;
            EXPECT_EQ(listed, !(*change.after)[k].isNull()) << change.table->name << " column " << k;
        }
    }
    EXPECT_EQ(changes[2].after->at(1), Cell::ofText(s.projects[2].name)) << "array order kept";
}

TEST_F(RowChangesTest, DefaultSettingsGiveNoMetaChangeFromEmpty) {
    Snapshot s;
    s.labels = {QStringLiteral("x")};
    const std::vector<Change> changes = diff(Snapshot(), s);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].columns, std::vector<int>{0});
}

TEST_F(RowChangesTest, TaskEditedInPlaceListsOnlyTheChangedColumns) {
    const Snapshot before = testing::sampleSnapshot(30);
    Snapshot after = before;
    after.tasks[7].setContent(QStringLiteral("Renamed"));
    after.tasks[9].update([](TaskFields& f) {
        f.projectID = idFor(900);
        f.childOrder = 99;
        f.dayOrder = 98;
        f.sectionID = idFor(901);
    });
    const std::vector<Change> changes = diff(before, after);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].columns, std::vector<int>{tables::task.columnIndex("content")});
    EXPECT_EQ(changes[1].columns, (std::vector<int>{1, 3, 17, 18}));
}

TEST_F(RowChangesTest, TaskChangedBackToEqualValuesGivesNothing) {
    const Snapshot before = testing::sampleSnapshot(10);
    Snapshot after = before;
    const QString title = after.tasks[3].content();
    after.tasks[3].setContent(QStringLiteral("x"));
    after.tasks[3].setContent(title);
    ASSERT_FALSE(after.tasks[3].sharesFieldsWith(before.tasks[3]));
    EXPECT_TRUE(diff(before, after).empty());
}

TEST_F(RowChangesTest, PositionalWalkKeepsArrayOrder) {
    struct Case {
        const char* name;
        Snapshot before;
        Snapshot after;
        std::vector<std::string> changes;
    } cases[] = {
        {"middle removed", withTasks({a, b, c}), withTasks({a, c}), {"task - B"}},
        {"inserted in the middle", withTasks({a, c}), withTasks({a, b, c}), {"task - C", "task + B", "task + C"}},
        {"swapped", withTasks({a, b}), withTasks({b, a}), {"task - A", "task + A"}},
        {"middle pair swapped", withTasks({a, b, c, d}), withTasks({a, c, b, d}),
         {"task - B", "task - D", "task + B", "task + D"}},
        {"appended", withTasks({a}), withTasks({a, b}), {"task + B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(diff(c.before, c.after)), c.changes) << c.name;
}

TEST_F(RowChangesTest, LabelRenameIsADeletionAndAnInsertion) {
    Snapshot before;
    before.labels = {QStringLiteral("home"), QStringLiteral("work")};
    Snapshot after = before;
    after.labels[0] = QStringLiteral("house");
    const std::vector<Change> changes = diff(before, after);
    EXPECT_EQ(describe(changes), (std::vector<std::string>{"label - home", "label - work", "label + house", "label + work"}));
    for (const Change& change : changes) EXPECT_EQ(change.columns, std::vector<int>{0});
}

TEST_F(RowChangesTest, OnlyTheChangedSettingRowIsUpdated) {
    Snapshot before;
    Snapshot after;
    after.aboutMe = QStringLiteral("I like tea");
    const std::vector<Change> changes = diff(before, after);
    ASSERT_EQ(describe(changes), std::vector<std::string>{"meta ~ about_me"});
    EXPECT_EQ(changes[0].columns, (std::vector<int>{0, 1}));
}

TEST_F(RowChangesTest, ExcludedIdsInAnotherOrderAreNoChange) {
    Snapshot before;
    before.reminderSettings.excludedTaskIDs = {idFor(1), idFor(2), idFor(3)};
    Snapshot after;
    for (int n : {3, 1, 2}) after.reminderSettings.excludedTaskIDs.insert(idFor(n));
    EXPECT_TRUE(diff(before, after).empty());
}

TEST_F(RowChangesTest, NotANumberAlwaysCountsAsChanged) {
    Snapshot before = withTasks({a});
    before.tasks[0].setChildOrder(std::nan(""));
    Snapshot after = before;
    after.tasks[0].setChildOrder(std::nan(""));  // a new field box with the same values
    const std::vector<Change> changes = diff(before, after);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].columns, std::vector<int>{tables::task.columnIndex("child_order")});
}

TEST_F(RowChangesTest, TablesAreWalkedInFixedOrder) {
    Snapshot before = withTasks({a});
    before.projects.append(Project(idFor(500), QStringLiteral("P"), ProjectColor::blue, 1, false, false));
    Snapshot after = before;
    after.tasks.append(b);
    after.comments.append(Comment(idFor(600), b.id(), QStringLiteral("hi"), Comment::Author::user, Instant{1}));
    EXPECT_EQ(describe(diff(before, after))[0], "task + B");
    Snapshot emptied;
    EXPECT_EQ(describe(diff(before, emptied)), (std::vector<std::string>{"project - ?", "task - A"}));
}

}  // namespace
}  // namespace qiro
