// How the store file grows with saves. The event log and the sync outbox only
// grow (every save appends its step), so a long-used store is mostly history;
// this makes that growth visible, part by part.
//
// Benchmarks (a 400-task store, each save editing one task's title, as a day of
// small edits does):
//   BM_StoreFileGrowth/N   N saves in a row, timed as a whole (one iteration);
//                          syncing is off so the figure is the work, not fsync.
// Counters, after the N saves: the file's size and the bytes of each part
// (tables with their indexes, from SQLite's dbstat): task rows, event log, sync
// outbox, the other sync tables, everything else; and the bytes one save adds.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace {

using namespace qiro;

constexpr int kTasks = 400;

const CivilCalendar& calendar() {
    static const CivilCalendar berlin(QStringLiteral("Europe/Berlin"));
    return berlin;
}

Snapshot makeStore() {
    Snapshot s;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int p = 1; p < 8; ++p)
        s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), kAllProjectColors[p % 6], p,
                                  false, false));
    for (int n = 0; n < kTasks; ++n) {
        TaskFields f;
        f.id = QUuid::createUuid();
        f.content = QStringLiteral("Task number %1 with a realistic title").arg(n);
        if (n % 3 == 0) f.description = QStringLiteral("Some notes about task %1.\nA second line.").arg(n);
        f.projectID = s.projects[n % 8].id;
        f.createdAt = Instant{763300800.0 + n * 60.0};
        f.childOrder = n;
        s.tasks.append(TaskItem(std::move(f)));
    }
    return s;
}

// Bytes per part: every table and index is counted under its table.
std::map<std::string, double> bytesByPart(SQLite& sql) {
    std::map<std::string, double> parts;
    Statement statement = sql.prepare(
        "SELECT m.tbl_name, SUM(d.pgsize) FROM dbstat AS d JOIN sqlite_master AS m ON m.name = d.name "
        "GROUP BY m.tbl_name");
    while (statement.step()) {
        const std::string table = statement.columnText(0).value_or(QString()).toStdString();
        const double bytes = static_cast<double>(statement.columnInt(1).value_or(0));
        if (table == "task" || table == "event" || table == "sync_outbox")
            parts[table] += bytes;
        else if (table.rfind("sync_", 0) == 0)
            parts["sync_other"] += bytes;
        else
            parts["other"] += bytes;
    }
    return parts;
}

void BM_StoreFileGrowth(benchmark::State& state) {
    const int saves = static_cast<int>(state.range(0));
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/qiro-bench-growth-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("store.sqlite"));
    auto db = StoreDatabase::open(path, StoreDatabase::FolderMode::AsFound);
    db->sql().exec("PRAGMA synchronous=OFF");
    Snapshot current = makeStore();
    db->importSnapshot(current, calendar());
    db->sql().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const double start = static_cast<double>(QFileInfo(path).size());

    for (auto _ : state) {
        for (int n = 0; n < saves; ++n) {
            Snapshot next = current;
            TaskItem& task = next.tasks[n % kTasks];
            task.setContent(QStringLiteral("Edited title %1").arg(n));
            db->transaction(current, next, Step::user(), calendar());
            current = std::move(next);
        }
    }

    db->sql().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const double size = static_cast<double>(QFileInfo(path).size());
    state.counters["file_bytes"] = size;
    state.counters["bytes_per_save"] = (size - start) / saves;
    state.counters["saves_per_s"] = benchmark::Counter(saves, benchmark::Counter::kIsRate);
    for (const auto& [part, bytes] : bytesByPart(db->sql())) state.counters[part + "_bytes"] = bytes;
}
BENCHMARK(BM_StoreFileGrowth)->Arg(100)->Arg(1000)->Arg(7800)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
