#pragma once
// The handle on one SQLite store file: opens (creating or upgrading) the file,
// loads it into a Snapshot, and writes through exactly two transactions: the
// save, which writes the rows that differ between two snapshots plus one step of
// the event log, and the import, which replaces the whole content.
//
// Where the operations live: opening and upgrades in StoreOpen.cpp, loading in
// StoreLoad.cpp, row cells in RowCells.cpp, the diff in RowChanges.cpp, row
// writes in RowWrites.cpp, the event log in EventLog.cpp, the import reset in
// ImportReset.cpp and the two transactions in StoreTransaction.cpp.
//
// Failures: SQLiteError (with SQLite's message and a user sentence),
// CorruptDataError for data present but unreadable, qiro::Error for a date that
// cannot be stored. A failed transaction is rolled back whole; the file then
// holds exactly its last committed state.
//
// Ownership and threading: the object owns its connection, which closes when the
// last shared_ptr goes. No lock: callers never use one object from two threads
// at once (the persistence runs everything on its writer queue).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Persistence/Change.h"
#include "QiroCore/Persistence/CivilDays.h"
#include "QiroCore/Persistence/SQLite.h"
#include "QiroCore/Persistence/Step.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <optional>
#include <string>
#include <vector>

namespace qiro {

struct Snapshot;

class StoreDatabase {
public:
    // What an open does to the permissions of the file's folder.
    enum class FolderMode {
        OwnerOnly,  // set to 0700: every open of a store
        AsFound,    // left as it is: raw files of tests and benchmarks
    };

    // Opens the store file at `path`, creating the file (mode 0600) and its
    // folders when missing, and brings it to the current schema version; an
    // older file is first copied beside itself as "<name>.v<N>-backup-<UUID>".
    // The folder is made owner-only (0700). The clock gives the time of events
    // and of the sync journal.
    static std::shared_ptr<StoreDatabase> open(const QString& path,
                                               std::shared_ptr<const Clock> clock = SystemClock::shared());
    static std::shared_ptr<StoreDatabase> open(const QString& path, FolderMode folderMode,
                                               std::shared_ptr<const Clock> clock = SystemClock::shared());

    // What an existing file holds, read on a read-only connection (see
    // SQLite::openReadOnly), so deciding to refuse a file never changes it.
    // Throws for a file that is no database or of an unknown schema version.
    struct Inspection {
        std::int64_t version = 0;      // 0: never given a schema
        std::optional<QString> stage;  // the migration stage in `meta`, if any
    };
    static Inspection inspect(const QString& path, bool immutable);
    // Opens a store file of the current schema version for reading only: its
    // `load` works, any write fails, and nothing of the file or its folder is
    // changed.
    static std::shared_ptr<StoreDatabase> openReadOnly(const QString& path, bool immutable,
                                                       std::shared_ptr<const Clock> clock = SystemClock::shared());

    SQLite& sql() const { return *m_sql; }
    // "user:" followed by the file's UUID; written once when the file is made.
    const QString& owner() const { return m_owner; }
    const QString& path() const { return m_path; }
    const Clock& clock() const { return *m_clock; }

    // The whole file as a snapshot; day values in `calendar`'s time zone. Either
    // a complete snapshot or a throw; reads only.
    Snapshot load(const CivilCalendar& calendar);

    // The save: writes the difference from `before` (the snapshot last written to
    // this file) to `after` as one step of the event log, all or nothing. No
    // difference: no SQL at all. A save that only adds many tasks after the
    // ones it had (an import) is written in slices of tasks inside its one
    // transaction and step, each slice encoded, written and journaled before
    // the next is made, so its memory does not grow with the tasks it adds. `beforeCommit` (when given) runs once, last
    // before COMMIT (or alone when there is nothing to write); when it throws, the
    // transaction is rolled back and the error comes out of this call.
    void transaction(const Snapshot& before, const Snapshot& after, const Step& step, const CivilCalendar& calendar,
                     const std::function<void()>& beforeCommit = {});
    // The import: replaces the whole content with `snapshot` and starts the event
    // log again with one "import" event, all or nothing.
    void importSnapshot(const Snapshot& snapshot, const CivilCalendar& calendar);

    // The row changes that turn the tables from `before` into `after`, in table
    // order; within a table deletions and updates in the order of the old array,
    // then insertions in the order of the new one. Pure: touches no file.
    std::vector<Change> changes(const Snapshot& before, const Snapshot& after, const CivilCalendar& calendar) const;

    // Applies the changes in order, each followed by `perChange` when given.
    // Must run inside a transaction; stops at the first failure.
    void writeRows(const std::vector<Change>& changes, const std::function<void(const Change&)>& perChange = {});
    // Writes the rows and one event per change under one step number and time
    // (new ones, or `stamp` when given: a slice of a step already begun), then
    // the label ids and the sync journal's entry for these changes. Inside the
    // save transaction only.
    struct StepStamp {
        std::int64_t number;
        Instant at;
    };
    void appendEvents(const Step& step, const std::vector<Change>& changes, const Snapshot& before,
                      const Snapshot& after, std::optional<StepStamp> stamp = std::nullopt);
    // The step number and time the next save takes. Inside a transaction.
    StepStamp nextStep();
    // Empties the record tables, settings and event log, writes `changes` (from
    // the default snapshot to `snapshot`) and the one import event. Inside the
    // import transaction only.
    void resetForImport(const std::vector<Change>& changes, const Snapshot& snapshot);

    // The whole-store document journaled for sync when an import replaces a file
    // that had a history. Set by the persistence to the store document writer;
    // without one the journal entry holds only label ids and order keys.
    using DocumentEncoder = std::function<Json(const Snapshot&)>;
    void setDocumentEncoder(DocumentEncoder encoder) { m_documentEncoder = std::move(encoder); }

    // SQL texts.
    static std::string selectSQL(const Table& table);
    static std::string insertSQL(const Table& table);
    static std::string placeholders(const std::vector<std::string>& columns);
    static std::string updateSQL(const Table& table);
    static std::string deleteSQL(const Table& table);

private:
    StoreDatabase(QString path, std::shared_ptr<SQLite> sql, QString owner, std::shared_ptr<const Clock> clock)
        : m_path(std::move(path)), m_sql(std::move(sql)), m_owner(std::move(owner)), m_clock(std::move(clock)) {}

    // The save of an append-only change in slices (see `transaction`).
    void transactionInSlices(const Snapshot& before, const Snapshot& after, const Step& step,
                             const CivilCalendar& calendar, const std::function<void()>& beforeCommit);

    // The civil-day converter of the last diff's time zone (see RowChanges.cpp).
    CivilDays& civilDaysFor(const CivilCalendar& calendar) const;

    QString m_path;
    std::shared_ptr<SQLite> m_sql;
    QString m_owner;
    std::shared_ptr<const Clock> m_clock;
    DocumentEncoder m_documentEncoder;
    mutable std::unique_ptr<CivilDays> m_civilDays;
    mutable QString m_civilDaysZone;
};

}  // namespace qiro
