#include "QiroCore/Persistence/StoreTransaction.h"

#include "QiroCore/Persistence/SQLite.h"

#include <sqlite3.h>

namespace qiro {

void inImmediateTransaction(SQLite& sql, const std::function<void()>& body) {
    sql.exec("BEGIN IMMEDIATE");
    try {
        body();
        sql.exec("COMMIT");
    } catch (...) {
        // A failed COMMIT may already have rolled back; that ROLLBACK's error
        // ("no transaction is active") says nothing new.
        sqlite3_exec(sql.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace qiro

// The save and import transactions of StoreDatabase.

#include "QiroCore/Persistence/Statement.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <algorithm>
#include <cstdint>

namespace qiro {

namespace {

// A save of this many row changes (an import, a bulk edit) leaves thousands of
// pages in the WAL. SQLite's automatic checkpoint would copy them all into the
// store file and sync it before COMMIT returns, while the owner waits. The
// commit is durable in the WAL already, so for such a save the copy is left to
// the next save's commit or to the connection's close, both on the writer queue.
constexpr std::size_t kBulkChanges = 2'000;

// The tasks a slice of a large save adds (about 10 MB of encoded rows and texts).
constexpr qsizetype kSliceTasks = 8'000;

// `after` holds `before`'s tasks first, in their order (changed or not), and
// more after them: only then is a slice a plain part of the whole diff.
bool tasksAppended(const Snapshot& before, const Snapshot& after) {
    if (after.tasks.size() < before.tasks.size()) return false;
    for (qsizetype i = 0; i < before.tasks.size(); ++i) {
        if (before.tasks[i].id() != after.tasks[i].id()) return false;
    }
    return true;
}

class DeferredCheckpoint {
public:
    DeferredCheckpoint(SQLite& sql, std::size_t changes) : m_sql(changes >= kBulkChanges ? &sql : nullptr) {
        if (!m_sql) return;
        Statement current = m_sql->prepare("PRAGMA wal_autocheckpoint");
        m_pages = current.step() ? static_cast<int>(current.columnInt(0).value_or(0)) : 0;
        while (current.step()) {
        }
        sqlite3_wal_autocheckpoint(m_sql->handle(), 0);
    }
    ~DeferredCheckpoint() {
        if (m_sql) sqlite3_wal_autocheckpoint(m_sql->handle(), m_pages);
    }
    DeferredCheckpoint(const DeferredCheckpoint&) = delete;
    DeferredCheckpoint& operator=(const DeferredCheckpoint&) = delete;

private:
    SQLite* m_sql;
    int m_pages = 0;
};

}  // namespace

void StoreDatabase::transaction(const Snapshot& before, const Snapshot& after, const Step& step,
                                const CivilCalendar& calendar, const std::function<void()>& beforeCommit) {
    const qsizetype added = after.tasks.size() - before.tasks.size();
    if (added > kSliceTasks && tasksAppended(before, after)) {
        transactionInSlices(before, after, step, calendar, beforeCommit);
        return;
    }
    // The diff reads nothing from the file; a record that cannot be encoded fails
    // here, before the file is touched.
    const std::vector<Change> rowChanges = changes(before, after, calendar);
    if (rowChanges.empty()) {
        if (beforeCommit) beforeCommit();
        return;
    }
    const DeferredCheckpoint checkpoint(*m_sql, rowChanges.size());
    inImmediateTransaction(*m_sql, [&] {
        appendEvents(step, rowChanges, before, after);
        if (beforeCommit) beforeCommit();
    });
}

void StoreDatabase::transactionInSlices(const Snapshot& before, const Snapshot& after, const Step& step,
                                        const CivilCalendar& calendar, const std::function<void()>& beforeCommit) {
    // The stages between the two: the first brings every other table but the
    // task-bound ones (comments, reminders, completions, day blocks) up to
    // `after` with the first slice of new tasks; each next stage adds a slice;
    // the last brings the task-bound tables too. Each stage's diff from the
    // one before is a slice of the whole diff, in the same table order for
    // the tasks.
    const auto stage = [&](qsizetype taskCount) {
        Snapshot s = after;
        if (taskCount < after.tasks.size()) {
            s.tasks = after.tasks.first(taskCount);
            s.comments = before.comments;
            s.reminders = before.reminders;
            s.completions = before.completions;
            s.dayBlocks = before.dayBlocks;
        }
        return s;
    };
    const DeferredCheckpoint checkpoint(*m_sql, std::size_t(after.tasks.size() - before.tasks.size()));
    inImmediateTransaction(*m_sql, [&] {
        const StepStamp stamp = nextStep();
        Snapshot done = before;
        for (qsizetype count = before.tasks.size(); count < after.tasks.size();) {
            count = std::min(after.tasks.size(), count + kSliceTasks);
            Snapshot next = stage(count);
            const std::vector<Change> slice = changes(done, next, calendar);
            if (!slice.empty()) appendEvents(step, slice, done, next, stamp);
            done = std::move(next);
        }
        if (beforeCommit) beforeCommit();
    });
}

void StoreDatabase::importSnapshot(const Snapshot& snapshot, const CivilCalendar& calendar) {
    const std::vector<Change> rowChanges = changes(Snapshot(), snapshot, calendar);
    inImmediateTransaction(*m_sql, [&] { resetForImport(rowChanges, snapshot); });
}

}  // namespace qiro
