#pragma once
// Opening the store's data at start-up: a live SQLite store is loaded; the
// older JSON store (or, for a new installation, the empty store) is migrated
// into a new SQLite file first.
//
// The migration can be interrupted at any instant without losing data: the
// JSON bytes are backed up, the new database is built under a temporary name
// ("store.migrating-<UUID>.sqlite"), read back and compared, marked live inside
// itself, checkpointed, and only then renamed into place; the JSON file is
// moved aside last ("store.json.migrated-<time>-<UUID>.backup"). Until the
// SQLite file is live the JSON file stays authoritative: a failure before the
// rename defers the migration to the next start and the store runs on the
// JSON file meanwhile. What the next start does after a crash:
//   store.json (+ a temporary file)        migrate again (temporaries swept)
//   store.json + store.sqlite, not live    migrate again, replacing it
//   store.json + store.sqlite, live        load SQLite, retire store.json
//   store.sqlite live                      load it
//   store.sqlite not live, no store.json   refuse (DocumentCorruptError)
//   nothing                                create store.sqlite from the empty store
// Whether store.sqlite is live is read on a read-only connection first, so a
// file that is refused is never written (a zero-byte file keeps zero bytes,
// its "-wal" stays as it was).
//
// Threading: `open` runs once per store, on the writer queue, before any save.

#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Persistence/StoreStorage.h"
#include "QiroCore/Snapshot/StorePersistence.h"

#include <functional>
#include <memory>

namespace qiro {

class FileStorePersistence;
class StoreDatabase;

// The points of a migration, in order, reported to an observer (tests stop the
// process at each to check what the next start makes of the files left).
enum class MigrationStep {
    started,  // leftover temporaries swept
    folderReady,
    legacyBackedUp,   // the JSON bytes are a local backup (only with store.json)
    databaseCreated,  // the temporary file exists with the current schema
    snapshotWritten,
    verified,
    markedLive,
    checkpointed,
    renamed,  // store.sqlite is the live store
    folderSynced,
    reopened,
    legacyRetired,  // store.json moved aside (only with store.json)
    finished,       // temporaries removed
};

class FileStoreOpener final : public StoreOpener {
public:
    explicit FileStoreOpener(StoreStorage storage, std::shared_ptr<const Clock> clock = SystemClock::shared());
    FileStoreOpener();

    bool permits(const QString& storeFile) const override;
    // Throws when the store cannot be read: the SQLite file cannot be opened or
    // loaded, is not live while no JSON store exists, or the JSON store cannot
    // be read or decoded. Files are left as they were then. Throws
    // StoreRefusedError, touching nothing, when another user owns the folder.
    // A store in a folder (or a file) this user cannot write opens read-only.
    LoadedStore open(const QString& storeFile, const CivilCalendar& calendar) override;

    void setStepObserver(std::function<void(MigrationStep)> observer) { m_observer = std::move(observer); }

    // The migration's own file operations, also used on their own.
    // Builds, verifies, marks live and checkpoints the database at `path`.
    void writeMigratedStore(const QString& path, const Snapshot& snapshot, const CivilCalendar& calendar) const;
    // Moves the JSON store aside; never throws (a failure is logged and retried
    // at the next start).
    void retireLegacyJSON(const QString& jsonPath) const;
    // Removes the file and its "-wal" and "-shm" companions, ignoring failures.
    static void removeSQLiteFiles(const QString& path);
    // The stage recorded in the database's meta table; none without one.
    static std::optional<QString> stage(StoreDatabase& database);

private:
    LoadedStore openReadOnly(const QString& source, const QString& sqlitePath, bool immutable,
                             const CivilCalendar& calendar) const;
    LoadedStore migrate(const QString& source, const Snapshot& snapshot, bool legacyExists,
                        const CivilCalendar& calendar) const;
    void report(MigrationStep step) const;

    StoreStorage m_storage;
    std::shared_ptr<const Clock> m_clock;
    std::function<void(MigrationStep)> m_observer;
};

}  // namespace qiro
