// The list pages' rows on a store of 10,000 tasks in the Inbox (fixed seed,
// three in ten a subtask of an earlier task), with an in-memory store file,
// a pinned clock and a manual scheduler.
//
//   BM_Entries             TaskList::entries of the page's visible tasks with
//                          the projection's match and display sets (the
//                          projection itself is built outside the timing),
//                          after a change of one title outside the timing, so
//                          every iteration walks the whole outline.
//   BM_ShownEntries        TaskList::shownEntries of the same visible tasks
//                          (what a plain list page asks: no sets built), after
//                          a title change as above.
//   BM_EntriesUnchanged    the same question again with the store unchanged
//                          (what a selection or focus change asks): the
//                          outline cached for the store revision.
//   BM_RowsAfterOneChange  one Store::update of a title, then the list model's
//                          rebuild: projection, entries and the difference.
//   BM_DifferenceOnly      the difference alone: the rows after one title
//                          change applied to the list model.

#include "app/support/doubles/ManualScheduler.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Lists/TaskList.h"
#include "Qiro/Lists/TaskListModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/PageViews/PageSources.h"
#include "Qiro/Page/PageProjection.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <QVariant>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kTasks = 10'000;

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    Instant now{800'000'000};
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QList<QUuid> tasks;

    Fixture() {
        std::mt19937 rng(20261213);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        Snapshot s;
        s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
        for (int i = 0; i < kTasks; ++i) {
            std::optional<QUuid> parent;
            if (i > 0 && pick(10) < 3)
                parent = s.tasks.at(pick(int(s.tasks.size()))).id();
            TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), *priorityFromRaw(1 + pick(4)),
                       Project::inboxID(), parent, {}, std::nullopt, Instant{790'000'000}, i, i);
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
        model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    }

    static Fixture& shared() {
        static Fixture f;
        return f;
    }
};

// Times `outline` (the shown tasks' rows worked out) at a new store revision
// each time: the whole walk, never the cached outline.
template <typename Outline>
void timeOutline(benchmark::State& state, Outline&& outline) {
    Fixture& f = Fixture::shared();
    const std::shared_ptr<PageProjection> projection = f.model->projector().currentProjection();
    const PageSources& sources = f.model->pageViews()->sources();
    qsizetype rows = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QUuid id = f.tasks.at(n++ % kTasks);
        f.store->update(id, [&](TaskItem& t) { t.setContent(QStringLiteral("Walked %1").arg(n)); });
        state.ResumeTiming();
        rows = outline(sources, *projection).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_Entries(benchmark::State& state) {
    timeOutline(state, [](const PageSources& sources, const PageProjection& projection) {
        return TaskList::entries(sources, projection.visible(), projection.matches(), projection.display());
    });
}
BENCHMARK(BM_Entries)->Unit(benchmark::kMillisecond);

void BM_ShownEntries(benchmark::State& state) {
    timeOutline(state, [](const PageSources& sources, const PageProjection& projection) {
        return TaskList::shownEntries(sources, projection.visible());
    });
}
BENCHMARK(BM_ShownEntries)->Unit(benchmark::kMillisecond);

void BM_EntriesUnchanged(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    const std::shared_ptr<PageProjection> projection = f.model->projector().currentProjection();
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = TaskList::entries(f.model->pageViews()->sources(), projection->visible(), projection->matches(), projection->display()).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_EntriesUnchanged)->Unit(benchmark::kMillisecond);

void BM_RowsAfterOneChange(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    TaskListModel list;
    list.setViews(f.model->pageViews());
    list.refreshNow();
    int n = 0;
    for (auto _ : state) {
        const QUuid id = f.tasks.at(n++ % kTasks);
        f.store->update(id, [&](TaskItem& t) { t.setContent(QStringLiteral("Edited %1").arg(n)); });
        list.refreshNow();
    }
    state.counters["rows"] = double(list.rowCount());
}
BENCHMARK(BM_RowsAfterOneChange)->Unit(benchmark::kMillisecond);

void BM_DifferenceOnly(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    TaskListModel list;
    list.setViews(f.model->pageViews());
    list.refreshNow();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QUuid id = f.tasks.at(n++ % kTasks);
        f.store->update(id, [&](TaskItem& t) { t.setContent(QStringLiteral("Changed %1").arg(n)); });
        QList<PageRow> next = PageRows::build(f.model->pageViews()->sources(), PageRows::inputFor(f.model->pageViews()->sources()));
        state.ResumeTiming();
        list.apply(std::move(next));
    }
}
BENCHMARK(BM_DifferenceOnly)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN()
