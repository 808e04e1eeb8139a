#include "app/support/PageFakes.h"

#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Store/Store.h"

namespace qiro::test {

QList<TaskItem> FakeHandoffInputs::needsYouTasks(const Store& store) const {
    QList<TaskItem> tasks;
    for (const QUuid& id : needsYou) {
        if (const std::optional<TaskItem> task = store.task(id))
            tasks.append(*task);
    }
    return tasks;
}

bool RecordingFiles::exists(const QString& path) const {
    return StoreFileSystem::live()->exists(path);
}

bool RecordingFiles::copyFile(const QString& from, const QString& to) {
    {
        std::lock_guard lock(m_mutex);
        if (m_failingCopies)
            return false;
    }
    return StoreFileSystem::live()->copyFile(from, to);
}

void RecordingFiles::writeFile(const QString& path, const QByteArray& data) {
    {
        std::lock_guard lock(m_mutex);
        if (m_failing) {
            ++m_failures;
            throw Error(QStringLiteral("The disk is full."), QStringLiteral("write %1: No space left on device").arg(path));
        }
    }
    StoreFileSystem::live()->writeFile(path, data);
    std::lock_guard lock(m_mutex);
    ++m_writes[path];
    m_last[path] = data;
}

bool RecordingFiles::removeFile(const QString& path) {
    return StoreFileSystem::live()->removeFile(path);
}

void RecordingFiles::setFailing(bool failing) {
    std::lock_guard lock(m_mutex);
    m_failing = failing;
}

void RecordingFiles::setFailingCopies(bool failing) {
    std::lock_guard lock(m_mutex);
    m_failingCopies = failing;
}

int RecordingFiles::writes(const QString& path) const {
    std::lock_guard lock(m_mutex);
    return m_writes.value(path);
}

int RecordingFiles::failures() const {
    std::lock_guard lock(m_mutex);
    return m_failures;
}

QByteArray RecordingFiles::lastWrite(const QString& path) const {
    std::lock_guard lock(m_mutex);
    return m_last.value(path);
}

}  // namespace qiro::test
