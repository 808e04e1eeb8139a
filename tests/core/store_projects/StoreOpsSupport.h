#pragma once
// Verbs for the tests of the store's project, section, comment, result, brief
// and query operations: records with readable defaults, a pinned zone and clock,
// and a fixture that opens a store on a prepared document and counts what it
// announces and schedules.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

#include <memory>

namespace qiro::opstest {

inline const QString kZone = QStringLiteral("Europe/Berlin");
inline const QString kFile = QStringLiteral("/data/Qiro/store.json");

CivilCalendar calendar(const QString& zone = kZone);
// A wall time in the pinned zone.
Instant at(int year, int month, int day, int hour = 0, int minute = 0, const QString& zone = kZone);

Project project(const QString& name, std::optional<QUuid> parent = std::nullopt, double order = 1);
Project archived(Project p);
TaskItem task(const QUuid& projectID, const QString& title, std::optional<QUuid> parent = std::nullopt,
              double childOrder = 1);
TaskItem completed(TaskItem t, Instant when);
ProjectSection section(const QUuid& projectID, const QString& name, double order = 0);
Comment comment(const QUuid& taskID, const QString& body, Instant when,
                Comment::Author author = Comment::Author::user);
TaskResult result(const QString& body);

class StoreFixture : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    Snapshot doc;  // filled by the test, then `open()`
    std::unique_ptr<Store> store;
    Instant clockNow = at(2025, 3, 14, 9, 0);
    int saves = 0;          // change steps (scheduleSave) since open
    int announcements = 0;  // snapshotChanged since open

    // Opens a store on `doc` with the pinned zone and clock.
    void open(const QString& zone = kZone);
    void TearDown() override;

    const Snapshot& snap() const { return store->snapshot(); }
    TaskItem stored(const QUuid& id) const;
    bool exists(const QUuid& taskID) const { return store->task(taskID).has_value(); }
    Project storedProject(const QUuid& id) const;
    ProjectSection storedSection(const QUuid& id) const;
    bool hasSection(const QUuid& id) const;
    // Whether the store's index equals one built afresh from its document.
    bool indexIsFresh() const;
    // The revision and save count, to compare after an operation.
    struct Mark {
        quint64 revision;
        int saves;
    };
    Mark mark() const { return {store->revision(), saves}; }
    void expectUnchanged(const Mark& before) const;
};

QStringList names(const QList<Project>& projects);
QStringList names(const QList<ProjectSection>& sections);
QStringList titles(const QList<TaskItem>& tasks);

}  // namespace qiro::opstest
