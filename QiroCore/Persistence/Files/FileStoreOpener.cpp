// Opening the store and migrating the JSON store to SQLite (see FileStoreOpener.h).

#include "QiroCore/Persistence/Files/FileStoreOpener.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Persistence/Files/FileStorePersistence.h"
#include "QiroCore/Persistence/Files/FileSync.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFileNames.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Persistence/StoreTransaction.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace qiro {

namespace {

const QString kLive = QStringLiteral("live");

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool exists(const QString& path) {
    return ::access(native(path).constData(), F_OK) == 0;
}

// "<store>.migrating-<UUID>.sqlite" beside the SQLite store.
QString temporaryPath(const QString& sqlitePath) {
    return StoreFileNames::deletingExtension(sqlitePath) + QStringLiteral(".migrating-") +
           uuidString(QUuid::createUuid()) + QStringLiteral(".sqlite");
}

// Temporaries left by a migration that was cut short; nothing else reads them.
void sweepTemporaries(const QString& sqlitePath) {
    const QFileInfo info(StoreFileNames::deletingExtension(sqlitePath));
    const QDir folder(info.absolutePath());
    if (!folder.exists()) return;
    const QStringList leftovers =
        folder.entryList({info.fileName() + QStringLiteral(".migrating-*.sqlite*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers) ::unlink(native(folder.filePath(name)).constData());
}

// Whether a non-empty database has a write-ahead log holding anything; without
// one the database file alone is the whole store. (SQLite takes the log of an
// empty database file for a leftover and deletes it.)
bool hasLogData(const QString& sqlitePath) {
    struct stat info {};
    if (::stat(native(sqlitePath).constData(), &info) != 0 || info.st_size == 0) return false;
    return ::stat(native(sqlitePath + QStringLiteral("-wal")).constData(), &info) == 0 && info.st_size > 0;
}

QString describe(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->detail().isEmpty() ? error->userMessage() : error->detail();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

FileStoreOpener::FileStoreOpener(StoreStorage storage, std::shared_ptr<const Clock> clock)
    : m_storage(std::move(storage)), m_clock(clock ? std::move(clock) : SystemClock::shared()) {}

FileStoreOpener::FileStoreOpener() : FileStoreOpener(FileStorePersistence::defaultStorage()) {}

bool FileStoreOpener::permits(const QString& storeFile) const {
    return TestDataIsolation::permits(storeFile);
}

void FileStoreOpener::report(MigrationStep step) const {
    if (m_observer) m_observer(step);
}

std::optional<QString> FileStoreOpener::stage(StoreDatabase& database) {
    Statement statement = database.sql().prepare("SELECT value FROM meta WHERE key='stage'");
    if (!statement.step()) return std::nullopt;
    std::optional<QString> value = statement.columnText(0);
    while (statement.step()) {
    }
    return value;
}

void FileStoreOpener::removeSQLiteFiles(const QString& path) {
    for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        ::unlink(native(file).constData());
}

LoadedStore FileStoreOpener::open(const QString& storeFile, const CivilCalendar& calendar) {
    const QString source = StoreFileNames::jsonSource(storeFile);
    const QString sqlitePath = StoreFileNames::sqlite(source);
    // Every open: the folder is this user's and owner-only; another user's
    // folder is refused before anything in it is read or changed.
    const bool folderWritable =
        StoreFolderAccess::prepare(QFileInfo(sqlitePath).absolutePath(), LocalBackups::folder(source));
    const bool jsonExists = exists(source);

    if (exists(sqlitePath)) {
        // Decided on a read-only connection, so a file refused here is left
        // byte for byte as it was, with its write-ahead log. Without log data
        // the file is read as it stands: SQLite would otherwise delete the log
        // of an empty file, and a reader can create companions where none were.
        const bool immutable = !hasLogData(sqlitePath);
        if (StoreDatabase::inspect(sqlitePath, immutable).stage == kLive) {
            if (!folderWritable || !StoreFolderAccess::canWrite(sqlitePath))
                return openReadOnly(source, sqlitePath, immutable, calendar);
            std::shared_ptr<StoreDatabase> database = StoreDatabase::open(sqlitePath, m_clock);
            FileStorePersistence::attachDocumentEncoder(*database);
            Snapshot snapshot = database->load(calendar);
            if (jsonExists) retireLegacyJSON(source);
            auto persistence = std::make_shared<FileStorePersistence>(source, m_storage, std::move(database), snapshot,
                                                                      calendar, m_clock);
            return LoadedStore{std::move(snapshot), std::move(persistence)};
        }
        if (!jsonExists)
            throw DocumentCorruptError(QStringLiteral("the SQLite store was never made live and there is no JSON "
                                                      "store to migrate: ") +
                                       sqlitePath);
    }

    Snapshot snapshot;
    if (jsonExists) snapshot = StoreFormat::decode(m_storage.read(source), true);
    // A JSON store in a folder that cannot be written is shown as it is; the
    // migration waits for a start that can write.
    if (jsonExists && !folderWritable) {
        auto persistence =
            std::make_shared<FileStorePersistence>(source, m_storage, nullptr, snapshot, calendar, m_clock, true);
        return LoadedStore{std::move(snapshot), std::move(persistence), true};
    }
    return migrate(source, snapshot, jsonExists, calendar);
}

LoadedStore FileStoreOpener::openReadOnly(const QString& source, const QString& sqlitePath, bool immutable,
                                          const CivilCalendar& calendar) const {
    std::shared_ptr<StoreDatabase> database = StoreDatabase::openReadOnly(sqlitePath, immutable, m_clock);
    Snapshot snapshot = database->load(calendar);
    auto persistence = std::make_shared<FileStorePersistence>(source, m_storage, std::move(database), snapshot,
                                                              calendar, m_clock, true);
    return LoadedStore{std::move(snapshot), std::move(persistence), true};
}

LoadedStore FileStoreOpener::migrate(const QString& source, const Snapshot& snapshot, bool legacyExists,
                                     const CivilCalendar& calendar) const {
    const QString sqlitePath = StoreFileNames::sqlite(source);
    const QString folder = QFileInfo(sqlitePath).absolutePath();
    sweepTemporaries(sqlitePath);
    const QString temporary = temporaryPath(sqlitePath);
    report(MigrationStep::started);

    // Before the rename a failure leaves the JSON store in charge when there is one.
    try {
        m_storage.createDirectory(folder);
        report(MigrationStep::folderReady);
        if (legacyExists) {
            LocalBackups::write(m_storage.read(source), source, m_clock->now());
            report(MigrationStep::legacyBackedUp);
        }
        writeMigratedStore(temporary, snapshot, calendar);
        // Companions of a stale store.sqlite would be taken for the new file's:
        // SQLite would replay an old log into it. No live store owns them here.
        for (const char* companion : {"-wal", "-shm", "-journal"})
            ::unlink(native(sqlitePath + QLatin1String(companion)).constData());
        if (::rename(native(temporary).constData(), native(sqlitePath).constData()) != 0)
            throw SQLiteError::fromErrno(errno, sqlitePath);
        report(MigrationStep::renamed);
    } catch (const std::exception& e) {
        removeSQLiteFiles(temporary);
        if (!legacyExists) throw;
        qCCritical(lcStorage).noquote()
            << QStringLiteral("SQLite migration deferred; JSON remains authoritative (%1)").arg(describe(e));
        auto persistence =
            std::make_shared<FileStorePersistence>(source, m_storage, nullptr, snapshot, calendar, m_clock);
        return LoadedStore{snapshot, std::move(persistence)};
    }

    try {
        syncPath(folder, SyncKind::plain);
        report(MigrationStep::folderSynced);
    } catch (const std::exception& e) {
        qCCritical(lcStorage) << "SQLite published; directory sync needs retry" << describe(e);
    }

    std::shared_ptr<StoreDatabase> database;
    try {
        database = StoreDatabase::open(sqlitePath, m_clock);
    } catch (...) {
        removeSQLiteFiles(temporary);
        throw;
    }
    FileStorePersistence::attachDocumentEncoder(*database);
    report(MigrationStep::reopened);
    if (legacyExists) {
        retireLegacyJSON(source);
        report(MigrationStep::legacyRetired);
    }
    removeSQLiteFiles(temporary);
    report(MigrationStep::finished);
    auto persistence =
        std::make_shared<FileStorePersistence>(source, m_storage, std::move(database), snapshot, calendar, m_clock);
    return LoadedStore{snapshot, std::move(persistence)};
}

void FileStoreOpener::writeMigratedStore(const QString& path, const Snapshot& snapshot,
                                         const CivilCalendar& calendar) const {
    std::shared_ptr<StoreDatabase> database = StoreDatabase::open(path, m_clock);
    FileStorePersistence::attachDocumentEncoder(*database);
    report(MigrationStep::databaseCreated);
    database->importSnapshot(snapshot, calendar);
    report(MigrationStep::snapshotWritten);

    Snapshot expected = snapshot;
    expected.version = Snapshot::kCurrentVersion;
    const Snapshot loaded = database->load(calendar);
    if (!m_storage.verifyMigration(expected, loaded))
        throw DocumentCorruptError(QStringLiteral("the migrated store does not read back as written"));
    report(MigrationStep::verified);

    SQLite& sql = database->sql();
    inImmediateTransaction(sql,
                           [&] { sql.prepare("INSERT OR REPLACE INTO meta(key,value) VALUES('stage','live')").run(); });
    report(MigrationStep::markedLive);
    sql.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    report(MigrationStep::checkpointed);
}

void FileStoreOpener::retireLegacyJSON(const QString& jsonPath) const {
    const QString stamp = m_clock->now().toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss'Z'"));
    const QString retired = jsonPath + QStringLiteral(".migrated-") + stamp + QLatin1Char('-') +
                            uuidString(QUuid::createUuid()) + QStringLiteral(".backup");
    try {
        // Owner-only like every other file of the store, before it takes its
        // kept name.
        if (::chmod(native(jsonPath).constData(), 0600) != 0) throw SQLiteError::fromErrno(errno, jsonPath);
        syncPath(jsonPath, SyncKind::full);
        if (::rename(native(jsonPath).constData(), native(retired).constData()) != 0)
            throw SQLiteError::fromErrno(errno, jsonPath);
        syncPath(QFileInfo(jsonPath).absolutePath(), SyncKind::plain);
    } catch (const std::exception& e) {
        qCCritical(lcStorage) << "Verified SQLite store is live; retaining legacy JSON pending rename" << describe(e);
    }
}

}  // namespace qiro
