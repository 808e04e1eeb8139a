#pragma once
// Verbs for the tests of the store's task operations: records with readable
// defaults, a pinned zone, locale and clock, a fixture that opens a store on a
// prepared document and counts what it announces and schedules, and an
// in-memory completion journal that can fail.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/PendingCompletionJournal.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

#include <QHash>
#include <memory>
#include <mutex>

namespace qiro::taskstest {

inline const QString kZone = QStringLiteral("Europe/Berlin");
inline const QString kFile = QStringLiteral("/data/Qiro/store.json");

CivilCalendar calendar(const QString& zone = kZone);
// A wall time in the pinned zone.
Instant at(int year, int month, int day, int hour = 0, int minute = 0, const QString& zone = kZone);

Project project(const QString& name);
TaskItem task(const QUuid& projectID, const QString& title, std::optional<QUuid> parent = std::nullopt,
              double childOrder = 1);
TaskItem completed(TaskItem t, Instant when);
TaskItem due(TaskItem t, Instant date, bool hasTime = false, const QString& words = QStringLiteral("words"),
             bool recurring = false);
ProjectSection section(const QUuid& projectID, const QString& name, double order = 0);

QStringList titles(const QList<TaskItem>& tasks);

// A journal kept in memory; reads and writes can be made to fail. Thread-safe
// (the store calls it on its writer queue).
class FakeJournal final : public PendingCompletionJournal {
public:
    QList<JournaledCompletion> read(const QString& storeFile) override;
    void write(const QString& storeFile, const QList<JournaledCompletion>& entries) override;

    // None: no journal file.
    std::optional<QList<JournaledCompletion>> file(const QString& storeFile = kFile) const;
    void put(const QList<JournaledCompletion>& entries, const QString& storeFile = kFile);
    void failWrites(bool fail);
    void failReads(bool fail);
    int writes() const;

private:
    mutable std::mutex m_mutex;
    QHash<QString, QList<JournaledCompletion>> m_files;
    bool m_failWrites = false;
    bool m_failReads = false;
    int m_writes = 0;
};

class TaskStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<FakeJournal> journal = std::make_shared<FakeJournal>();
    Snapshot doc;  // filled by the test, then `open()`
    std::unique_ptr<Store> store;
    Instant clockNow = at(2025, 3, 14, 9, 0);  // a Friday
    int saves = 0;          // change steps (scheduleSave) since open
    int announcements = 0;  // snapshotChanged since open

    // Adds records to `doc` before opening; each returns the new id.
    QUuid addProject(const QString& name);
    QUuid addTask(const QUuid& projectID, const QString& title, std::optional<QUuid> parent = std::nullopt,
                  double childOrder = 1);
    QUuid addTask(TaskItem t);
    QUuid addSection(const QUuid& projectID, const QString& name, double order = 0);

    // Opens a store on `doc` with the pinned zone and clock.
    void open(const QString& zone = kZone);
    // Opens the same file again, as a new start of the program.
    void reopen();
    // Makes the store on the file and starts counting its saves and changes.
    void start(const CivilCalendar& storeCalendar);
    void TearDown() override;

    const Snapshot& snap() const { return store->snapshot(); }
    TaskItem stored(const QUuid& id) const;
    bool exists(const QUuid& taskID) const { return store->task(taskID).has_value(); }
    // Whether the store's index equals one built afresh from its document.
    bool indexIsFresh() const;
    // No task in a project other than its parent's, and no task in a section of
    // another project.
    bool treesHoldTogether() const;

    struct Mark {
        quint64 revision;
        int saves;
    };
    Mark mark() const { return {store->revision(), saves}; }
    void expectUnchanged(const Mark& before) const;
};

}  // namespace qiro::taskstest
