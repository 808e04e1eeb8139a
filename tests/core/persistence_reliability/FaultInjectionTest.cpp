// Injected I/O failures through the durable layer during a save: the save fails
// with a clear sentence, nothing committed is lost, the snapshot being saved is
// still there to retry, and the next save (after the persistence drops and
// reopens the connection) succeeds.

#include "PersistenceTestSupport.h"
#include "StoreStates.h"

#include "QiroCore/Persistence/DurableVFS.h"
#include "QiroCore/Persistence/SQLiteError.h"

#include <gtest/gtest.h>

#include <atomic>

namespace qiro {
namespace {

using durable_vfs::FileOperation;

class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override { testing::openStore(store)->importSnapshot(before, calendar); }

    // What the persistence does after a failed save: drop the connection, reopen
    // the file and take what it holds as the last written snapshot.
    Snapshot reopenAndLoad() {
        db = testing::openStore(store);
        return db->load(calendar);
    }

    testing::StoreFolder folder;
    QString store = folder.storePath();
    CivilCalendar calendar = testing::berlin();
    Snapshot before = testing::storeState(0);
    Snapshot after = testing::storeState(4);  // edits, an insertion, a removal, an order change
    std::shared_ptr<StoreDatabase> db = testing::openStore(store);
};

TEST_F(FaultInjectionTest, EachKindOfFailureFailsTheSaveCleanly) {
    struct Case {
        const char* name;
        FileOperation operation;
        int code;
        const char* sentence;
        // A failed sync comes after the log frames were written: whether the step
        // survives is unknown, so the file may hold either state, never a mix.
        bool stepMaySurvive;
    } cases[] = {
        {"write error", FileOperation::Write, SQLITE_IOERR_WRITE, "disk error", false},
        {"disk full", FileOperation::Write, SQLITE_FULL, "disk is full", false},
        {"sync error", FileOperation::Sync, SQLITE_IOERR_FSYNC, "disk error", true},
        {"device flush error", FileOperation::DeviceFlush, SQLITE_IOERR, "disk error", true},
    };
    for (const Case& c : cases) {
        db = testing::openStore(store);
        {
            durable_vfs::ScopedFaultHook hook([&](FileOperation op, std::string_view) {
                return op == c.operation ? c.code : SQLITE_OK;
            });
            try {
                db->transaction(before, after, Step::user(), calendar);
                ADD_FAILURE() << c.name << ": the save reported success";
            } catch (const SQLiteError& error) {
                EXPECT_TRUE(error.userMessage().contains(QLatin1String(c.sentence)))
                    << c.name << ": " << error.userMessage().toStdString();
            }
        }
        const Snapshot onDisk = reopenAndLoad();
        if (c.stepMaySurvive && onDisk == after) {
            db->importSnapshot(before, calendar);  // back to the start for the next case
        } else {
            EXPECT_EQ(onDisk, before) << c.name << ": the committed state is whole";
        }
        EXPECT_EQ(after, testing::storeState(4)) << c.name << ": the snapshot to save is kept";
    }
    const Snapshot onDisk = reopenAndLoad();
    db->transaction(onDisk, after, Step::user(), calendar);
    EXPECT_EQ(reopenAndLoad(), after);
    EXPECT_EQ(testing::queryText(db->sql(), "PRAGMA integrity_check"), QStringLiteral("ok"));
}

// Fails the n-th write, sync or flush of one save, for every n until the save
// gets through; each attempt must either fail cleanly or succeed, and the file
// must hold exactly the old or the new state.
TEST_F(FaultInjectionTest, EveryFailurePointLeavesTheOldOrTheNewState) {
    for (const int code : {SQLITE_IOERR_WRITE, SQLITE_FULL, SQLITE_IOERR_FSYNC}) {
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(::testing::Message() << "code " << code << ", failure at operation " << failAt);
            testing::StoreFolder caseFolder;
            const QString path = caseFolder.storePath();
            testing::openStore(path)->importSnapshot(before, calendar);
            auto caseDb = testing::openStore(path);
            std::atomic<int> seen{0};
            bool saved = false;
            {
                durable_vfs::ScopedFaultHook hook([&](FileOperation op, std::string_view) {
                    if (op == FileOperation::Read || op == FileOperation::DeviceFlush) return SQLITE_OK;
                    return ++seen == failAt ? code : SQLITE_OK;
                });
                try {
                    caseDb->transaction(before, after, Step::user(), calendar);
                    saved = true;
                } catch (const SQLiteError& error) {
                    EXPECT_FALSE(error.userMessage().isEmpty());
                }
            }
            caseDb.reset();
            auto reopened = testing::openStore(path);
            EXPECT_EQ(testing::queryText(reopened->sql(), "PRAGMA integrity_check"), QStringLiteral("ok"));
            const Snapshot loaded = reopened->load(calendar);
            if (saved) {
                EXPECT_EQ(loaded, after);
                break;
            }
            EXPECT_TRUE(loaded == before || loaded == after);
            // The retry after the failure always gets through.
            reopened->transaction(loaded, after, Step::user(), calendar);
            EXPECT_EQ(reopened->load(calendar), after);
            ASSERT_LT(failAt, 50) << "the save never got through";
        }
    }
}

}  // namespace
}  // namespace qiro
