#include "QiroCore/Persistence/StoreTransaction.h"

#include "QiroCore/Persistence/SQLite.h"

#include <sqlite3.h>

namespace qiro {

void inImmediateTransaction(SQLite& sql, const std::function<void()>& body) {
    sql.exec("BEGIN IMMEDIATE");
    try {
        body();
        sql.exec("COMMIT");
    } catch (...) {
        // A failed COMMIT may already have rolled back; that ROLLBACK's error
        // ("no transaction is active") says nothing new.
        sqlite3_exec(sql.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace qiro

// The save and import transactions of StoreDatabase.

#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Store/Snapshot.h"

namespace qiro {

void StoreDatabase::transaction(const Snapshot& before, const Snapshot& after, const Step& step,
                                const CivilCalendar& calendar) {
    // The diff reads nothing from the file; a record that cannot be encoded fails
    // here, before the file is touched.
    const std::vector<Change> rowChanges = changes(before, after, calendar);
    if (rowChanges.empty()) return;
    inImmediateTransaction(*m_sql, [&] { appendEvents(step, rowChanges, before, after); });
}

void StoreDatabase::importSnapshot(const Snapshot& snapshot, const CivilCalendar& calendar) {
    const std::vector<Change> rowChanges = changes(Snapshot(), snapshot, calendar);
    inImmediateTransaction(*m_sql, [&] { resetForImport(rowChanges, snapshot); });
}

}  // namespace qiro
