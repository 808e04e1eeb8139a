#pragma once
// Verbs for the tests of the store's date, roadmap, day-plan and reminder
// operations: a store opened on a prepared document in a chosen zone with a
// pinned clock, records with readable defaults, and a mark of everything an
// operation could change (document, revision, change steps) so a refusal can
// be checked to have changed nothing at all.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace qiro::datestest {

inline const QString kBerlin = QStringLiteral("Europe/Berlin");
inline const QString kFile = QStringLiteral("/data/Qiro/store.json");

CivilCalendar calendar(const QString& zone);
// A wall time in a zone (gap -> next valid time, repeat -> first).
Instant at(const QString& zone, int year, int month, int day, int hour = 0, int minute = 0);
// "2026-03-29 03:00 +02:00" for failure messages.
std::string show(Instant t, const QString& zone);

class DatesFixture : public ::testing::Test {
protected:
    QString zone = kBerlin;
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    Snapshot doc;  // filled by the test (the Inbox and `home` are in it), then `open()`
    Project home;
    std::unique_ptr<Store> store;
    Instant clockNow;  // set by `open` unless a test set it
    int steps = 0;     // change steps (onChange) since open

    DatesFixture();
    // Opens a store on `doc` in `zone`, the clock pinned at `clockNow` (default:
    // 2026-03-10 08:00 there).
    void open();
    void TearDown() override;

    // A wall time in the fixture's zone.
    Instant day(int year, int month, int dayOfMonth, int hour = 0, int minute = 0) const {
        return at(zone, year, month, dayOfMonth, hour, minute);
    }

    // Records appended to `doc` before opening; each returns a copy of what it added.
    TaskItem addTask(const QString& title, std::optional<Due> due = std::nullopt,
                      std::optional<Instant> start = std::nullopt, std::optional<QUuid> projectID = std::nullopt);
    DayBlock addBlock(const TaskItem& task, Instant blockDay, std::int64_t start, std::int64_t end);
    DayBlock addGhost(const QString& text, Instant blockDay, std::int64_t start, std::int64_t end);
    static Due timed(Instant at, const QString& words = QStringLiteral("words"));
    static Due allDay(Instant at, const QString& words = QStringLiteral("words"));

    TaskItem stored(const QUuid& id) const;
    TaskItem stored(const TaskItem& t) const { return stored(t.id()); }
    // The stored block with the id; fails the test when there is none.
    DayBlock block(const QUuid& id) const;
    bool hasBlock(const QUuid& id) const;
    // The task's stored blocks in document order.
    QList<DayBlock> blocksOf(const QUuid& taskID) const;

    struct Mark {
        Snapshot snapshot;
        quint64 revision;
        int steps;
    };
    Mark mark() const { return {store->snapshot(), store->revision(), steps}; }
    // Nothing changed since the mark: document, revision and change steps.
    void expectUnchanged(const Mark& before) const;
    bool indexIsFresh() const;
};

}  // namespace qiro::datestest

namespace qiro {
// Readable values in failure messages (found by argument-dependent lookup).
void PrintTo(const Due& due, std::ostream* os);
void PrintTo(const DaySpan& span, std::ostream* os);
void PrintTo(const DayBlock& block, std::ostream* os);
}  // namespace qiro
