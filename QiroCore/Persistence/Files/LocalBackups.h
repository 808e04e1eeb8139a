#pragma once
// Local backups: up to 30 store documents kept in a folder beside the store
// file ("store.json" -> "store.backups"), one written automatically after a save
// when the newest is 24 hours old, and others before a migration, before an
// import adds copies, and on request.
//
// A backup is named "<seconds since 1970, %020.6f>-<UUID>.json", so name order
// is time order. Only files named exactly so are backups: anything else in the
// folder (a "notes.json" of the owner's) is never listed, counted or removed.
//
// The clock may be wrong. A backup stamped later than the current time (the
// clock was set back, or ran ahead when it was written) neither stops new
// backups (the due rule looks at the newest backup that is not in the future)
// nor keeps them from being kept: when the folder holds more than 30, those
// from the future go first, then the oldest; the backup just written is never
// removed by its own write.
//
// All operations are stateless; the folder is the only state. They throw the
// file errors of the store layer (SQLiteError from errno) unchanged, and a
// path outside the isolated test folder is refused with qiro::Error before any
// file is touched. Callers serialise them on the store's writer queue.

#include "QiroCore/Foundation/Instant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qiro {

struct Snapshot;

namespace LocalBackups {

inline constexpr int kLimit = 30;
inline constexpr double kInterval = 86400;  // seconds between automatic backups

// The backups folder of a store file: its extension replaced by "backups".
QString folder(const QString& storeFile);
// The name of a backup written at `time` ("%020.6f" of the Unix time, "-", a new UUID, ".json").
QString newName(Instant time);
// The time stamp of a backup's file name; none for a name that is no backup's.
std::optional<Instant> stamp(const QString& fileName);

// The backups' paths, newest name first; empty when the folder does not exist.
QStringList list(const QString& storeFile);
// Writes `content` as a backup stamped `time`, keeps at most 30 backups and
// returns the new file's path. A failed write leaves no new file and removes
// nothing; a failed removal keeps the new backup and throws.
QString write(const QByteArray& content, const QString& storeFile, Instant time);
// Writes a backup of `snapshot` when one is due at `now` (see above); `encode`
// runs only then. Returns whether a backup was written.
bool writeIfDue(const Snapshot& snapshot, const QString& storeFile, Instant now,
                const std::function<QByteArray(const Snapshot&)>& encode);

}  // namespace LocalBackups

}  // namespace qiro
