// The import transaction: the file's content replaced by one snapshot, the log
// started again with one "import" event, the file's identity kept.

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/SQLiteError.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

class ImportResetTest : public ::testing::Test {
protected:
    std::int64_t count(const std::string& table) { return testing::countRows(db->sql(), table); }

    testing::StoreFolder folder;
    std::shared_ptr<StoreDatabase> db = testing::openStore(folder.storePath());
    CivilCalendar calendar = testing::berlin();
};

TEST_F(ImportResetTest, NewFileGetsOneImportEventAndNoStoreEntry) {
    db->importSnapshot(testing::sampleSnapshot(20), calendar);
    EXPECT_EQ(count("event"), 1);
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT seq FROM event"), 1);
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT step FROM event"), 1);
    EXPECT_EQ(testing::queryText(db->sql(), "SELECT kind || ' ' || tbl FROM event"), QStringLiteral("import store"));
    EXPECT_EQ(testing::queryText(db->sql(), "SELECT actor FROM event"), db->owner());
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT count(*) FROM event WHERE run_id IS NULL AND row_id IS NULL AND "
                                           "before IS NULL AND after IS NULL AND undoes IS NULL"),
              1);
    EXPECT_EQ(count("sync_outbox"), 0);
    EXPECT_EQ(count("task"), 20);
    EXPECT_EQ(count("sync_order"), 6 + 3 + 20 + 15) << "projects, sections, tasks, and tasks with a due";
}

TEST_F(ImportResetTest, FileWithHistoryJournalsTheWholeStoreAndKeepsOneEvent) {
    const Snapshot first = testing::sampleSnapshot(10, 1);
    db->importSnapshot(first, calendar);
    Snapshot changed = first;
    changed.tasks[0].setContent(QStringLiteral("edited"));
    db->transaction(first, changed, Step::user(), calendar);
    const QString owner = db->owner();

    const Snapshot second = testing::sampleSnapshot(5, 2);
    db->importSnapshot(second, calendar);
    EXPECT_EQ(count("event"), 1);
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT count(*) FROM sync_outbox WHERE entity='store'"), 1);
    const Json document = parseJson(testing::queryText(db->sql(), "SELECT payload FROM sync_outbox WHERE entity='store'")
                                        ->toStdString());
    EXPECT_EQ(document.at("labelIDs").size(), static_cast<std::size_t>(second.labels.size()));
    EXPECT_FALSE(document.at("orders").empty());
    EXPECT_EQ(document.at("tasks").size(), 5u);
    EXPECT_EQ(db->owner(), owner);
    EXPECT_EQ(testing::queryText(db->sql(), "SELECT value FROM meta WHERE key='owner'"), owner);
    EXPECT_EQ(db->load(calendar), second);
}

TEST_F(ImportResetTest, EmptySnapshotEmptiesEveryTable) {
    db->importSnapshot(testing::sampleSnapshot(10), calendar);
    db->importSnapshot(Snapshot(), calendar);
    for (const Table* table : tables::recordTables()) EXPECT_EQ(count(table->name), 0) << table->name;
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT count(*) FROM meta WHERE key<>'owner'"), 0);
    EXPECT_EQ(count("event"), 1);
    EXPECT_EQ(db->load(calendar), Snapshot());
}

TEST_F(ImportResetTest, DefaultSettingsWriteNoSettingsRows) {
    Snapshot withAboutMe;
    withAboutMe.aboutMe = QStringLiteral("old");
    db->importSnapshot(withAboutMe, calendar);
    Snapshot defaults;
    defaults.labels = {QStringLiteral("l")};
    db->importSnapshot(defaults, calendar);
    EXPECT_EQ(testing::queryInt(db->sql(), "SELECT count(*) FROM meta WHERE key<>'owner'"), 0);
    EXPECT_FALSE(db->load(calendar).aboutMe.has_value());
}

TEST_F(ImportResetTest, UniqueViolationLeavesTheFileAsItWas) {
    const Snapshot first = testing::sampleSnapshot(10);
    db->importSnapshot(first, calendar);
    Snapshot broken = testing::sampleSnapshot(10, 3);
    broken.tasks.append(broken.tasks[0]);  // the same id twice
    EXPECT_THROW(db->importSnapshot(broken, calendar), SQLiteError);
    EXPECT_EQ(db->load(calendar), first);
    EXPECT_EQ(count("event"), 1);
}

}  // namespace
}  // namespace qiro
