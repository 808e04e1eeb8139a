// The durable layer: every sync through "kiv-durable" is followed by a flush of
// the descriptor of exactly the file being synced; the plain layer flushes
// nothing extra; the fault hook fails operations on request.

#include "PersistenceTestSupport.h"

#include "QiroCore/Persistence/DurableVFS.h"
#include "QiroCore/Persistence/SQLiteError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace qiro {
namespace {

using durable_vfs::FileOperation;

// Records every operation the hook sees and lets all of them run.
struct OperationLog {
    std::mutex mutex;
    std::vector<std::pair<FileOperation, std::string>> entries;

    durable_vfs::FaultHook hook() {
        return [this](FileOperation op, std::string_view path) {
            std::lock_guard lock(mutex);
            entries.emplace_back(op, std::string(path));
            return SQLITE_OK;
        };
    }
    int count(FileOperation op, const std::string& suffix) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& [seen, path] : entries)
            if (seen == op && path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        return n;
    }
};

TEST(DurableVFSTest, RegistrationHappensOnceAndKeepsItsStatus) {
    EXPECT_EQ(durable_vfs::ensureRegistered(), SQLITE_OK);
    EXPECT_EQ(durable_vfs::ensureRegistered(), SQLITE_OK);
    sqlite3_vfs* durable = sqlite3_vfs_find(durable_vfs::kName);
    ASSERT_NE(durable, nullptr);
    EXPECT_NE(sqlite3_vfs_find(nullptr), durable) << "the durable layer must not become the default";
}

TEST(DurableVFSTest, EverySyncOfAStoreCommitFlushesThatFile) {
    testing::StoreFolder folder;
    auto db = testing::openStore(folder.storePath());
    OperationLog log;
    {
        durable_vfs::ScopedFaultHook hook(log.hook());
        db->sql().exec("BEGIN IMMEDIATE; INSERT INTO label(name) VALUES('x'); COMMIT;");
    }
    const int syncs = log.count(FileOperation::Sync, "store.sqlite-wal");
    EXPECT_GE(syncs, 1);
    EXPECT_EQ(log.count(FileOperation::DeviceFlush, "store.sqlite-wal"), syncs)
        << "one device flush per sync, on the log being synced";
    EXPECT_EQ(log.count(FileOperation::DeviceFlush, "store.sqlite"), log.count(FileOperation::Sync, "store.sqlite"));
}

TEST(DurableVFSTest, PlainUnixConnectionGetsNoExtraFlush) {
    testing::StoreFolder folder;
    sqlite3* plain = nullptr;
    const QByteArray name = folder.path(QStringLiteral("plain.sqlite")).toUtf8();
    ASSERT_EQ(sqlite3_open_v2(name.constData(), &plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix"), SQLITE_OK);
    OperationLog log;
    {
        durable_vfs::ScopedFaultHook hook(log.hook());
        ASSERT_EQ(sqlite3_exec(plain, "PRAGMA synchronous=FULL; CREATE TABLE t(a); INSERT INTO t VALUES(1);", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    }
    sqlite3_close_v2(plain);
    EXPECT_EQ(log.count(FileOperation::Sync, ""), 0);
    EXPECT_EQ(log.count(FileOperation::DeviceFlush, ""), 0);
}

TEST(DurableVFSTest, FailedDeviceFlushFailsTheCommit) {
    testing::StoreFolder folder;
    auto db = testing::openStore(folder.storePath());
    durable_vfs::ScopedFaultHook hook([](FileOperation op, std::string_view) {
        return op == FileOperation::DeviceFlush ? SQLITE_IOERR : SQLITE_OK;
    });
    try {
        db->sql().exec("BEGIN IMMEDIATE; INSERT INTO label(name) VALUES('x'); COMMIT;");
        FAIL() << "commit reported success without a device flush";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.resultCode(), SQLITE_IOERR_FSYNC);
    }
}

TEST(DurableVFSTest, LargeTransactionsThroughTheGatheredLogReadBackWhole) {
    // Megabytes of frames, far past the page cache: pages go to the log in the
    // middle of the transaction, are read back from it and written again. A
    // second connection and a reopened file see exactly the committed rows; a
    // rolled back transaction leaves nothing behind.
    testing::StoreFolder folder;
    const QString path = folder.storePath();
    auto db = testing::openStore(path);
    SQLite& sql = db->sql();
    sql.exec("CREATE TABLE big(k INTEGER PRIMARY KEY, v TEXT NOT NULL)");
    sql.exec("BEGIN IMMEDIATE");
    Statement insert = sql.prepare("INSERT INTO big(k, v) VALUES(?1, ?2)");
    for (int k = 0; k < 3000; ++k)
        insert.run({Cell::ofInt(k), Cell::ofText(QString(1000, QChar(u'a' + k % 26)))});
    sql.exec("UPDATE big SET v = v || 'tail' WHERE k % 7 = 0");
    EXPECT_EQ(testing::queryInt(sql, "SELECT sum(length(v)) FROM big"), 3000 * 1000 + 429 * 4);
    sql.exec("COMMIT");

    const std::string checksum = "SELECT count(*) * 1000003 + sum(length(v)) + sum(unicode(v)) FROM big";
    const std::optional<std::int64_t> expected = testing::queryInt(sql, checksum);
    std::int64_t firstLetters = 0;
    for (int k = 0; k < 3000; ++k) firstLetters += 'a' + k % 26;
    ASSERT_EQ(expected, std::int64_t{3000} * 1000003 + 3000 * 1000 + 429 * 4 + firstLetters);
    std::shared_ptr<SQLite> other = SQLite::open(path);
    EXPECT_EQ(testing::queryInt(*other, checksum), expected);

    sql.exec("BEGIN IMMEDIATE");
    for (int k = 3000; k < 5000; ++k)
        insert.run({Cell::ofInt(k), Cell::ofText(QString(1000, u'z'))});
    sql.exec("ROLLBACK");
    EXPECT_EQ(testing::queryInt(sql, checksum), expected);
    EXPECT_EQ(testing::queryInt(*other, checksum), expected);

    other.reset();
    db.reset();
    auto reopened = testing::openStore(path);
    EXPECT_EQ(testing::queryInt(reopened->sql(), checksum), expected);
}

TEST(DurableVFSTest, ACommitWithoutASyncReachesTheLogBeforeOthersSeeIt) {
    // Below synchronous=FULL a commit is shown to other connections with no
    // sync of the log: its frames must be in the file by then all the same.
    testing::StoreFolder folder;
    const QString path = folder.storePath();
    std::shared_ptr<SQLite> writer = SQLite::open(path);
    writer->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    writer->exec("CREATE TABLE note(k INTEGER PRIMARY KEY, v TEXT NOT NULL)");
    std::shared_ptr<SQLite> reader = SQLite::open(path);
    for (int k = 1; k <= 3; ++k) {
        writer->exec(("INSERT INTO note(v) VALUES('" + std::string(std::size_t(k) * 10, 'n') + "')").c_str());
        EXPECT_EQ(testing::queryInt(*reader, "SELECT count(*) * 1000 + sum(length(v)) FROM note"),
                  k * 1000 + 10 * k * (k + 1) / 2)
            << "after commit " << k;
    }
}

// A base layer complete in everything the durable layer asks of it: its
// `open` and `close` are the plain calls (what SQLite's own layer hands out),
// and it records what is put in their place. Taking it leaves the durable
// layer working, since its tracked calls then reach the same plain calls.
struct PlainBase {
    static inline std::vector<std::string> replaced;

    static int open(const char* path, int flags, int mode) { return ::open(path, flags, mode); }
    static int close(int fd) { return ::close(fd); }

    static sqlite3_vfs withVersion(int version) {
        sqlite3_vfs base{};
        base.iVersion = version;
        base.zName = "plain-base";
        base.xGetSystemCall = [](sqlite3_vfs*, const char* name) -> sqlite3_syscall_ptr {
            if (std::string_view(name) == "open")
                return reinterpret_cast<sqlite3_syscall_ptr>(&PlainBase::open);
            if (std::string_view(name) == "close")
                return reinterpret_cast<sqlite3_syscall_ptr>(&PlainBase::close);
            return nullptr;
        };
        base.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr) {
            replaced.emplace_back(name);
            return SQLITE_OK;
        };
        return base;
    }
};

TEST(DurableVFSTest, TheBaseLayersVersionDecidesWhetherItIsTaken) {
    const struct {
        const char* name;
        int version;
        bool taken;
    } rows[] = {
        {"older than version 3: refused untouched", 2, false},
        {"version 3: its open and close replaced", 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlainBase::replaced.clear();
        sqlite3_vfs base = PlainBase::withVersion(row.version);
        EXPECT_EQ(durable_vfs::detail::replaceSystemCalls(&base), row.taken);
        const std::vector<std::string> replaced =
            row.taken ? std::vector<std::string>{"open", "close"} : std::vector<std::string>{};
        EXPECT_EQ(PlainBase::replaced, replaced);
    }
}

TEST(DurableVFSTest, BaseLayerWithoutOpenAndCloseIsRefusedUntouched) {
    static int setCalls = 0;
    sqlite3_vfs fake{};
    fake.iVersion = 3;
    fake.xSetSystemCall = [](sqlite3_vfs*, const char*, sqlite3_syscall_ptr) {
        ++setCalls;
        return SQLITE_OK;
    };
    fake.xGetSystemCall = [](sqlite3_vfs*, const char*) -> sqlite3_syscall_ptr { return nullptr; };
    EXPECT_FALSE(durable_vfs::detail::replaceSystemCalls(&fake));
    EXPECT_EQ(setCalls, 0);
}

}  // namespace
}  // namespace qiro
