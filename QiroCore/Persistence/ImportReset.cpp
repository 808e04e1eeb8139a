// The import reset: the whole content of the file is replaced by one snapshot
// and the event log starts again with a single "import" event (step 1, seq 1).
// The file's identity (owner, stage), the sync clock, outbox and tombstones and
// the reserved run and access tables survive.

#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Persistence/SyncJournal.h"
#include "QiroCore/Snapshot/Snapshot.h"

namespace qiro {

void StoreDatabase::resetForImport(const std::vector<Change>& changes, const Snapshot& snapshot) {
    SQLite& sql = *m_sql;
    std::int64_t eventsBefore = 0;
    {
        Statement count = sql.prepare("SELECT count(*) FROM event");
        if (count.step()) eventsBefore = count.columnInt(0).value_or(0);
    }
    sql.exec("DELETE FROM meta WHERE key IN ('about_me', 'reset_subtasks', 'reminder_settings'); DELETE FROM event;");
    for (const Table* table : tables::recordTables()) sql.exec(("DELETE FROM " + table->name).c_str());
    sql.exec("DELETE FROM sync_order");
    writeRows(changes);
    SyncJournal::seedOrder(sql);
    // A file with a history gets the whole imported store in its outbox; a new
    // file has nothing another device could have seen.
    if (eventsBefore >= 1) {
        Json document = m_documentEncoder ? m_documentEncoder(snapshot) : snapshot.toJson();
        SyncJournal::journalStore(sql, std::move(document), *m_clock);
    }
    sql.prepare("INSERT INTO event(step, at, actor, kind, tbl) VALUES(1, ?1, ?2, 'import', 'store')")
        .run({Cell::ofDate(m_clock->now()), Cell::ofText(m_owner)});
}

}  // namespace qiro
