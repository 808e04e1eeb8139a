#pragma once
// Verbs for the store tests: records with readable defaults, a pinned calendar
// and clock, an event loop to turn, and a file system fake that can fail.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreFileSystem.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <mutex>

namespace qiro::storetest {

inline const QString kZone = QStringLiteral("Europe/Berlin");
inline const QString kFile = QStringLiteral("/data/Qiro/store.json");

CivilCalendar calendar(const QString& zone = kZone);
// A wall time in the pinned zone.
Instant at(int year, int month, int day, int hour = 0, int minute = 0, const QString& zone = kZone);

Project project(const QString& name, std::optional<QUuid> id = std::nullopt);
TaskItem task(const QUuid& projectID, const QString& title, std::optional<QUuid> parent = std::nullopt);
TaskItem dueTask(const QUuid& projectID, const QString& title, Instant due, bool hasTime = false);
ProjectSection section(const QUuid& projectID, const QString& name);

// Turns the event loop until `done` holds (true) or the time is up (false).
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Lets every event posted so far run (and the writer queue finish what it has).
void drain();
// Lets the events posted so far run without waiting for the writer queue.
void drainEventsOnly();

// A file system that keeps files in memory and fails on request. Thread-safe.
class FakeFileSystem final : public StoreFileSystem {
public:
    bool exists(const QString& path) const override;
    bool copyFile(const QString& from, const QString& to) override;
    void writeFile(const QString& path, const QByteArray& data) override;
    bool removeFile(const QString& path) override;

    void addFile(const QString& path, QByteArray data = "bytes");
    std::optional<QByteArray> contents(const QString& path) const;
    QStringList paths() const;
    void setFailCopies(bool fail);
    void setFailWrites(bool fail);

private:
    mutable std::mutex m_mutex;
    QHash<QString, QByteArray> m_files;
    bool m_failCopies = false;
    bool m_failWrites = false;
};

// A store on an in-memory disk with a fake file system, pinned clock and zone.
struct StoreRig {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<FakeFileSystem> files = std::make_shared<FakeFileSystem>();
    Instant clockNow = at(2025, 3, 14, 9, 0);

    // Opens `kFile` (or stays in memory when `inMemory`).
    std::unique_ptr<Store> open(bool inMemory = false);
};

}  // namespace qiro::storetest
