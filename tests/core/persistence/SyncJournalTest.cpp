// The sync journal kept in the store file: label ids that survive renames and
// reorders, tombstones of deleted rows, one outbox entry per saved step.

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/SyncJournal.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

class SyncJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        base.labels = {QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("errand")};
        db->importSnapshot(base, calendar);
    }
    void save(const Snapshot& after) {
        db->transaction(base, after, Step::user(), calendar);
        base = after;
    }
    SyncJournal::LabelIDs ids() { return SyncJournal::labelIDs(db->sql()); }

    testing::StoreFolder folder;
    std::shared_ptr<StoreDatabase> db = testing::openStore(folder.storePath());
    CivilCalendar calendar = testing::berlin();
    Snapshot base;
};

TEST_F(SyncJournalTest, EveryLabelHasADistinctId) {
    const SyncJournal::LabelIDs labelIDs = ids();
    ASSERT_EQ(labelIDs.size(), 3u);
    EXPECT_NE(labelIDs.at(QStringLiteral("home")), labelIDs.at(QStringLiteral("work")));
}

TEST_F(SyncJournalTest, LabelsKeepTheirIdsWhenReordered) {
    const SyncJournal::LabelIDs before = ids();
    Snapshot after = base;
    after.labels = {QStringLiteral("errand"), QStringLiteral("home"), QStringLiteral("work")};
    save(after);
    EXPECT_EQ(ids(), before);
    EXPECT_EQ(testing::countRows(db->sql(), "sync_tombstone"), 0) << "nothing was really deleted";
}

TEST_F(SyncJournalTest, RenamedLabelTakesTheOldId) {
    const SyncJournal::LabelIDs before = ids();
    Snapshot after = base;
    after.labels[1] = QStringLiteral("office");
    save(after);
    const SyncJournal::LabelIDs now = ids();
    EXPECT_EQ(now.at(QStringLiteral("office")), before.at(QStringLiteral("work")));
    EXPECT_EQ(now.at(QStringLiteral("home")), before.at(QStringLiteral("home")));
    EXPECT_EQ(now.at(QStringLiteral("errand")), before.at(QStringLiteral("errand")));
}

TEST_F(SyncJournalTest, RemovedLabelAndDeletedRowLeaveTombstones) {
    Snapshot withTask = base;
    withTask.tasks.append(testing::sampleTask(1, testing::idFor(5), calendar));
    save(withTask);
    const QUuid labelID = ids().at(QStringLiteral("errand"));
    Snapshot after = withTask;
    after.labels.removeLast();
    after.tasks.clear();
    save(after);
    EXPECT_EQ(testing::countRows(db->sql(), "sync_tombstone"), 2);
    Statement select = db->sql().prepare("SELECT row_id FROM sync_tombstone WHERE tbl='label'");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnID(0), labelID);
}

TEST_F(SyncJournalTest, StepEntryListsItsChanges) {
    Snapshot after = base;
    after.aboutMe = QStringLiteral("x");
    after.labels.append(QStringLiteral("new"));
    save(after);
    const Json payload =
        parseJson(testing::queryText(db->sql(), "SELECT payload FROM sync_outbox WHERE entity='step'")->toStdString());
    ASSERT_EQ(payload.at("changes").size(), 2u);
    EXPECT_EQ(payload.at("changes")[0].at("tbl"), "label");
    EXPECT_EQ(payload.at("changes")[0].at("row"), uuidToJson(ids().at(QStringLiteral("new"))));
    EXPECT_EQ(payload.at("changes")[1].at("cells").at("value"), "x");
}

}  // namespace
}  // namespace qiro
