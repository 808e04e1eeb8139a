#pragma once
// Who may touch the store's folder, checked on every open before anything in
// it is read or written: the folder and its backups folder must belong to this
// user and are kept owner-only (0700), so no other local user can delete,
// replace or plant files beside the store. A folder another user owns is
// refused untouched. A folder or file this user cannot write (a read-only file
// system, an immutable folder, a store file another user owns) is reported so
// the store can be opened for reading only.

#include <QString>

namespace qiro::StoreFolderAccess {

// The sentences shown when the store's folder, or its backups folder, belongs
// to another user.
extern const QString kForeignFolder;
extern const QString kForeignBackupsFolder;

// Creates `folder` with every missing folder above it (each 0700) when it is
// missing; refuses it with StoreRefusedError when another user owns it or its
// existing `backupsFolder`; sets both to 0700 when they differ. Returns whether
// files can be created in `folder`. Other failures throw SQLiteError.
bool prepare(const QString& folder, const QString& backupsFolder);

// Whether this user can write the existing file `path`: it is theirs (so its
// mode can be set to 0600), on a file system that can be written, and nothing
// but its mode bits stands in the way.
bool canWrite(const QString& path);

// mkdir -p where every folder made is 0700 whatever the umask; an existing
// folder is left as it is. Throws SQLiteError.
void createPrivateFolder(const QString& folder);

}  // namespace qiro::StoreFolderAccess
