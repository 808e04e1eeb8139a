#include "QiroCore/Store/InMemoryPersistence.h"

#include "QiroCore/Foundation/Error.h"

#include <chrono>

namespace qiro {

void InMemoryDisk::put(const QString& path, Snapshot document) {
    std::lock_guard lock(m_mutex);
    m_unreadable.remove(path);
    m_documents.insert(path, std::move(document));
}

void InMemoryDisk::putUnreadable(const QString& path) {
    std::lock_guard lock(m_mutex);
    m_documents.remove(path);
    m_unreadable.insert(path);
}

void InMemoryDisk::remove(const QString& path) {
    std::lock_guard lock(m_mutex);
    m_documents.remove(path);
    m_unreadable.remove(path);
}

std::optional<Snapshot> InMemoryDisk::document(const QString& path) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_documents.constFind(path);
    if (it == m_documents.constEnd())
        return std::nullopt;
    return it.value();
}

int InMemoryDisk::saveCount() const {
    std::lock_guard lock(m_mutex);
    return m_saves;
}

void InMemoryDisk::failNextSaves(int count) {
    std::lock_guard lock(m_mutex);
    m_failures = count;
}

void InMemoryDisk::setBackupWarning(std::optional<QString> warning) {
    std::lock_guard lock(m_mutex);
    m_backupWarning = std::move(warning);
}

void InMemoryDisk::holdSaves() {
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void InMemoryDisk::releaseSaves() {
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}

bool InMemoryDisk::waitForSavesStarted(int count, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_savesStarted >= count; });
}

std::optional<QString> InMemoryDisk::save(const QString& path, const Snapshot& document) {
    std::unique_lock lock(m_mutex);
    ++m_savesStarted;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_held; });
    if (m_failures > 0) {
        --m_failures;
        throw Error(QStringLiteral("The disk refused the write."), QStringLiteral("simulated write failure"));
    }
    m_documents.insert(path, document);
    ++m_saves;
    return m_backupWarning;
}

std::optional<Snapshot> InMemoryDisk::read(const QString& path) const {
    std::lock_guard lock(m_mutex);
    if (m_unreadable.contains(path))
        throw Error(QStringLiteral("The task file can't be read."), QStringLiteral("simulated unreadable file"));
    const auto it = m_documents.constFind(path);
    if (it == m_documents.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<QString> InMemoryPersistence::save(const Snapshot& snapshot, const CivilCalendar&) {
    return m_disk->save(m_source, snapshot);
}

LoadedStore InMemoryOpener::open(const QString& storeFile, const CivilCalendar&) {
    std::optional<Snapshot> document = m_disk->read(storeFile);
    return LoadedStore{document ? std::move(*document) : Snapshot(),
                       std::make_shared<InMemoryPersistence>(m_disk, storeFile)};
}

}  // namespace qiro
