#pragma once
// A store folder on a disk that fills up. Every write the store makes under
// the folder is charged against the room left: SQLite's writes (through the
// durable layer's fault hook), the atomic file writes of the persistence
// (StoreStorage) and the store's own files (StoreFileSystem: the recovery
// file, the view preferences). A write that does not fit fails the way the
// file system fails it with ENOSPC (SQLITE_FULL for SQLite, an Error naming
// "No space left on device" otherwise) and takes no room; `setFree` gives
// room back (or takes it), as deleting other files would.
//
// The durable layer's hook is process-wide: one FullDisk at a time.
// Thread-safe (the store writes on its writer queue).

#include "QiroCore/Persistence/DurableVFS.h"
#include "QiroCore/Store/StoreFileSystem.h"
#include "QiroCore/Store/StorePersistence.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qiro::test {

class FullDisk {
public:
    FullDisk(const QString& folder, qint64 freeBytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFree(qint64 bytes);
    qint64 free() const;
    // Writes refused for want of room so far.
    int refusals() const;
    // The sorted titles of the store file at `storeFile`, read by a store of
    // its own with room given for the read (and the room left as it was).
    QStringList titlesOnDisk(const QString& storeFile);

    // The store's file operations and its opener on this disk.
    std::shared_ptr<StoreFileSystem> files() const;
    std::shared_ptr<StoreOpener> opener() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    durable_vfs::ScopedFaultHook m_hook;
};

}  // namespace qiro::test
