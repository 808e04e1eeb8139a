#pragma once
// A small store for the assistant's evaluation tests: a zone with a DST change
// (Europe/Berlin, weeks from Monday), a pinned clock, and verbs that build a
// document before the store opens on it.

#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

#include <memory>

namespace qiro::assistanttest {

inline const QString kZone = QStringLiteral("Europe/Berlin");

CivilCalendar calendar();
// A wall time in the pinned zone.
Instant at(int year, int month, int day, int hour = 0, int minute = 0);

class AssistantStore : public ::testing::Test {
protected:
    Snapshot doc;  // filled by the test, then `open()`
    std::unique_ptr<Store> store;
    // Friday 14 March 2025, 10:00 (the DST change is on 30 March).
    Instant now = at(2025, 3, 14, 10, 0);

    AssistantStore();
    void open();
    void TearDown() override;

    // Each returns the new row's id; edit rows through `task(id)` / `project(id)` before `open()`.
    QUuid addProject(const QString& name, std::optional<QUuid> parent = std::nullopt, bool archived = false);
    QUuid addSection(const QUuid& projectID, const QString& name);
    QUuid addTask(const QString& title, const QUuid& projectID, std::optional<QUuid> parent = std::nullopt);
    TaskItem& task(const QUuid& id);
    Project& project(const QUuid& id);
    static Due dueOn(Instant date, bool hasTime = false);
    QStringList titles(const QList<TaskItem>& tasks) const;

private:
    std::shared_ptr<InMemoryDisk> m_disk = std::make_shared<InMemoryDisk>();
    double m_order = 1;
};

}  // namespace qiro::assistanttest
