#pragma once
// The store's persistence on disk: writes every snapshot the store hands it,
// either as row changes into the SQLite store ("store.sqlite") or, while a
// migration is deferred, as the whole document into the JSON store
// ("store.json"), and then makes the daily automatic backup.
//
// `source` is always the JSON store's path; every other file name is derived
// from it. The mode is fixed at creation: a JSON store stays JSON until the
// next start. In SQLite mode a save writes only the rows that differ from the
// snapshot last written (`saved`), re-expressed in the calendar of this save
// first; a failed transaction drops the connection, and the next save reopens
// the file and reloads `saved` from it before comparing.
//
// Threading: made by FileStoreOpener; afterwards every call runs on the store's
// writer queue (the serial queue is the only exclusion). On destruction the
// last reference to the database goes to the writer queue, so the connection
// closes after every write queued before (at once when destroyed on the queue).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Persistence/StoreStorage.h"
#include "QiroCore/Snapshot/StorePersistence.h"

#include <memory>

namespace qiro {

class StoreDatabase;

class FileStorePersistence final : public StorePersistence {
public:
    // The sentence returned when the data was saved but the backup was not.
    static const QString kBackupWarning;

    // No database: JSON mode. `readOnly`: the files were opened for reading
    // only and every save fails.
    FileStorePersistence(QString source, StoreStorage storage, std::shared_ptr<StoreDatabase> database, Snapshot saved,
                         CivilCalendar calendar, std::shared_ptr<const Clock> clock = SystemClock::shared(),
                         bool readOnly = false);
    ~FileStorePersistence() override;

    QString source() const override { return m_source; }
    // Throws when the data was not written (what was on disk stays whole);
    // returns kBackupWarning when only the automatic backup failed.
    std::optional<QString> save(const Snapshot& snapshot, const CivilCalendar& calendar) override;
    std::optional<QString> saveCommittingAfter(const Snapshot& snapshot, const CivilCalendar& calendar,
                                               const std::function<void()>& beforeCommit) override;
    // Closes the SQLite connection (SQLite then folds its write-ahead log into
    // the file and removes "-wal" and "-shm"); the next save reopens it.
    void close() override;

    bool isSQLite() const { return m_isSQLite; }
    // Whether the SQLite connection is open (false after a failed transaction).
    bool hasDatabase() const { return m_database != nullptr; }
    const Snapshot& saved() const { return m_saved; }

    // StoreStorage::standard with the store document as the encoding.
    static StoreStorage defaultStorage();
    // Hands a database the store document writer for its sync journal.
    static void attachDocumentEncoder(StoreDatabase& database);

private:
    QString m_source;
    StoreStorage m_storage;
    std::shared_ptr<StoreDatabase> m_database;
    Snapshot m_saved;
    CivilCalendar m_calendar;
    std::shared_ptr<const Clock> m_clock;
    const bool m_isSQLite;
    const bool m_readOnly;
};

}  // namespace qiro
