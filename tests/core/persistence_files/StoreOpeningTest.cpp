// Opening the store: a new installation, the migration from store.json, the
// states a crash can leave, and saving in both modes afterwards.

#include "FilesTestSupport.h"

#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/FileStorePersistence.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qiro {
namespace {

using namespace filestest;

class StoreOpeningTest : public ::testing::Test {
protected:
    QString json() const { return folder.path(QStringLiteral("store.json")); }
    QString sqlite() const { return folder.path(QStringLiteral("store.sqlite")); }

    LoadedStore open(StoreStorage storage = FileStorePersistence::defaultStorage()) {
        FileStoreOpener opener(std::move(storage), clock);
        return opener.open(json(), calendar());
    }
    static FileStorePersistence& files(const LoadedStore& loaded) {
        return dynamic_cast<FileStorePersistence&>(*loaded.persistence);
    }
    std::optional<QString> stage() const {
        std::shared_ptr<StoreDatabase> database = StoreDatabase::open(sqlite());
        return FileStoreOpener::stage(*database);
    }

    Folder folder;
    std::shared_ptr<FixedClock> clock = fixedClock();
};

TEST_F(StoreOpeningTest, AnEmptyFolderBecomesALiveSQLiteStore) {
    const LoadedStore loaded = open();
    EXPECT_EQ(loaded.snapshot, Snapshot{});
    EXPECT_TRUE(files(loaded).isSQLite());
    EXPECT_EQ(files(loaded).source(), json());
    EXPECT_EQ(stage(), std::optional<QString>(QStringLiteral("live")));
    EXPECT_TRUE(folder.entriesStartingWith(QStringLiteral("store.migrating-")).isEmpty());
    EXPECT_FALSE(exists(folder.path(QStringLiteral("store.backups"))));
}

TEST_F(StoreOpeningTest, ASQLitePathOpensItsJsonSibling) {
    FileStoreOpener opener(FileStorePersistence::defaultStorage(), clock);
    const LoadedStore loaded = opener.open(sqlite(), calendar());
    EXPECT_EQ(loaded.persistence->source(), json());
}

TEST_F(StoreOpeningTest, TheJsonStoreIsMigratedBackedUpAndRetired) {
    const Snapshot original = fullSnapshot();
    const QByteArray bytes = StoreFormat::encode(original);
    writeFile(json(), bytes);
    const LoadedStore loaded = open();
    EXPECT_EQ(loaded.snapshot, original);
    EXPECT_TRUE(files(loaded).isSQLite());
    EXPECT_FALSE(exists(json()));
    const QStringList retired = folder.entriesStartingWith(QStringLiteral("store.json.migrated-"));
    ASSERT_EQ(retired.size(), 1);
    EXPECT_TRUE(retired.first().startsWith(QStringLiteral("store.json.migrated-2025-03-14T08-00-00Z-")));
    EXPECT_TRUE(retired.first().endsWith(QStringLiteral(".backup")));
    const QStringList backups = LocalBackups::list(json());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(readFile(backups.first()), bytes);
    EXPECT_TRUE(folder.entriesStartingWith(QStringLiteral("store.migrating-")).isEmpty());

    // The next start reads SQLite and gets the same store.
    EXPECT_EQ(open().snapshot, original);
}

TEST_F(StoreOpeningTest, ARejectedVerificationDefersAndTheJsonStoreStaysInCharge) {
    const Snapshot original = fullSnapshot();
    writeFile(json(), StoreFormat::encode(original));
    StoreStorage storage = FileStorePersistence::defaultStorage();
    storage.verifyMigration = [](const Snapshot&, const Snapshot&) { return false; };
    const testsupport::LogCapture log;
    const LoadedStore loaded = open(storage);
    EXPECT_EQ(loaded.snapshot, original);
    const auto line = log.find(QStringLiteral("SQLite migration deferred; JSON remains authoritative ("));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->category, QStringLiteral("com.fernwick.qiro.storage"));
    EXPECT_EQ(line->type, QtCriticalMsg);
    EXPECT_FALSE(files(loaded).isSQLite());
    EXPECT_FALSE(exists(sqlite()));
    EXPECT_TRUE(folder.entriesStartingWith(QStringLiteral("store.migrating-")).isEmpty());

    Snapshot changed = original;
    changed.aboutMe = QStringLiteral("Saved to JSON");
    EXPECT_EQ(loaded.persistence->save(changed, calendar()), std::nullopt);
    // The whole store, the task's direct run included, is in the JSON file.
    EXPECT_EQ(StoreFormat::decode(readFile(json()), false), changed);
    EXPECT_FALSE(exists(sqlite()));
}

TEST_F(StoreOpeningTest, ANewStoreWhoseMigrationFailsRefusesToOpen) {
    StoreStorage storage = FileStorePersistence::defaultStorage();
    storage.verifyMigration = [](const Snapshot&, const Snapshot&) { return false; };
    EXPECT_THROW(open(storage), Error);
    EXPECT_FALSE(exists(sqlite()));
}

TEST_F(StoreOpeningTest, AStaleSQLiteFileBesideTheJsonStoreIsReplaced) {
    const Snapshot original = fullSnapshot();
    writeFile(json(), StoreFormat::encode(original));
    {
        std::shared_ptr<StoreDatabase> stale = StoreDatabase::open(sqlite());
        stale->importSnapshot(largeSnapshot(3), calendar());
    }
    EXPECT_EQ(stage(), std::nullopt);
    const LoadedStore loaded = open();
    EXPECT_TRUE(files(loaded).isSQLite());
    EXPECT_EQ(stage(), std::optional<QString>(QStringLiteral("live")));
    EXPECT_EQ(open().snapshot, original);
}

TEST_F(StoreOpeningTest, ANotLiveSQLiteFileWithoutJsonIsRefused) {
    { StoreDatabase::open(sqlite()); }
    EXPECT_THROW(open(), DocumentCorruptError);
}

TEST_F(StoreOpeningTest, ALiveStoreWinsOverALeftoverJsonFileWhichIsRetired) {
    const Snapshot original = fullSnapshot();
    writeFile(json(), StoreFormat::encode(original));
    open();
    writeFile(json(), "{ not even JSON");  // never read again
    const LoadedStore loaded = open();
    EXPECT_EQ(loaded.snapshot, original);
    EXPECT_FALSE(exists(json()));
    EXPECT_EQ(folder.entriesStartingWith(QStringLiteral("store.json.migrated-")).size(), 2);
}

TEST_F(StoreOpeningTest, AnUnreadableJsonStoreIsRefusedAndLeftAlone) {
    writeFile(json(), "{\"version\":5,\"projects\":[],\"tasks\":{\"n\":1}}");
    EXPECT_ANY_THROW(open());
    EXPECT_EQ(readFile(json()), QByteArray("{\"version\":5,\"projects\":[],\"tasks\":{\"n\":1}}"));
    EXPECT_FALSE(exists(sqlite()));
}

TEST_F(StoreOpeningTest, SQLiteSavesWriteChangesAndTheFirstOneIsBackedUp) {
    const LoadedStore loaded = open();
    Snapshot s = fullSnapshot();
    EXPECT_EQ(loaded.persistence->save(s, calendar()), std::nullopt);
    // The empty store had no project: the new snapshot is what got backed up.
    ASSERT_EQ(LocalBackups::list(json()).size(), 1);
    EXPECT_EQ(StoreFormat::decode(readFile(LocalBackups::list(json()).first()), false), s);

    Snapshot later = s;
    later.aboutMe = QStringLiteral("Later");
    clock->advance(86400);
    EXPECT_EQ(loaded.persistence->save(later, calendar()), std::nullopt);
    const QStringList backups = LocalBackups::list(json());
    ASSERT_EQ(backups.size(), 2);
    // A filled store backs up the state before the save.
    EXPECT_EQ(StoreFormat::decode(readFile(backups.first()), false).aboutMe, s.aboutMe);
    EXPECT_EQ(open().snapshot, later);
}

TEST_F(StoreOpeningTest, AFailedTransactionReopensAndWritesTheWholeDifferenceNextTime) {
    const LoadedStore loaded = open();
    FileStorePersistence& persistence = files(loaded);
    Snapshot broken = fullSnapshot();
    broken.tasks[0].setCreatedAt(Instant{std::nan("")});  // no row can hold it
    EXPECT_ANY_THROW(persistence.save(broken, calendar()));
    EXPECT_FALSE(persistence.hasDatabase());

    const Snapshot good = fullSnapshot();
    EXPECT_EQ(persistence.save(good, calendar()), std::nullopt);
    EXPECT_TRUE(persistence.hasDatabase());
    EXPECT_EQ(open().snapshot, good);
}

TEST_F(StoreOpeningTest, AFailedBackupStillSavesAndWarns) {
    const LoadedStore loaded = open();
    writeFile(folder.path(QStringLiteral("store.backups")), "a file where the folder goes");
    const Snapshot s = fullSnapshot();
    EXPECT_EQ(loaded.persistence->save(s, calendar()), FileStorePersistence::kBackupWarning);
    EXPECT_EQ(open().snapshot, s);
}

TEST_F(StoreOpeningTest, AFailingCommitHookWritesNothing) {
    StoreStorage storage = FileStorePersistence::defaultStorage();
    storage.beforeCommit = [] { throw Error(QStringLiteral("stop")); };
    const LoadedStore loaded = open(storage);
    EXPECT_THROW(loaded.persistence->save(fullSnapshot(), calendar()), Error);
    EXPECT_EQ(open().snapshot, Snapshot{});
}

}  // namespace
}  // namespace qiro
