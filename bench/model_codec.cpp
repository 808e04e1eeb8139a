// Throughput of the task records' compact coded form (the store's JSON).
//
// Benchmarks, each over 100,000 tasks made from a fixed seed (titles, notes on a
// third, labels, dues on 40%, parents, sections, completions, sort keys):
//   BM_EncodeText       TaskItem list -> JSON array text (encodeTaskArray, the direct writer)
//   BM_EncodeTree       TaskItem list -> Json tree -> text (the general writer)
//   BM_Decode           JSON array text -> TaskItem list (decodeTaskArray, the direct reader)
//   BM_DecodeTree       JSON text -> parsed tree -> TaskItem list (the general route)
//   BM_DecodeFromTree   parsed tree -> TaskItem list (the record decoder alone)
//   BM_CopyTaskItem     copying one TaskItem (a reference count, no field copy)
//   BM_CompareSharedCopy  comparing a task with an unchanged copy of itself
// Items per second are tasks per second. Every benchmark runs in a process of
// its own (AloneMain.h): decoding on a heap that an earlier benchmark grew is
// several times faster than what a fresh start sees. peak_MiB is the process's
// peak resident memory (VmHWM) at the end of the benchmark, fixture included.

#include "AloneMain.h"
#include "RealisticStore.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/TaskArrayCoding.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace qiro;

constexpr int kTaskCount = 100'000;

using bench::uuidFrom;

QString words(std::mt19937_64& rng, int count) {
    static const char* kWords[] = {"call", "email", "buy", "milk", "review", "draft", "plan", "trip", "Dad",
                                   "report", "fix", "bike", "book", "dentist", "café", "pay", "rent", "garden"};
    QString s;
    for (int i = 0; i < count; ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += QString::fromUtf8(kWords[rng() % std::size(kWords)]);
    }
    return s;
}

const std::vector<TaskItem>& sampleTasks() {
    static const std::vector<TaskItem> tasks = [] {
        std::mt19937_64 rng(20010101);
        std::vector<QUuid> projects;
        for (int i = 0; i < 20; ++i)
            projects.push_back(uuidFrom(rng));
        std::vector<TaskItem> out;
        out.reserve(kTaskCount);
        for (int i = 0; i < kTaskCount; ++i) {
            const QUuid id = uuidFrom(rng);
            TaskFields f(id, words(rng, 2 + static_cast<int>(rng() % 6)),
                         rng() % 3 == 0 ? words(rng, 5 + static_cast<int>(rng() % 20)) : QString(),
                         static_cast<Priority>(1 + rng() % 4), projects[rng() % projects.size()], std::nullopt, {},
                         std::nullopt, Instant{7.0e8 + static_cast<double>(rng() % 100'000'000)},
                         static_cast<double>(rng() % 1000) / 7.0, 0);
            if (i > 0 && rng() % 5 == 0)
                f.parentID = out[rng() % out.size()].id();
            for (int l = static_cast<int>(rng() % 4); l > 0; --l)
                f.labels.append(words(rng, 1));
            if (rng() % 10 < 4)
                f.due = Due(Instant{7.6e8 + static_cast<double>(rng() % 10'000'000)}, rng() % 2 == 0,
                            words(rng, 1), rng() % 8 == 0);
            if (rng() % 10 < 3)
                f.sectionID = uuidFrom(rng);
            if (rng() % 10 < 3)
                f.completedAt = Instant{7.7e8 + static_cast<double>(rng() % 1'000'000)};
            if (rng() % 10 == 0)
                f.dayOrder = static_cast<double>(rng() % 100);
            if (rng() % 20 == 0)
                f.unread = true;
            out.emplace_back(std::move(f));
        }
        return out;
    }();
    return tasks;
}

double peakMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024.0;
    return 0;
}

std::string encodeText(const std::vector<TaskItem>& tasks) {
    return encodeTaskArray(tasks);
}

std::vector<TaskItem> decodeTree(const Json& array) {
    std::vector<TaskItem> out;
    out.reserve(array.size());
    for (const Json& t : array)
        out.push_back(TaskItem::fromJson(t));
    return out;
}

// Freeing the decoded tasks is not part of decoding them.
void releaseUntimed(benchmark::State& state, std::vector<TaskItem>& tasks) {
    state.PauseTiming();
    std::vector<TaskItem>().swap(tasks);
    state.ResumeTiming();
}

void BM_EncodeText(benchmark::State& state) {
    const auto& tasks = sampleTasks();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = encodeText(tasks);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tasks.size()));
    state.counters["bytes_per_task"] = static_cast<double>(bytes) / static_cast<double>(tasks.size());
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_EncodeText)->Unit(benchmark::kMillisecond);

void BM_EncodeTree(benchmark::State& state) {
    const auto& tasks = sampleTasks();
    for (auto _ : state) {
        Json array = Json::array();
        for (const TaskItem& t : tasks)
            array.push_back(t.toJson());
        std::string text = writeJson(array);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tasks.size()));
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_EncodeTree)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state) {
    const std::string text = encodeText(sampleTasks());
    for (auto _ : state) {
        std::vector<TaskItem> tasks = decodeTaskArray(text);
        benchmark::DoNotOptimize(tasks.data());
        releaseUntimed(state, tasks);
    }
    state.SetItemsProcessed(state.iterations() * kTaskCount);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

void BM_DecodeTree(benchmark::State& state) {
    const std::string text = encodeText(sampleTasks());
    for (auto _ : state) {
        std::vector<TaskItem> tasks = decodeTree(parseJson(text));
        benchmark::DoNotOptimize(tasks.data());
        releaseUntimed(state, tasks);
    }
    state.SetItemsProcessed(state.iterations() * kTaskCount);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_DecodeTree)->Unit(benchmark::kMillisecond);

void BM_DecodeFromTree(benchmark::State& state) {
    const Json array = parseJson(encodeText(sampleTasks()));
    for (auto _ : state) {
        std::vector<TaskItem> tasks = decodeTree(array);
        benchmark::DoNotOptimize(tasks.data());
        releaseUntimed(state, tasks);
    }
    state.SetItemsProcessed(state.iterations() * kTaskCount);
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_DecodeFromTree)->Unit(benchmark::kMillisecond);

void BM_CopyTaskItem(benchmark::State& state) {
    const TaskItem task = sampleTasks().front();
    for (auto _ : state) {
        TaskItem copy = task;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyTaskItem);

void BM_CompareSharedCopy(benchmark::State& state) {
    const TaskItem task = sampleTasks().front();
    const TaskItem copy = task;
    for (auto _ : state)
        benchmark::DoNotOptimize(task == copy);
}
BENCHMARK(BM_CompareSharedCopy);

}  // namespace

QIRO_ALONE_BENCHMARK_MAIN(false)
