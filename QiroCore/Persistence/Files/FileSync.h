#pragma once
// Making a file or a folder durable. A full sync flushes a file's data and
// metadata to the device (fsync); a plain sync of a folder makes the renames and
// removals inside it durable. Failures throw SQLiteError (from errno).

#include <QString>

namespace qiro {

enum class SyncKind { full, plain };

void syncPath(const QString& path, SyncKind kind);

}  // namespace qiro
