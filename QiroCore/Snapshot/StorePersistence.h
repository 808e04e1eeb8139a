#pragma once
// What the store asks of persistence: opening a store file into a Snapshot and
// writing snapshots back. The SQLite/JSON persistence implements these
// interfaces; tests use InMemoryPersistence.
//
// Threading: every call below runs on the one serial writer queue
// ("qiro.store.writer", storeWriterQueue()), never on the main thread. The store
// hands value copies (snapshot, calendar) to the queue; a persistence object is
// used by one queued job at a time, so it needs no lock of its own.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/SerialQueue.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace qiro {

// The process-wide serial queue of every store file write (saves, backups,
// exports, imports, the completion journal) and of opening; created on first use.
SerialQueue& storeWriterQueue();

// The persistence of one opened store file.
class StorePersistence {
public:
    virtual ~StorePersistence() = default;

    // The file this persistence reads and writes (one of the store's own files).
    virtual QString source() const = 0;

    // Writes one snapshot taken with `calendar` (the store's calendar now).
    // Returns none on full success, or the user's sentence when the data was saved
    // but the automatic backup failed. Throws (qiro::Error or another
    // std::exception) when the data was not written; what was on disk stays whole.
    virtual std::optional<QString> save(const Snapshot& snapshot, const CivilCalendar& calendar) = 0;
    // The same save, with `beforeCommit` run once before the data is made durable
    // (work that must be finished first, done meanwhile on another thread, such
    // as the safety backup of an import). When it throws, nothing of this save is
    // written and its error comes out of this call. By default it runs first.
    virtual std::optional<QString> saveCommittingAfter(const Snapshot& snapshot, const CivilCalendar& calendar,
                                                       const std::function<void()>& beforeCommit) {
        beforeCommit();
        return save(snapshot, calendar);
    }

    // Lets go of the files held open (a database connection), so nothing of
    // them is left behind at exit; a later save opens them again.
    virtual void close() {}

    // The SQLite store beside a store file: the same name with the extension
    // replaced by "sqlite" ("/x/store.json" -> "/x/store.sqlite").
    static QString sqliteURL(const QString& storeFile);
};

// A store document read from disk and the persistence that will save it.
struct LoadedStore {
    Snapshot snapshot;
    std::shared_ptr<StorePersistence> persistence;
    // The files could only be read (a folder or file this user cannot write):
    // the data is shown and saving stays paused.
    bool readOnly = false;
};

// An open refused before anything was touched, for a reason the owner can act
// on (a folder another user owns). The store keeps no copy and writes nothing
// there; the user message is the sentence to show.
class StoreRefusedError : public Error {
public:
    using Error::Error;
};

// Opens store files for the store at start-up.
class StoreOpener {
public:
    virtual ~StoreOpener() = default;

    // Whether this file may be opened at all (test-data isolation). A store must
    // never be created on a refused file. Called on the main thread.
    virtual bool permits(const QString& storeFile) const = 0;

    // Reads the JSON store file or the SQLite store beside it, migrating when due.
    // Runs on the writer queue. Throws when the store cannot be read or decoded;
    // the files are then left as they were.
    virtual LoadedStore open(const QString& storeFile, const CivilCalendar& calendar) = 0;
};

}  // namespace qiro
