// Opening the store file: folder and file permissions, connection settings, and
// creating or upgrading the schema in one transaction.

#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Persistence/StoreSchema.h"
#include "QiroCore/Persistence/StoreTransaction.h"
#include "QiroCore/Persistence/SyncJournal.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

namespace qiro {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Sets the permission bits of `path` to `mode` unless they already are.
void ensureMode(const QString& path, mode_t mode) {
    struct stat info {};
    if (::stat(nativePath(path).constData(), &info) != 0) throw SQLiteError::fromErrno(errno, path);
    if ((info.st_mode & 07777) == mode) return;
    if (::chmod(nativePath(path).constData(), mode) != 0) throw SQLiteError::fromErrno(errno, path);
}

// A missing file is created empty and owner-only; an existing one is put back
// to owner-only. Its content is never touched here.
void createOrProtectFile(const QString& path) {
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno != EEXIST) throw SQLiteError::fromErrno(errno, path);
        ensureMode(path, 0600);
        return;
    }
    const bool modeSet = ::fchmod(fd, 0600) == 0;  // the umask may have taken bits away
    const int modeError = errno;
    if (::close(fd) != 0) throw SQLiteError::fromErrno(errno, path);
    if (!modeSet) throw SQLiteError::fromErrno(modeError, path);
}

// Folders made on the way are the owner's alone, whatever the umask.
void createFolder(const QString& folder) { StoreFolderAccess::createPrivateFolder(folder); }

std::int64_t readUserVersion(SQLite& sql) {
    Statement statement = sql.prepare("PRAGMA user_version");
    if (!statement.step()) throw CorruptDataError(QStringLiteral("no user_version"));
    const std::optional<std::int64_t> version = statement.columnInt(0);
    if (!version) throw CorruptDataError(QStringLiteral("user_version is NULL"));
    return *version;
}

std::int64_t checkVersion(std::int64_t version) {
    if (version < 0 || version > StoreSchema::kCurrentVersion)
        throw CorruptDataError(QStringLiteral("unknown schema version %1").arg(version));
    return version;
}

QString readOwner(SQLite& sql) {
    Statement statement = sql.prepare("SELECT value FROM meta WHERE key='owner'");
    if (!statement.step() || sqlite3_column_type(statement.handle(), 0) != SQLITE_TEXT)
        throw CorruptDataError(QStringLiteral("the file has no owner"));
    return *statement.columnText(0);
}

QString upperUuid(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// The exception thrown inside a transaction when another connection changed the
// schema version between our read and our write lock; the open then decides again.
struct VersionMoved {};

}  // namespace

std::shared_ptr<StoreDatabase> StoreDatabase::open(const QString& path, std::shared_ptr<const Clock> clock) {
    return open(path, FolderMode::OwnerOnly, std::move(clock));
}

StoreDatabase::Inspection StoreDatabase::inspect(const QString& path, bool immutable) {
    std::shared_ptr<SQLite> sql = SQLite::openReadOnly(path, immutable);
    Inspection inspection;
    inspection.version = checkVersion(readUserVersion(*sql));
    if (inspection.version == 0) return inspection;
    Statement table = sql->prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name='meta'");
    if (!table.step()) return inspection;
    Statement stage = sql->prepare("SELECT value FROM meta WHERE key='stage'");
    if (stage.step()) inspection.stage = stage.columnText(0);
    return inspection;
}

std::shared_ptr<StoreDatabase> StoreDatabase::openReadOnly(const QString& path, bool immutable,
                                                           std::shared_ptr<const Clock> clock) {
    std::shared_ptr<SQLite> sql = SQLite::openReadOnly(path, immutable);
    const std::int64_t version = checkVersion(readUserVersion(*sql));
    // An older file would need its upgrade written first.
    if (version != StoreSchema::kCurrentVersion) {
        const QString detail = QStringLiteral("schema version %1 cannot be upgraded read-only: ").arg(version);
        throw SQLiteError(detail + path, SQLITE_READONLY);
    }
    return std::shared_ptr<StoreDatabase>(new StoreDatabase(path, sql, readOwner(*sql), std::move(clock)));
}

std::shared_ptr<StoreDatabase> StoreDatabase::open(const QString& path, FolderMode folderMode,
                                                   std::shared_ptr<const Clock> clock) {
    if (!TestDataIsolation::permits(path))
        throw SQLiteError(QStringLiteral("Refused outside the isolated test folder: ") + path, SQLITE_MISUSE);
    const QString folder = QFileInfo(path).absolutePath();
    createFolder(folder);
    createOrProtectFile(path);
    if (folderMode == FolderMode::OwnerOnly) ensureMode(folder, 0700);

    std::shared_ptr<SQLite> sql = SQLite::open(path);
    // A file this program cannot read is refused before the settings, which would
    // turn it into a write-ahead-log file, so it stays exactly as it was.
    checkVersion(readUserVersion(*sql));
    sql->exec(StoreSchema::connectionSettings());

    for (int attempt = 0;; ++attempt) {
        const std::int64_t version = checkVersion(readUserVersion(*sql));
        try {
            if (version == 0) {
                const QString owner = QStringLiteral("user:") + upperUuid(QUuid::createUuid());
                inImmediateTransaction(*sql, [&] {
                    if (readUserVersion(*sql) != 0) throw VersionMoved{};
                    sql->exec(StoreSchema::creationScript().c_str());
                    SyncJournal::migrate(*sql, *clock);
                    sql->prepare("INSERT INTO meta(key, value) VALUES('owner', ?1)").run({Cell::ofText(owner)});
                });
                return std::shared_ptr<StoreDatabase>(new StoreDatabase(path, sql, owner, clock));
            }
            if (version < StoreSchema::kCurrentVersion) {
                sql->backup(path + QStringLiteral(".v%1-backup-").arg(version) + upperUuid(QUuid::createUuid()));
                inImmediateTransaction(*sql, [&] {
                    if (readUserVersion(*sql) != version) throw VersionMoved{};
                    sql->exec(StoreSchema::upgradeScript(static_cast<int>(version)).c_str());
                    SyncJournal::migrate(*sql, *clock);
                });
            }
        } catch (const VersionMoved&) {
            if (attempt < 2) continue;
            throw SQLiteError(QStringLiteral("The store file's schema kept changing while it was opened"),
                              SQLITE_BUSY);
        }
        return std::shared_ptr<StoreDatabase>(new StoreDatabase(path, sql, readOwner(*sql), clock));
    }
}

}  // namespace qiro
