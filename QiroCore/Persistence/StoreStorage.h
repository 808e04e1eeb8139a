#pragma once
// The file operations of the store's persistence, as a record of six functions
// so tests can inject failing or recording ones. Each may throw; the
// persistence passes the error on.
//
// `standard()` gives the real ones: `read` reads a whole file, `createDirectory`
// makes a folder with its missing parents, `encode` writes the snapshot as JSON
// (the persistence sets the store document writer here), `write` replaces a file
// atomically and durably (a temporary file of mode 0600 beside it, fsync, rename,
// fsync of the folder), `beforeCommit` does nothing and `verifyMigration`
// compares the two snapshots.

#include <QByteArray>
#include <QString>

#include <functional>

namespace qiro {

struct Snapshot;

struct StoreStorage {
    std::function<QByteArray(const QString& path)> read;
    std::function<void(const QString& folder)> createDirectory;
    std::function<QByteArray(const Snapshot&)> encode;
    std::function<void(const QByteArray& bytes, const QString& path)> write;
    std::function<void()> beforeCommit;
    std::function<bool(const Snapshot& expected, const Snapshot& loaded)> verifyMigration;

    static StoreStorage standard();

    // The standard `write`: the bytes reach the device before the old file is
    // replaced, so a crash leaves either the old or the new file whole.
    static void writeAtomically(const QByteArray& bytes, const QString& path);
    // The same inside an open folder: `name` (one path component) in the folder
    // of the descriptor `folder`, whatever path leads there by now. `shownPath`
    // names the file in errors.
    static void writeAtomically(const QByteArray& bytes, int folder, const QString& name, const QString& shownPath);
};

}  // namespace qiro
