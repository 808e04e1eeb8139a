#pragma once
// The one shape of every write to the store file: "BEGIN IMMEDIATE", the body,
// "COMMIT". BEGIN IMMEDIATE takes the write lock at the start, so nothing the
// body reads (step numbers, the schema version) can change under it.

#include <functional>

namespace qiro {

class SQLite;

// A failure of BEGIN is thrown unchanged (there is nothing to roll back). When
// the body or COMMIT fails, "ROLLBACK" runs, its own failure is ignored, and the
// first error is thrown.
void inImmediateTransaction(SQLite& sql, const std::function<void()>& body);

}  // namespace qiro
