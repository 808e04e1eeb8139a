#pragma once
// Whether a path chosen for writing (an export) would land on one of the
// store's own files: the JSON and SQLite stores and the SQLite companions, the
// pending-completion journal, the view-preference files, anything in the
// backups folder, and every other file the store keeps beside itself under its
// own name ("store.<anything>" in the store folder: recovered changes, copies
// of unreadable files, retired stores, upgrade copies).
//
// Paths are compared by what they name, not by their text: folders by device
// and inode (so "..", ".", symbolic links and bind mounts of the store folder
// are seen through), an existing target also by its own device and inode, and
// a dangling symbolic link by where it points.

#include <QString>
#include <QStringList>

namespace qiro::StoreFileGuard {

// `storeFiles`: the store file and the persistence's source (either may be
// empty). Reads only file metadata; never throws.
bool isStoreFile(const QString& target, const QStringList& storeFiles);

}  // namespace qiro::StoreFileGuard
