#pragma once
// Whether a path chosen for writing (an export) would land on one of the
// store's own files: the JSON and SQLite stores and the SQLite companions, the
// pending-completion journal, the view-preference files, anything in the
// backups folder, and every other file the store keeps beside itself under its
// own name ("store.<anything>" in the store folder: recovered changes, copies
// of unreadable files, retired stores, upgrade copies).
//
// Paths are compared by what the kernel makes of them, not by their text: the
// target's folder is opened as the system resolves it (so "<link>/..", ".",
// symbolic links and bind mounts are seen through) and compared with the store
// folder by device and inode; an existing target is also compared by its own
// device and inode, and a symbolic link by where it points.
//
// The check and the write must meet in one place: `open` keeps the checked
// folder open, and the caller writes inside that descriptor, so a link changed
// after the check cannot redirect the file.

#include <QString>
#include <QStringList>

#include <optional>

namespace qiro::StoreFileGuard {

// A chosen file as the kernel resolves it: its folder, held open, and its name
// within that folder.
class Target {
public:
    Target(int folder, QString folderPath, QString name, QString requested);
    Target(Target&& other) noexcept;
    Target& operator=(Target&&) = delete;
    Target(const Target&) = delete;
    ~Target();

    // An open descriptor of the folder (read-only, for openat and fsync).
    int folder() const { return m_folder; }
    // The folder's canonical path, and the file's path within it.
    const QString& folderPath() const { return m_folderPath; }
    const QString& name() const { return m_name; }
    QString path() const { return m_folderPath + QLatin1Char('/') + m_name; }
    // The path as it was given.
    const QString& requested() const { return m_requested; }

private:
    int m_folder;
    QString m_folderPath;
    QString m_name;
    QString m_requested;
};

// Opens the folder `target` lies in. None when that folder cannot be opened or
// the last component is no file name (empty, "." or "..").
std::optional<Target> open(const QString& target);

// `storeFiles`: the store file and the persistence's source (either may be
// empty). True when either the path's cleaned text or what the kernel resolves
// names a store file. Reads only file metadata; never throws.
bool isStoreFile(const Target& target, const QStringList& storeFiles);
// The same for a path; a path whose folder cannot be opened is no store file
// (nothing can be written there).
bool isStoreFile(const QString& target, const QStringList& storeFiles);

}  // namespace qiro::StoreFileGuard
