// The SQLite store file against raw SQLite doing the same work.
//
// Benchmarks (the realistic store of RealisticStore.h), each in a process of
// its own (AloneMain.h) so none runs on a heap an earlier one grew:
//   BM_OpenAndLoad/N          StoreDatabase::open + load of a store of N tasks
//   BM_RawSelectAll/N         the floor: a plain connection reading every column
//                             of every task row (SELECT ... FROM task)
//   BM_SaveOneTask/S          one edited task saved into the 100,000-task store
//                             (diff + row + event + journal, one transaction)
//   BM_DiffOneTask            the diff alone of that save (no file is read or written)
//   BM_RawUpdateOneRow/S      the floor: BEGIN; one-row UPDATE by id; COMMIT
//   BM_RawUpdateOneRowAfterEdit/S  the same floor, each run preceded (untimed) by
//                             the snapshot edit the save benchmark makes, so the
//                             processor's caches are in the same state
//   BM_SaveThousandTasks/S    1,000 edited tasks saved into the same store
//   BM_RawUpdateThousandRows/S  the floor: 1,000 one-row UPDATEs in one transaction
// The save benchmarks time the save alone, not the edit of the snapshot before it.
// S = 1 runs with the store's own settings (synchronous=FULL, every commit
// synced to the device); S = 0 turns syncing off on both sides, to compare the
// work without fsync. Counters: rows written per save (SQLite's change count:
// a save writes the changed task rows, one event row each and one outbox row,
// never an unchanged row) and, for loads, the peak memory the load added
// (measured once in a forked process).

#include "AloneMain.h"
#include "PlainSelect.h"
#include "RealisticStore.h"

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace qiro;

constexpr int kLargeStore = 100'000;

const CivilCalendar& calendar() { return bench::berlin(); }

Snapshot makeStore(int taskCount) { return bench::makeRealisticStore(taskCount); }

QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qiro-bench-XXXXXX"));
    return dir;
}

struct Fixture {
    QString path;
    Snapshot snapshot;
};

// One store file per size, written once.
const Fixture& fixture(int taskCount) {
    static std::map<int, Fixture> fixtures;
    auto found = fixtures.find(taskCount);
    if (found != fixtures.end()) return found->second;
    Fixture f{folder().filePath(QStringLiteral("store-%1.sqlite").arg(taskCount)), makeStore(taskCount)};
    {
        auto db = StoreDatabase::open(f.path, StoreDatabase::FolderMode::AsFound);
        db->importSnapshot(f.snapshot, calendar());
        db->sql().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    return fixtures.emplace(taskCount, std::move(f)).first->second;
}

// Peak memory is measured in a fresh process (this program run again with
// QIRO_BENCH_PEAK set), so heap that earlier runs freed cannot hide it: the
// child opens and reads the store once and reports its peak resident size
// minus the size it had before.
constexpr const char* kPeakVariable = "QIRO_BENCH_PEAK";

long long statusKiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ')[0].toLongLong();
    return 0;
}

void readStore(const QString& path);
void rawSelectAll(const QString& path);

// In the child: "load:<path>" or "raw:<path>"; prints the added peak in KiB.
int measurePeak(const QString& request) {
    const QString path = request.section(QLatin1Char(':'), 1);
    const long long before = statusKiB("VmRSS:");
    if (request.startsWith(QLatin1String("load:")))
        readStore(path);
    else
        rawSelectAll(path);
    std::printf("%lld\n", statusKiB("VmHWM:") - before);
    return 0;
}

double peakMiBOf(const QString& request) {
    const QString command = QStringLiteral("%1=%2 /proc/%3/exe").arg(QLatin1String(kPeakVariable), request).arg(getpid());
    FILE* child = popen(command.toLocal8Bit().constData(), "r");
    if (!child) return -1;
    long long kib = -1;
    if (std::fscanf(child, "%lld", &kib) != 1) kib = -1;
    pclose(child);
    return static_cast<double>(kib) / 1024.0;
}

void readStore(const QString& path) {
    auto db = StoreDatabase::open(path, StoreDatabase::FolderMode::AsFound);
    Snapshot loaded = db->load(calendar());
    benchmark::DoNotOptimize(loaded.tasks.size());
}

void BM_OpenAndLoad(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) readStore(f.path);
    state.counters["peak_MiB"] = peakMiBOf(QStringLiteral("load:") + f.path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

sqlite3* openPlain(const QString& path, bool sync) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, "unix");
    sqlite3_exec(db, sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    return db;
}

void BM_RawSelectAll(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) rawSelectAll(f.path);
    state.counters["peak_MiB"] = peakMiBOf(QStringLiteral("raw:") + f.path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void rawSelectAll(const QString& path) {
    sqlite3* db = openPlain(path, true);
    benchmark::DoNotOptimize(bench::selectEveryTaskCell(db));
    sqlite3_close_v2(db);
}

// Saves `edits` edited tasks per iteration into the large store.
void saveEdits(benchmark::State& state, int edits) {
    const Fixture& f = fixture(kLargeStore);
    const bool sync = state.range(0) != 0;
    auto db = StoreDatabase::open(f.path, StoreDatabase::FolderMode::AsFound);
    if (!sync) db->sql().exec("PRAGMA synchronous=OFF");
    Snapshot before = f.snapshot;
    std::int64_t rowsWritten = 0;
    int round = 0;
    for (auto _ : state) {
        Snapshot after = before;
        for (int k = 0; k < edits; ++k)
            after.tasks[(round * 7919 + k * 97) % kLargeStore].setContent(QStringLiteral("Edited %1 %2").arg(round).arg(k));
        ++round;
        const int changesBefore = sqlite3_total_changes(db->sql().handle());
        // Only the save is timed, not the edit that precedes it.
        const auto start = std::chrono::steady_clock::now();
        db->transaction(before, after, Step::user(), calendar());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        rowsWritten += sqlite3_total_changes(db->sql().handle()) - changesBefore;
        before = std::move(after);
    }
    state.counters["rows_written_per_save"] = static_cast<double>(rowsWritten) / static_cast<double>(state.iterations());
    // Put the file back as the fixture holds it for the next benchmark.
    db->importSnapshot(f.snapshot, calendar());
}

void BM_SaveOneTask(benchmark::State& state) { saveEdits(state, 1); }

// The part of a one-task save that reads no file: the positional diff over the
// 100,000-task array and the encoding of the changed task.
void BM_DiffOneTask(benchmark::State& state) {
    const Fixture& f = fixture(kLargeStore);
    auto db = StoreDatabase::open(f.path, StoreDatabase::FolderMode::AsFound);
    Snapshot after = f.snapshot;
    after.tasks[kLargeStore / 2].setContent(QStringLiteral("Edited"));
    for (auto _ : state) benchmark::DoNotOptimize(db->changes(f.snapshot, after, calendar()).size());
}
void BM_SaveThousandTasks(benchmark::State& state) { saveEdits(state, 1000); }

// `withEdit`: before each timed transaction, make the same untimed snapshot edit
// as the save benchmarks (a copy of the 100,000-task list with one task
// changed), so both sides start from the same state of the processor's caches.
void rawUpdates(benchmark::State& state, int rows, bool withEdit) {
    const Fixture& f = fixture(kLargeStore);
    sqlite3* db = openPlain(f.path, state.range(0) != 0);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE task SET content=?2 WHERE id=?1", -1, &update, nullptr);
    Snapshot before = f.snapshot;
    int round = 0;
    for (auto _ : state) {
        if (withEdit) {
            Snapshot after = before;
            after.tasks[(round * 7919) % kLargeStore].setContent(QStringLiteral("Edited %1").arg(round));
            before = std::move(after);
        }
        const auto start = std::chrono::steady_clock::now();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int k = 0; k < rows; ++k) {
            const QByteArray id = f.snapshot.tasks[(round * 7919 + k * 97) % kLargeStore].id().toRfc4122();
            const QByteArray text = QStringLiteral("Raw %1 %2").arg(round).arg(k).toUtf8();
            sqlite3_bind_blob(update, 1, id.constData(), 16, SQLITE_TRANSIENT);
            sqlite3_bind_text(update, 2, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++round;
    }
    sqlite3_finalize(update);
    sqlite3_close_v2(db);
    auto restore = StoreDatabase::open(f.path, StoreDatabase::FolderMode::AsFound);
    restore->importSnapshot(f.snapshot, calendar());
}

void BM_RawUpdateOneRow(benchmark::State& state) { rawUpdates(state, 1, false); }
void BM_RawUpdateOneRowAfterEdit(benchmark::State& state) { rawUpdates(state, 1, true); }
void BM_RawUpdateThousandRows(benchmark::State& state) { rawUpdates(state, 1000, false); }

BENCHMARK(BM_OpenAndLoad)->Arg(10'000)->Arg(kLargeStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSelectAll)->Arg(10'000)->Arg(kLargeStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneTask)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffOneTask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawUpdateOneRow)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawUpdateOneRowAfterEdit)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveThousandTasks)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUpdateThousandRows)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* request = std::getenv(kPeakVariable)) return measurePeak(QString::fromLocal8Bit(request));
    return bench::runAlone(argc, argv, false);
}
