// The page projection of the application model on a store of 10,000 tasks
// (fixed seed: 50 projects, one of them holding 400 tasks, three in ten tasks
// a subtask, two in ten completed, dues spread over 60 days around today),
// with an in-memory store file, a pinned clock and a manual scheduler.
//
//   BM_BuildToday / BM_BuildUpcoming / BM_BuildProject400
//                          currentProjection of a page whose key just changed
//                          (the hand-off counter is raised before each read),
//                          so every iteration builds: scope, rules, order.
//   BM_ReuseUnchangedKey   currentProjection with nothing changed: the key of
//                          the page and one comparison.
//   BM_RebuildAfterUpdate  one Store::update of a task, then currentProjection
//                          of the Upcoming page.
//   BM_CountText / BM_Tally / BM_MatchesByDay / BM_BoardColumn
//                          the first read of that member of a fresh Upcoming
//                          projection (a project's board for the column); the
//                          fresh projection is built outside the timing.
//   BM_ViewPreferencesSnapshot
//                          the record a view-preferences save takes on the
//                          main thread, with 100 saved filters and 200 page
//                          entries.

#include "app/support/doubles/ManualScheduler.h"
#include "BenchProjects.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Preferences/ViewPreferences.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Rows/RowInputs.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <QHash>
#include <QVariant>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kTasks = 10'000;
constexpr double kDay = 86400;

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    Instant now{800'000'000};
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QUuid bigProject;
    QList<QUuid> tasks;

    Fixture() {
        std::mt19937 rng(20260509);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        Snapshot s;
        bench::addInboxAndFiftyProjects(s);
        bigProject = s.projects.at(1).id;
        const double today = std::floor(now.secondsSince2001 / kDay) * kDay;
        for (int i = 0; i < kTasks; ++i) {
            // 400 tasks in the big project, the rest spread over the others.
            const Project& project = i < 400 ? s.projects.at(1) : s.projects.at(2 + pick(49));
            std::optional<QUuid> parent;
            if (i > 0 && pick(10) < 3) {
                const TaskItem& candidate = s.tasks.at(pick(int(s.tasks.size())));
                if (candidate.projectID() == project.id)
                    parent = candidate.id();
            }
            const Due due(Instant{today + (pick(60) - 20) * kDay + (pick(2) ? 9 * 3600.0 : 0)}, pick(2) == 0,
                          QStringLiteral("some day"), false);
            TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(),
                       *priorityFromRaw(1 + pick(4)), project.id, parent, {}, due, Instant{790'000'000}, i, i);
            if (pick(10) < 2)
                t.setCompletedAt(Instant{now.secondsSince2001 - pick(30) * kDay});
            s.tasks.append(t);
            tasks.append(t.id());
        }
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("Europe/Berlin")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr, [this] { return now; });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
    }

    static Fixture& shared() {
        static Fixture f;
        return f;
    }

    // A fresh projection of the page, built now.
    std::shared_ptr<PageProjection> fresh() {
        model->rows()->raiseAgentRevision();
        return model->projector().currentProjection();
    }
};

void buildPage(benchmark::State& state, const Destination& page) {
    Fixture& f = Fixture::shared();
    f.model->page()->setDestination(page);
    qsizetype shown = 0;
    for (auto _ : state) {
        f.model->rows()->raiseAgentRevision();
        shown = f.model->projector().currentProjection()->visible().size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["visible"] = double(shown);
}

void BM_BuildToday(benchmark::State& state) {
    buildPage(state, Destination::fixed(Destination::Kind::today));
}
BENCHMARK(BM_BuildToday)->Unit(benchmark::kMillisecond);

void BM_BuildUpcoming(benchmark::State& state) {
    buildPage(state, Destination::fixed(Destination::Kind::upcoming));
}
BENCHMARK(BM_BuildUpcoming)->Unit(benchmark::kMillisecond);

void BM_BuildProject400(benchmark::State& state) {
    buildPage(state, Destination::project(Fixture::shared().bigProject));
}
BENCHMARK(BM_BuildProject400)->Unit(benchmark::kMillisecond);

void BM_ReuseUnchangedKey(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    f.model->page()->setDestination(Destination::project(f.bigProject));
    const PageProjection* first = f.model->projector().currentProjection().get();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.model->projector().currentProjection());
    if (f.model->projector().currentProjection().get() != first)
        state.SkipWithError("the projection was rebuilt");
}
BENCHMARK(BM_ReuseUnchangedKey)->Unit(benchmark::kNanosecond);

void BM_RebuildAfterUpdate(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    f.model->page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    int n = 0;
    for (auto _ : state) {
        const QUuid id = f.tasks.at(n++ % f.tasks.size());
        f.store->update(id, [n](TaskItem& t) { t.setContent(QStringLiteral("Edited %1").arg(n)); });
        benchmark::DoNotOptimize(f.model->projector().currentProjection());
    }
}
BENCHMARK(BM_RebuildAfterUpdate)->Unit(benchmark::kMillisecond);

template <typename Read>
void firstRead(benchmark::State& state, const Destination& page, Read&& read) {
    Fixture& f = Fixture::shared();
    f.model->page()->setDestination(page);
    f.model->page()->setPageCompleted(true);
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<PageProjection> p = f.fresh();
        state.ResumeTiming();
        read(*p);
    }
    f.model->page()->setPageCompleted(false);
}

void BM_CountText(benchmark::State& state) {
    firstRead(state, Destination::fixed(Destination::Kind::upcoming),
              [](const PageProjection& p) { benchmark::DoNotOptimize(p.countText()); });
}
BENCHMARK(BM_CountText)->Unit(benchmark::kMicrosecond);

void BM_Tally(benchmark::State& state) {
    firstRead(state, Destination::fixed(Destination::Kind::upcoming),
              [](const PageProjection& p) { benchmark::DoNotOptimize(p.tally()); });
}
BENCHMARK(BM_Tally)->Unit(benchmark::kMicrosecond);

void BM_MatchesByDay(benchmark::State& state) {
    firstRead(state, Destination::fixed(Destination::Kind::upcoming),
              [](const PageProjection& p) { benchmark::DoNotOptimize(p.matchesByDay()); });
}
BENCHMARK(BM_MatchesByDay)->Unit(benchmark::kMicrosecond);

void BM_BoardColumn(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    const QUuid project = f.bigProject;
    f.store->addSection(project, QStringLiteral("Doing"));
    const ProjectSection section = f.store->sections(project, false).first();
    firstRead(state, Destination::project(project),
              [&](const PageProjection&) { benchmark::DoNotOptimize(f.model->projector().boardColumn(section)); });
}
BENCHMARK(BM_BoardColumn)->Unit(benchmark::kMicrosecond);

void BM_ViewPreferencesSnapshot(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    QList<SavedFilter> filters;
    for (int i = 0; i < 100; ++i) {
        SavedFilter filter;
        filter.id = QUuid::createUuid();
        filter.name = QStringLiteral("Filter %1").arg(i);
        filter.options.priorities = {Priority::p1};
        filters.append(filter);
    }
    QHash<QString, PageViewOptions> options;
    for (int i = 0; i < 200; ++i) {
        PageViewOptions o;
        o.labels = {QStringLiteral("label %1").arg(i)};
        options.insert(QStringLiteral("project.%1").arg(i), o);
    }
    f.model->page()->setSavedFilters(filters);
    f.model->page()->setViewOptions(options);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.model->preferences()->snapshot());
    // For the report: the size of what the views queue then writes.
    state.counters["bytes"] = double(f.model->preferences()->snapshot().encode().size());
}
BENCHMARK(BM_ViewPreferencesSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN();
