// What a person waits for when Qiro starts: opening the store in a process
// that has done nothing before, beside the floor of a plain SELECT of the same
// file measured the same way.
//
// Every iteration starts this program again as a child (QIRO_COLD_OPEN set),
// so no run inherits a warm heap, warm caches of the store's own code or a
// loaded ICU zone from the one before. The child does its start-up untimed
// (Qt, calendar), times one operation on the fixture and reports its figures:
//   BM_ColdSelect/N  sqlite3_open + "SELECT <every column> FROM task ORDER BY pos",
//                    reading every cell of every row (the floor)
//   BM_ColdLoad/N    StoreDatabase::open + load (the SQLite layer alone)
//   BM_ColdOpen/N    constructing the Store on the file: open on the writer
//                    queue, load, Inbox repair, label pass and index build
// Each iteration of the load and open benchmarks also runs one SELECT child
// (not counted in their time), so a busy machine slows both sides alike.
// Counters: ratio = median time / median SELECT time of the same iterations;
// cpu_ms and cpu_ratio the same for processor time (user + system), which a
// busy machine disturbs less than the time on the clock;
// rss_MiB = the child's resident memory after the operation (whole process:
// libraries, ICU data and heap); anon_MiB = its anonymous part (heap and
// stacks); added_MiB = what the operation added to rss; peak_MiB = the peak;
// faults = minor page faults taken during the operation.
// Goals: ratio <= 2 for BM_ColdOpen at 10,000 and 100,000 tasks; rss_MiB <= 60
// after opening 100,000 tasks.

#include "PlainSelect.h"
#include "ProcessMemory.h"
#include "RealisticStore.h"

#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Persistence/StoreStorage.h"
#include "QiroCore/Store/Store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace qiro;
using bench::statusKiB;

constexpr const char* kChildVariable = "QIRO_COLD_OPEN";

// ---- The child ----

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// User and system time of the whole process so far, in milliseconds.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void plainSelect(const QString& sqlitePath) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(sqlitePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    benchmark::DoNotOptimize(bench::selectEveryTaskCell(db));
    sqlite3_close_v2(db);
}

// "<mode>:<store.json path>"; prints "ms rss_kib added_kib peak_kib faults anon_kib cpu_ms".
int runChild(int argc, char** argv, const QString& request) {
    QCoreApplication app(argc, argv);
    const QString mode = request.section(QLatin1Char(':'), 0, 0);
    const QString storeFile = request.section(QLatin1Char(':'), 1);
    const QString sqlitePath = StorePersistence::sqliteURL(storeFile);
    const CivilCalendar calendar(QStringLiteral("Europe/Berlin"));
    std::unique_ptr<Store> store;
    Snapshot loaded;
    std::shared_ptr<StoreDatabase> database;

    const long long rssBefore = statusKiB("VmRSS:");
    const long faultsBefore = minorFaults();
    const double cpuBefore = cpuMs();
    const auto start = std::chrono::steady_clock::now();
    if (mode == QLatin1String("select")) {
        plainSelect(sqlitePath);
    } else if (mode == QLatin1String("load")) {
        database = StoreDatabase::open(sqlitePath, StoreDatabase::FolderMode::AsFound);
        loaded = database->load(calendar);
    } else {
        store = std::make_unique<Store>(storeFile, calendar, std::make_shared<FileStoreOpener>());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long faults = minorFaults() - faultsBefore;
    const double cpu = cpuMs() - cpuBefore;
    const long long rss = statusKiB("VmRSS:");
    std::printf("%.3f %lld %lld %lld %ld %lld %.3f\n", ms, rss, rss - rssBefore,
                static_cast<long long>(statusKiB("VmHWM:")), faults, static_cast<long long>(statusKiB("RssAnon:")), cpu);
    std::fflush(stdout);
    // The figures are out: skip tearing down 100,000 tasks.
    std::_Exit(0);
}

// ---- The parent ----

struct Figures {
    double ms = -1;
    double rssMiB = 0;
    double addedMiB = 0;
    double peakMiB = 0;
    double faults = 0;
    double anonMiB = 0;
    double cpuMs = 0;
};

Figures runOnce(const QString& mode, const QString& storeFile) {
    const QString command = QStringLiteral("%1='%2:%3' /proc/%4/exe")
                                .arg(QLatin1String(kChildVariable), mode, storeFile)
                                .arg(getpid());
    Figures f;
    FILE* child = popen(command.toLocal8Bit().constData(), "r");
    if (!child) return f;
    long long rss = 0, added = 0, peak = 0, anon = 0;
    long faults = 0;
    if (std::fscanf(child, "%lf %lld %lld %lld %ld %lld %lf", &f.ms, &rss, &added, &peak, &faults, &anon, &f.cpuMs) != 7)
        f.ms = -1;
    pclose(child);
    f.rssMiB = static_cast<double>(rss) / 1024.0;
    f.addedMiB = static_cast<double>(added) / 1024.0;
    f.peakMiB = static_cast<double>(peak) / 1024.0;
    f.faults = static_cast<double>(faults);
    f.anonMiB = static_cast<double>(anon) / 1024.0;
    return f;
}

// QIRO_COLD_OPEN_FOLDER names a folder that keeps the fixtures between runs
// (for profiling one child by hand); by default they go to a temporary folder.
QString folder() {
    static QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/qiro-bench-open-XXXXXX"));
    const QString kept = qEnvironmentVariable("QIRO_COLD_OPEN_FOLDER");
    return kept.isEmpty() ? temporary.path() : kept;
}

// One live store per size: store.json written, then opened once so it is
// migrated into store.sqlite (the JSON file retired) exactly as Qiro does.
QString fixture(int taskCount) {
    static std::map<int, QString> made;
    if (auto it = made.find(taskCount); it != made.end()) return it->second;
    const QString dir = folder() + QLatin1Char('/') + QString::number(taskCount);
    QDir().mkpath(dir);
    const QString storeFile = dir + QStringLiteral("/store.json");
    if (QFile::exists(StorePersistence::sqliteURL(storeFile))) return made.emplace(taskCount, storeFile).first->second;
    StoreStorage::writeAtomically(StoreFormat::encode(bench::makeRealisticStore(taskCount)), storeFile);
    {
        Store store(storeFile, bench::berlin(), std::make_shared<FileStoreOpener>());
        Store::writerSync([] {});
    }
    return made.emplace(taskCount, storeFile).first->second;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(benchmark::State& state, const std::vector<Figures>& runs, const std::vector<Figures>& selects) {
    std::vector<double> ms, rss, added, peak, faults, anon, cpu;
    for (const Figures& f : runs) {
        ms.push_back(f.ms);
        rss.push_back(f.rssMiB);
        added.push_back(f.addedMiB);
        peak.push_back(f.peakMiB);
        faults.push_back(f.faults);
        anon.push_back(f.anonMiB);
        cpu.push_back(f.cpuMs);
    }
    state.counters["median_ms"] = median(ms);
    state.counters["cpu_ms"] = median(cpu);
    if (!selects.empty()) {
        std::vector<double> selectMs, selectCpu;
        for (const Figures& f : selects) {
            selectMs.push_back(f.ms);
            selectCpu.push_back(f.cpuMs);
        }
        state.counters["select_ms"] = median(selectMs);
        state.counters["ratio"] = median(ms) / median(selectMs);
        state.counters["cpu_ratio"] = median(cpu) / median(selectCpu);
    }
    state.counters["rss_MiB"] = median(rss);
    state.counters["anon_MiB"] = median(anon);
    state.counters["added_MiB"] = median(added);
    state.counters["peak_MiB"] = median(peak);
    state.counters["faults"] = median(faults);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void coldRun(benchmark::State& state, const QString& mode, bool besideSelect) {
    const QString storeFile = fixture(static_cast<int>(state.range(0)));
    std::vector<Figures> runs;
    std::vector<Figures> selects;
    for (auto _ : state) {
        if (besideSelect) selects.push_back(runOnce(QStringLiteral("select"), storeFile));
        const Figures f = runOnce(mode, storeFile);
        if (f.ms < 0) {
            state.SkipWithError("the child did not report");
            return;
        }
        runs.push_back(f);
        state.SetIterationTime(f.ms / 1000.0);
    }
    report(state, runs, selects);
}

void BM_ColdSelect(benchmark::State& state) { coldRun(state, QStringLiteral("select"), false); }
void BM_ColdLoad(benchmark::State& state) { coldRun(state, QStringLiteral("load"), true); }
void BM_ColdOpen(benchmark::State& state) { coldRun(state, QStringLiteral("open"), true); }

BENCHMARK(BM_ColdSelect)->Arg(10'000)->Arg(100'000)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdLoad)->Arg(10'000)->Arg(100'000)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdOpen)->Arg(10'000)->Arg(100'000)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* request = std::getenv(kChildVariable))
        return runChild(argc, argv, QString::fromLocal8Bit(request));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
