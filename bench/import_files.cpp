// A large import the way the program runs it: the preparation off the main
// thread (reading, parsing, checking, making the copies) and the store's
// apply (merge, safety backup, one save in slices, index) on the writer queue,
// with the main thread only waiting in its event loop.
//
// Benchmarks (files generated untimed from a fixed seed: realistic tasks as
// the persistence benchmarks make them, or Todoist CSV rows with sections,
// indents, labels and dates):
//   BM_PrepareExport/N      prepareImport of a Kiv export of N tasks
//   BM_PrepareTodoistCsv/N  prepareImport of a Todoist CSV of N rows
//   BM_ImportExport/N       the whole import of that export into a store on
//                           disk: the preparation on a pool thread, then
//                           Store::beginImport, until the store has the copies
//   BM_ImportTodoistCsv/N   the same for the CSV
// Counters: file_MiB, the file's size; peak_MiB, how far resident memory rose
// above its size before the timed part, at its highest; peak_x, that as a
// multiple of the file's size; main_hold_ms (import), the longest the main
// thread's event loop went without a turn.
// Targets, at 280,000 tasks (a 55 MiB export) and 1,000,000 CSV rows: the
// main thread never held for 100 ms; memory within 12 times the file's size.
// Every benchmark runs in a process of its own (AloneMain.h).

#include "AloneMain.h"
#include "ImportFiles.h"
#include "ProcessMemory.h"

#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/ImportPreparation.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/WorkPool.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace qiro;
using bench::statusKiB;

const Instant kNow{763300800.0};

// Resident memory from here on, at its highest.
class Peak {
public:
    Peak() {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_start = statusKiB("VmRSS:");
    }
    double riseMiB() const { return (statusKiB("VmHWM:") - m_start) / 1024.0; }

private:
    long m_start;
};

struct Files {
    QTemporaryDir folder;
    QString path;
    double mib = 0;
};

Files exportOf(int tasks) {
    Files f;
    f.path = f.folder.filePath(QStringLiteral("Export.json"));
    f.mib = bench::writeExport(f.path, tasks) / 1048576.0;
    return f;
}

Files csvOf(int rows) {
    Files f;
    f.path = f.folder.filePath(QStringLiteral("Todoist.csv"));
    f.mib = bench::writeTodoistCsv(f.path, rows) / 1048576.0;
    return f;
}

void prepare(benchmark::State& state, const Files& files, bool csv) {
    double peak = 0;
    for (auto _ : state) {
        const Peak memory;
        ImportProgress progress;
        PreparedImport prepared = prepareImport(files.path, csv, kNow, bench::berlin(), progress);
        peak = std::max(peak, memory.riseMiB());
        state.PauseTiming();
        prepared = PreparedImport();
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = files.mib;
    state.counters["peak_MiB"] = peak;
    state.counters["peak_x"] = peak / files.mib;
}

// The whole import as the program runs it: the preparation on a thread of
// the pool, then the store's apply, while the main thread turns its event
// loop (every 2 ms when nothing holds it).
void import(benchmark::State& state, const Files& files, bool csv) {
    double peak = 0;
    qint64 hold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        Store store(folder.filePath(QStringLiteral("store.json")), bench::berlin(), std::make_shared<FileStoreOpener>());
        store.quickAdd(QStringLiteral("A task of the store's own"));
        store.save();
        state.ResumeTiming();

        const Peak memory;
        QEventLoop loop;
        QTimer tick;
        QElapsedTimer gap;
        // What the loop is waiting for, and what to do when it has come.
        std::function<bool()> waiting;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            hold = std::max(hold, gap.restart());
            if (!waiting()) loop.quit();
        });
        const auto turn = [&](std::function<bool()> until) {
            waiting = std::move(until);
            gap.start();
            tick.start(2);
            loop.exec();
            tick.stop();
        };

        ImportProgress progress;
        std::optional<PreparedImport> prepared;
        std::atomic<bool> ready{false};
        workPool().start([&] {  // where the app reads a chosen file
            prepared = prepareImport(files.path, csv, kNow, bench::berlin(), progress);
            ready = true;
        });
        turn([&] { return !ready.load(); });

        bool done = false;
        store.beginImport(std::move(prepared->copies), [&](std::optional<QString> failure) {
            if (failure) state.SkipWithError(failure->toStdString().c_str());
            done = true;
        });
        prepared.reset();
        turn([&] { return !done; });
        peak = std::max(peak, memory.riseMiB());
        state.PauseTiming();
        benchmark::DoNotOptimize(store.snapshot().tasks.size());
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = files.mib;
    state.counters["peak_MiB"] = peak;
    state.counters["peak_x"] = peak / files.mib;
    state.counters["main_hold_ms"] = double(hold);
}

void BM_PrepareExport(benchmark::State& state) {
    const Files files = exportOf(int(state.range(0)));
    prepare(state, files, false);
}
BENCHMARK(BM_PrepareExport)->Arg(280'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PrepareTodoistCsv(benchmark::State& state) {
    const Files files = csvOf(int(state.range(0)));
    prepare(state, files, true);
}
BENCHMARK(BM_PrepareTodoistCsv)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportExport(benchmark::State& state) {
    const Files files = exportOf(int(state.range(0)));
    import(state, files, false);
}
BENCHMARK(BM_ImportExport)->Arg(280'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportTodoistCsv(benchmark::State& state) {
    const Files files = csvOf(int(state.range(0)));
    import(state, files, true);
}
BENCHMARK(BM_ImportTodoistCsv)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_ALONE_BENCHMARK_MAIN(true)
