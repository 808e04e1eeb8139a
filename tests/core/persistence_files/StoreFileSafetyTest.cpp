// The store's files under unlucky or hostile conditions: an open that is
// refused writes nothing, folders stay owner-only and another user's folder is
// refused, a store that can only be read is shown read-only, and a store that
// is closed leaves no write-ahead log behind.
//
// Cases that need another user's files (chown) or an immutable folder run only
// where the test may make them (as root on a file system that supports it).

#include "FilesTestSupport.h"

#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/FileStorePersistence.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/SQLite.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qiro {
namespace {

using namespace filestest;

constexpr uid_t kOtherUser = 65534;  // nobody

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    if (::stat(native(path).constData(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(native(path).constData(), mode), 0) << path.toStdString();
}

// Sets a folder immutable (not even root may add a file) for the guard's life.
class Immutable {
public:
    explicit Immutable(const QString& folder) : m_fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY)) {
        int flags = 0;
        if (m_fd < 0 || ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0) return;
        flags |= FS_IMMUTABLE_FL;
        m_set = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~Immutable() {
        int flags = 0;
        if (m_set && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0) ::close(m_fd);
    }
    bool isSet() const { return m_set; }

private:
    int m_fd;
    bool m_set = false;
};

bool mayChown() {
    return ::geteuid() == 0;
}

class StoreFileSafetyTest : public ::testing::Test {
protected:
    QString json() const { return folder.path(QStringLiteral("store.json")); }
    QString sqlite() const { return folder.path(QStringLiteral("store.sqlite")); }
    std::unique_ptr<Store> openStore() const {
        return std::make_unique<Store>(json(), calendar(), std::make_shared<FileStoreOpener>());
    }
    // A live SQLite store holding the full snapshot, closed, with no log beside it.
    Snapshot makeLiveStore() const {
        writeFile(json(), StoreFormat::encode(fullSnapshot()));
        std::unique_ptr<Store> store = openStore();
        EXPECT_FALSE(store->savingDisabled());
        return store->snapshot();
    }

    Folder folder;
};

// MARK: A refused open writes nothing

TEST_F(StoreFileSafetyTest, ARefusedOpenLeavesTheFileAndItsLogAsTheyWereAndCopiesBoth) {
    // A write-ahead log holding a database that no migration made live.
    const QString scratch = folder.path(QStringLiteral("scratch/never-live.sqlite"));
    QDir().mkpath(QFileInfo(scratch).absolutePath());
    QByteArray walBytes;
    {
        std::shared_ptr<SQLite> sql = SQLite::open(scratch);
        sql->exec("PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES('kept in the log');");
        walBytes = readFile(scratch + QStringLiteral("-wal"));
        ASSERT_FALSE(walBytes.isEmpty());
    }
    struct Case {
        const char* name;
        QByteArray main;
        QByteArray wal;  // empty: none
    };
    const Case cases[] = {
        {"a zero-byte file", QByteArray(), QByteArray()},
        {"a zero-byte file beside a log holding data", QByteArray(), walBytes},
        {"a database no migration made live", readFile(scratch), walBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : folder.entries())
            if (name.startsWith(QStringLiteral("store."))) QFile::remove(folder.path(name));
        writeFile(sqlite(), c.main);
        if (!c.wal.isEmpty()) writeFile(sqlite() + QStringLiteral("-wal"), c.wal);

        std::unique_ptr<Store> store = openStore();
        EXPECT_TRUE(store->savingDisabled());
        EXPECT_EQ(readFile(sqlite()), c.main) << "the refused file changed";
        EXPECT_EQ(exists(sqlite() + QStringLiteral("-wal")), !c.wal.isEmpty());
        if (!c.wal.isEmpty()) {
            EXPECT_EQ(readFile(sqlite() + QStringLiteral("-wal")), c.wal);
        }

        const QStringList copies = folder.entriesStartingWith(QStringLiteral("store.sqlite.unreadable-"));
        ASSERT_EQ(copies.size(), c.wal.isEmpty() ? 1 : 2) << copies.join(' ').toStdString();
        const QString copy = copies.first();
        EXPECT_TRUE(copy.startsWith(QStringLiteral("store.sqlite.unreadable-")));
        EXPECT_TRUE(copy.endsWith(QStringLiteral(".sqlite"))) << "a database copy is no .json document";
        EXPECT_EQ(readFile(folder.path(copy)), c.main);
        if (!c.wal.isEmpty()) {
            EXPECT_EQ(readFile(folder.path(copy + QStringLiteral("-wal"))), c.wal);
        }
        EXPECT_TRUE(store->storageErrorText().contains(copy));
        EXPECT_TRUE(store->storageErrorText().contains(QStringLiteral("The original file is unchanged")));
    }
}

TEST_F(StoreFileSafetyTest, WithNoFileToOpenNothingIsSaidToBeUnchanged) {
    writeFile(folder.path(QStringLiteral("in the way")), "a file where the store's folder should be");
    Store store(folder.path(QStringLiteral("in the way/store.json")), calendar(), std::make_shared<FileStoreOpener>());
    EXPECT_TRUE(store.savingDisabled());
    EXPECT_FALSE(store.storageErrorText().contains(QStringLiteral("unchanged")))
        << store.storageErrorText().toStdString();
    EXPECT_FALSE(store.storageErrorText().contains(QStringLiteral("copy")));
    EXPECT_TRUE(store.storageErrorText().startsWith(QStringLiteral("Kiv couldn't create a file for your tasks.")));
}

// MARK: Owner-only folders

TEST_F(StoreFileSafetyTest, TheStoreFolderAndItsBackupsAreOwnerOnlyOnEveryOpen) {
    makeLiveStore();
    const QString backups = folder.path(QStringLiteral("store.backups"));
    ASSERT_TRUE(QFileInfo(backups).isDir());
    for (const mode_t loose : {0755, 0777, 0750}) {
        SCOPED_TRACE(loose);
        setMode(folder.root(), loose);
        setMode(backups, loose);
        openStore();
        EXPECT_EQ(modeOf(folder.root()), 0700);
        EXPECT_EQ(modeOf(backups), 0700);
    }
}

TEST_F(StoreFileSafetyTest, FoldersMadeUnderAnOpenUmaskAreOwnerOnlyAndTheRetiredJsonToo) {
    const mode_t previous = ::umask(0);
    const QString store = folder.path(QStringLiteral("new/deeper/store.json"));
    {
        Store fresh(store, calendar(), std::make_shared<FileStoreOpener>());
        EXPECT_FALSE(fresh.savingDisabled());
        fresh.backupNow();
    }
    EXPECT_EQ(modeOf(folder.path(QStringLiteral("new"))), 0700);
    EXPECT_EQ(modeOf(folder.path(QStringLiteral("new/deeper"))), 0700);
    EXPECT_EQ(modeOf(folder.path(QStringLiteral("new/deeper/store.backups"))), 0700);
    ::umask(previous);

    writeFile(json(), StoreFormat::encode(fullSnapshot()));
    setMode(json(), 0644);
    openStore();
    const QStringList retired = folder.entriesStartingWith(QStringLiteral("store.json.migrated-"));
    ASSERT_EQ(retired.size(), 1);
    EXPECT_EQ(modeOf(folder.path(retired.first())), 0600);
}

TEST_F(StoreFileSafetyTest, AFolderAnotherUserOwnsIsRefusedUntouched) {
    if (!mayChown()) GTEST_SKIP() << "needs root to give a folder to another user";
    makeLiveStore();
    const QString backups = folder.path(QStringLiteral("store.backups"));
    struct Case {
        const char* name;
        QString foreign;
        QString sentence;
    };
    const Case cases[] = {{"the store folder", folder.root(), StoreFolderAccess::kForeignFolder},
                          {"its backups folder", backups, StoreFolderAccess::kForeignBackupsFolder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMode(folder.root(), 0777);
        setMode(backups, 0777);
        ASSERT_EQ(::chown(native(c.foreign).constData(), kOtherUser, kOtherUser), 0);
        const QStringList before = folder.entries();
        const QByteArray bytes = readFile(sqlite());
        {
            std::unique_ptr<Store> store = openStore();
            EXPECT_TRUE(store->savingDisabled());
            EXPECT_EQ(store->storageErrorText(), c.sentence);
            EXPECT_EQ(store->snapshot().tasks.size(), 0) << "nothing is read from another user's folder";
            // A change while paused is not written there either.
            store->addProject(QStringLiteral("Typed meanwhile"), ProjectColor::blue);
            store->save();
            EXPECT_EQ(store->storageError()->kind, Store::StorageProblem::recoveryFailed);
            EXPECT_NE(store->finishBeforeQuit(), std::nullopt);
        }
        EXPECT_EQ(folder.entries(), before);
        EXPECT_EQ(readFile(sqlite()), bytes);
        EXPECT_EQ(modeOf(folder.root()), 0777) << "another user's folder keeps its mode";
        EXPECT_EQ(modeOf(backups), 0777);
        ASSERT_EQ(::chown(native(c.foreign).constData(), ::geteuid(), ::getegid()), 0);
    }
}

// MARK: A store that can only be read

TEST_F(StoreFileSafetyTest, AStoreInAFolderThatCannotBeWrittenOpensReadOnlyWithItsData) {
    const Snapshot shown = makeLiveStore();
    setMode(folder.root(), 0700);
    ASSERT_FALSE(exists(sqlite() + QStringLiteral("-wal")));
    const QStringList before = folder.entries();
    const QByteArray bytes = readFile(sqlite());
    const Immutable immutable(folder.root());
    if (!immutable.isSet()) GTEST_SKIP() << "this file system or user cannot make a folder immutable";

    std::unique_ptr<Store> store = openStore();
    EXPECT_TRUE(store->savingDisabled());
    EXPECT_EQ(store->storageError()->kind, Store::StorageProblem::openFailed);
    EXPECT_TRUE(store->storageErrorText().contains(QStringLiteral("read-only")))
        << store->storageErrorText().toStdString();
    EXPECT_EQ(store->snapshot().tasks, shown.tasks);
    EXPECT_EQ(store->snapshot().projects, shown.projects);
    store.reset();
    EXPECT_EQ(folder.entries(), before);
    EXPECT_EQ(readFile(sqlite()), bytes);
}

TEST_F(StoreFileSafetyTest, AStoreFileAnotherUserOwnsOpensReadOnlyAndIsNeverWritten) {
    if (!mayChown()) GTEST_SKIP() << "needs root to give a file to another user";
    const Snapshot shown = makeLiveStore();
    setMode(sqlite(), 0644);
    ASSERT_EQ(::chown(native(sqlite()).constData(), kOtherUser, kOtherUser), 0);
    const QByteArray bytes = readFile(sqlite());

    FileStoreOpener opener;
    const LoadedStore loaded = opener.open(json(), calendar());
    EXPECT_TRUE(loaded.readOnly);
    EXPECT_EQ(loaded.snapshot.tasks, shown.tasks);
    EXPECT_THROW(loaded.persistence->save(shown, calendar()), Error);
    EXPECT_EQ(readFile(sqlite()), bytes);
    EXPECT_EQ(modeOf(sqlite()), 0644) << "another user's file keeps its mode";
    EXPECT_FALSE(exists(sqlite() + QStringLiteral("-wal")));
}

// MARK: Nothing left open

TEST_F(StoreFileSafetyTest, QuittingClosesTheDatabaseSoNoLogIsLeftBehind) {
    makeLiveStore();
    for (const bool quitFirst : {true, false}) {
        SCOPED_TRACE(quitFirst ? "finishBeforeQuit" : "store destroyed");
        std::unique_ptr<Store> store = openStore();
        store->addProject(quitFirst ? QStringLiteral("Added, then quit") : QStringLiteral("Added, then closed"),
                          ProjectColor::blue);
        ASSERT_EQ(store->save(), Store::SaveOutcome::written);
        ASSERT_TRUE(exists(sqlite() + QStringLiteral("-wal")));
        if (quitFirst) {
            EXPECT_EQ(store->finishBeforeQuit(), std::nullopt);
            EXPECT_FALSE(exists(sqlite() + QStringLiteral("-wal")));
            EXPECT_FALSE(exists(sqlite() + QStringLiteral("-shm")));
            // Quitting was cancelled: the next change is saved all the same.
            store->addProject(QStringLiteral("Added after all"), ProjectColor::blue);
            EXPECT_EQ(store->save(), Store::SaveOutcome::written);
        }
        store.reset();
        EXPECT_FALSE(exists(sqlite() + QStringLiteral("-wal")));
        EXPECT_FALSE(exists(sqlite() + QStringLiteral("-shm")));
    }
    std::unique_ptr<Store> reopened = openStore();
    QStringList names;
    for (const Project& p : reopened->snapshot().projects) names.append(p.name);
    for (const char* name : {"Added, then quit", "Added after all", "Added, then closed"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}

}  // namespace
}  // namespace qiro
