// The capture palette and the search library at the sizes the owner meets:
// 100 projects, a 60-character line, 10,000 tasks (fixed seed).
//
//   BM_PaletteKeystroke       one text write on a 60-character line: the
//                             re-parse with 100 project names, then the chip
//                             values the card shows.
//   BM_LookupUpdateMainThread the lookup's main-thread step per keystroke
//                             (store, count, hand the search to the executor;
//                             the search itself is not run).
//   BM_QueryToHits            one search over the 10,000-task index and its
//                             publication, as the worker and the main thread
//                             do it.
//   BM_IndexBuild             SearchLibrary::build at 10,000 tasks (runs off
//                             the main thread in the program).

#include "app/support/doubles/ManualScheduler.h"
#include "QtBenchmarkMain.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CaptureChips.h"
#include "Qiro/CapturePalette/CommandBarLookup.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/CapturePalette/SearchLibrary.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace qiro;

// Holds jobs; the benchmarks run them where they measure them.
class HeldExecutor final : public BackgroundExecutor {
public:
    void run(std::function<void()> job) override { jobs.append(std::move(job)); }
    QList<std::function<void()>> jobs;
};

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<HeldExecutor> executor = std::make_shared<HeldExecutor>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;

    Fixture() {
        std::mt19937 rng(20260509);
        Snapshot s;
        s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
        for (int p = 0; p < 100; ++p)
            s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue,
                                      p + 1, false, false));
        const QStringList words{QStringLiteral("call"), QStringLiteral("fix"), QStringLiteral("plan"),
                                QStringLiteral("review"), QStringLiteral("fence"), QStringLiteral("report")};
        for (int i = 0; i < 10'000; ++i) {
            const QString title = words[rng() % words.size()] + u' ' + words[rng() % words.size()] + u' ' +
                                  QString::number(i);
            s.tasks.append(TaskItem(QUuid::createUuid(), title, QString(), Priority::p4,
                                    s.projects.at(int(rng() % s.projects.size())).id, std::nullopt, {},
                                    std::nullopt, Instant{790'000'000}, i, i));
        }
        disk->put(QStringLiteral("/bench/store.json"), s);
        store = std::make_unique<Store>(QStringLiteral("/bench/store.json"), CivilCalendar(QStringLiteral("UTC")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        services.searchExecutor = executor;
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
        model->capture()->makeCapturePalette();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_PaletteKeystroke(benchmark::State& state) {
    Fixture& f = fixture();
    f.model->capture()->presentCapturePanel();
    CommandPaletteModel& palette = *f.model->capture()->palette();
    const QString line = QStringLiteral("Call the plumber about the leak tomorrow 5pm #Project 42 p2");  // 60
    int i = 0;
    for (auto _ : state) {
        palette.setText(line.left(line.size() - (i++ & 1)));
        benchmark::DoNotOptimize(CaptureChips::valuesFor(palette, *f.model->capture(), f.model->store()));
    }
    f.model->capture()->closeCapturePanel();
}
BENCHMARK(BM_PaletteKeystroke)->Unit(benchmark::kMicrosecond);

void BM_LookupUpdateMainThread(benchmark::State& state) {
    Fixture& f = fixture();
    CommandBarLookup lookup(std::nullopt, f.executor);
    const SearchLibrary::Contents contents =
        SearchLibrary::build(f.store->snapshot().tasks, f.store->snapshot().projects, {}, {});
    lookup.install(contents.index, contents.labels);
    int i = 0;
    for (auto _ : state) {
        lookup.update((i++ & 1) ? QStringLiteral("fence") : QStringLiteral("fenc"));
        state.PauseTiming();
        f.executor->jobs.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LookupUpdateMainThread)->Unit(benchmark::kMicrosecond);

void BM_QueryToHits(benchmark::State& state) {
    Fixture& f = fixture();
    CommandBarLookup lookup(std::nullopt, f.executor);
    const SearchLibrary::Contents contents =
        SearchLibrary::build(f.store->snapshot().tasks, f.store->snapshot().projects, {}, {});
    lookup.install(contents.index, contents.labels);
    f.executor->jobs.clear();
    for (auto _ : state) {
        lookup.update(QStringLiteral("fence"));
        for (const auto& job : f.executor->jobs)
            job();
        f.executor->jobs.clear();
        QCoreApplication::processEvents();  // the publication
        benchmark::DoNotOptimize(lookup.resultCount());
    }
}
BENCHMARK(BM_QueryToHits)->Unit(benchmark::kMillisecond);

void BM_IndexBuild(benchmark::State& state) {
    Fixture& f = fixture();
    const Snapshot& s = f.store->snapshot();
    const QStringList labels = f.store->labels();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchLibrary::build(s.tasks, s.projects, labels, s.comments));
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN();
