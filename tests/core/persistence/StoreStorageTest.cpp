// The standard file operations of the persistence.

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/StoreStorage.h"

#include <QDir>

#include <gtest/gtest.h>

namespace qiro {
namespace {

TEST(StoreStorageTest, AtomicWriteReplacesTheFileOwnerOnlyAndLeavesNoTemporary) {
    testing::StoreFolder folder;
    const QString path = folder.path(QStringLiteral("store.json"));
    testing::writeBytes(path, "old");
    StoreStorage::writeAtomically("new content", path);
    EXPECT_EQ(testing::readBytes(path), QByteArray("new content"));
    EXPECT_EQ(testing::permissionBits(path), 0600);
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("store.json")});
}

TEST(StoreStorageTest, FailedReplaceKeepsWhatWasThereAndLeavesNoTemporary) {
    testing::StoreFolder folder;
    // A folder in the way makes the final rename fail, whatever the rights.
    const QString path = folder.path(QStringLiteral("store.json"));
    QDir().mkpath(path);
    testing::writeBytes(path + QStringLiteral("/inside"), "old");
    EXPECT_THROW(StoreStorage::writeAtomically("new", path), SQLiteError);
    EXPECT_EQ(testing::readBytes(path + QStringLiteral("/inside")), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("store.json")});
}

TEST(StoreStorageTest, StandardOperations) {
    testing::StoreFolder folder;
    const StoreStorage storage = StoreStorage::standard();
    storage.createDirectory(folder.path(QStringLiteral("a/b")));
    EXPECT_TRUE(QDir(folder.path(QStringLiteral("a/b"))).exists());
    storage.write("bytes", folder.path(QStringLiteral("a/b/f")));
    EXPECT_EQ(storage.read(folder.path(QStringLiteral("a/b/f"))), QByteArray("bytes"));
    EXPECT_THROW(storage.read(folder.path(QStringLiteral("missing"))), SQLiteError);
    const Snapshot s = testing::sampleSnapshot(3);
    EXPECT_TRUE(storage.verifyMigration(s, testing::sampleSnapshot(3)));
    EXPECT_FALSE(storage.verifyMigration(s, Snapshot()));
    EXPECT_EQ(Snapshot::fromJson(parseJson(storage.encode(s).toStdString())), s);
}

}  // namespace
}  // namespace qiro
