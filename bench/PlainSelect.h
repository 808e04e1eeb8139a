#pragma once
// The floor every store load is measured against: one SELECT of every task
// column in row order, touching every cell of every row and building nothing.

#include "QiroCore/Persistence/StoreDatabase.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace qiro::bench {

// Reads every cell of the task table through `db`; returns a sum of what it
// read so the reads cannot be optimised away.
inline std::int64_t selectEveryTaskCell(sqlite3* db) {
    const std::string sql = StoreDatabase::selectSQL(tables::task);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    std::int64_t sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(stmt, c); break;
            case SQLITE_FLOAT: sum += static_cast<std::int64_t>(sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT: sum += sqlite3_column_bytes(stmt, c) + (sqlite3_column_text(stmt, c) ? 1 : 0); break;
            case SQLITE_BLOB: sum += sqlite3_column_bytes(stmt, c) + (sqlite3_column_blob(stmt, c) ? 1 : 0); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
    return sum;
}

}  // namespace qiro::bench
