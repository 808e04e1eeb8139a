#pragma once
// Persistence in memory, behind the same interfaces as the real one: a "disk"
// of store documents by file path, with switches that make opening or saving
// fail and a gate that holds saves while a test changes the store. For tests,
// benchmarks and stores that must not touch the file system.
//
// Threading: the disk is shared between the main thread and the writer queue and
// guards its state with one mutex.

#include "QiroCore/Store/StorePersistence.h"

#include <QHash>
#include <QSet>
#include <condition_variable>
#include <mutex>

namespace qiro {

class InMemoryDisk {
public:
    // What opening `path` finds.
    void put(const QString& path, Snapshot document);
    // Opening `path` throws, as for a file that cannot be read or decoded.
    void putUnreadable(const QString& path);
    void remove(const QString& path);

    // The last document saved to (or put at) `path`.
    std::optional<Snapshot> document(const QString& path) const;
    int saveCount() const;

    // The next `count` saves throw (then saves succeed again).
    void failNextSaves(int count);
    // Saves succeed but report this backup warning (none: no warning).
    void setBackupWarning(std::optional<QString> warning);
    // While held, a save blocks on the writer queue until `releaseSaves`.
    void holdSaves();
    void releaseSaves();
    // Blocks until `count` saves have started (held or not), at most `timeoutMs`.
    bool waitForSavesStarted(int count, int timeoutMs = 5000) const;

    // Called by InMemoryPersistence and InMemoryOpener.
    std::optional<QString> save(const QString& path, const Snapshot& document);
    std::optional<Snapshot> read(const QString& path) const;  // throws for unreadable paths

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QHash<QString, Snapshot> m_documents;
    QSet<QString> m_unreadable;
    int m_failures = 0;
    std::optional<QString> m_backupWarning;
    bool m_held = false;
    int m_savesStarted = 0;
    int m_saves = 0;
};

class InMemoryPersistence final : public StorePersistence {
public:
    InMemoryPersistence(std::shared_ptr<InMemoryDisk> disk, QString source)
        : m_disk(std::move(disk)), m_source(std::move(source)) {}
    QString source() const override { return m_source; }
    std::optional<QString> save(const Snapshot& snapshot, const CivilCalendar& calendar) override;

private:
    std::shared_ptr<InMemoryDisk> m_disk;
    QString m_source;
};

// Opens documents of an InMemoryDisk; a path with nothing on it opens as a new,
// empty document. `refused` paths are refused like files outside test isolation.
class InMemoryOpener final : public StoreOpener {
public:
    explicit InMemoryOpener(std::shared_ptr<InMemoryDisk> disk, QSet<QString> refused = {})
        : m_disk(std::move(disk)), m_refused(std::move(refused)) {}
    bool permits(const QString& storeFile) const override { return !m_refused.contains(storeFile); }
    LoadedStore open(const QString& storeFile, const CivilCalendar& calendar) override;

private:
    std::shared_ptr<InMemoryDisk> m_disk;
    QSet<QString> m_refused;
};

}  // namespace qiro
