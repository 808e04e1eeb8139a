#pragma once
// Fakes for the page tests: hand-off state set by the test, and a file system
// that writes for real (inside the test's folder) while counting the writes of
// each file, and fails on demand.

#include "Qiro/Roles/HandoffInputs.h"
#include "QiroCore/Store/StoreFileSystem.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <mutex>

namespace qiro::test {

// The hand-off sets the pages read, as the test sets them. `needsYou` names
// tasks by id; the store supplies them as they are now.
class FakeHandoffInputs final : public HandoffInputs {
public:
    QList<QUuid> needsYou;
    QSet<QUuid> agents;
    QSet<QUuid> owners;
    QSet<QUuid> asleep;

    QList<TaskItem> needsYouTasks(const Store& store) const override;
    QSet<QUuid> agentTaskIDs() const override { return agents; }
    QSet<QUuid> ownerTaskIDs() const override { return owners; }
    QSet<QUuid> asleepTaskIDs() const override { return asleep; }
};

// The real file system, counting whole-file writes per path. While `failing`
// is set every write throws as a full disk would, and nothing is written.
// Thread-safe (the views queue writes).
class RecordingFiles final : public StoreFileSystem {
public:
    bool exists(const QString& path) const override;
    bool copyFile(const QString& from, const QString& to) override;
    void writeFile(const QString& path, const QByteArray& data) override;
    bool removeFile(const QString& path) override;

    void setFailing(bool failing);
    // Copies fail too (a safety copy on a full disk).
    void setFailingCopies(bool failing);
    int writes(const QString& path) const;
    int failures() const;
    // The data of the latest write of `path` ("" when none).
    QByteArray lastWrite(const QString& path) const;

private:
    mutable std::mutex m_mutex;
    bool m_failing = false;
    bool m_failingCopies = false;
    int m_failures = 0;
    QHash<QString, int> m_writes;
    QHash<QString, QByteArray> m_last;
};

}  // namespace qiro::test
