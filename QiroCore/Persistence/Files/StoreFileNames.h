#pragma once
// The names of the files a store keeps beside its store file, all derived from
// the store file's path by replacing its extension ("store.json" ->
// "store.sqlite", "store.backups", "store.pending-completions.json",
// "store.views.json"). Pure path arithmetic; nothing here touches the disk.

#include <QString>
#include <QStringList>

namespace qiro::StoreFileNames {

// The path without the extension of its last component ("a/store.json" ->
// "a/store"); a name without a dot, or whose only dot leads it, is unchanged.
QString deletingExtension(const QString& path);
// deletingExtension(path) + "." + extension.
QString replacingExtension(const QString& path, const QString& extension);

// The JSON store file a path names: "store.sqlite" -> "store.json"; any other
// path is itself.
QString jsonSource(const QString& storeFile);
QString sqlite(const QString& storeFile);

// Every file and folder that belongs to the store of `storeFile`, each spelled
// as its path (they need not exist): the JSON file, the SQLite file with its
// "-wal", "-shm" and "-journal" companions, the pending-completion journal, the
// view-preference files and the backups folder.
QStringList ownPaths(const QString& storeFile);

}  // namespace qiro::StoreFileNames
