// Store core benchmarks, each in a process of its own (AloneMain.h).
// Documents are generated with a fixed seed: 60 projects (one archived), every
// third task a subtask, half the tasks due within a year (a third of those at a
// time of day), a fifth completed, one in fifty waiting for the owner, three
// labels per ten tasks. The calendar is Europe/Berlin.
//
//   BM_IndexBuild/<n>        StoreIndex::build over a document of n tasks
//                            (10,000 and 100,000).
//   BM_UpdateWithPatch/<n>   one Store::update of a task in a store of n tasks:
//                            the copy, the edit (title and due day alternate),
//                            the observed change and the index patch; the save it
//                            requests is not run (the event loop does not turn).
//   BM_ThousandUpdatesOneTurn  1,000 updates in one turn of the event loop, then
//                            the loop turns until the writer is idle; reports
//                            `saves` per iteration, which must be exactly 1.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "AloneMain.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreIndex.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace qiro;

const QString kZone = QStringLiteral("Europe/Berlin");
const QString kFile = QStringLiteral("/bench/Qiro/store.json");

Snapshot makeDocument(int taskCount) {
    std::mt19937 rng(20250314);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const CivilCalendar calendar(kZone, 2);
    const Instant base = calendar.instant(CivilDate{2025, 1, 1});
    Snapshot s;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int p = 0; p < 60; ++p) {
        Project project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue, p, false, false);
        if (p == 59)
            project.archived = true;
        s.projects.append(project);
    }
    const QStringList labels{QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("errand"),
                             QStringLiteral("deep_work"), QStringLiteral("call")};
    s.labels = labels;
    s.tasks.reserve(taskCount);
    for (int i = 0; i < taskCount; ++i) {
        std::optional<QUuid> parent;
        QUuid projectID = s.projects[pick(s.projects.size())].id;
        if (i > 0 && i % 3 == 0) {
            const TaskItem& up = s.tasks[pick(static_cast<int>(s.tasks.size()))];
            parent = up.id();
            projectID = up.projectID();
        }
        TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), Priority::p4, projectID, parent,
                   {}, std::nullopt, base, i, 0);
        if (pick(2) == 0) {
            const Instant day = calendar.addingDays(base, pick(365));
            const bool timed = pick(3) == 0;
            t.setDue(Due(timed ? day.adding(3600 * (8 + pick(10))) : day, timed, QStringLiteral("words"), false));
        }
        if (pick(5) == 0)
            t.setCompletedAt(base);
        if (pick(50) == 0)
            t.setUnread(true);
        if (pick(10) < 3)
            t.setLabels({labels[pick(labels.size())]});
        s.tasks.append(t);
    }
    return s;
}

const Snapshot& documentOf(int n) {
    static std::map<int, Snapshot> documents;
    auto it = documents.find(n);
    if (it == documents.end())
        it = documents.emplace(n, makeDocument(n)).first;
    return it->second;
}

std::unique_ptr<Store> openStore(const std::shared_ptr<InMemoryDisk>& disk, int n) {
    disk->put(kFile, documentOf(n));
    return std::make_unique<Store>(kFile, CivilCalendar(kZone, 2), std::make_shared<InMemoryOpener>(disk));
}

void BM_IndexBuild(benchmark::State& state) {
    const Snapshot& document = documentOf(static_cast<int>(state.range(0)));
    const CivilCalendar calendar(kZone, 2);
    for (auto _ : state) {
        StoreIndex index = StoreIndex::build(document, calendar);
        benchmark::DoNotOptimize(index);
    }
    state.SetItemsProcessed(state.iterations() * document.tasks.size());
}
BENCHMARK(BM_IndexBuild)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_UpdateWithPatch(benchmark::State& state) {
    auto disk = std::make_shared<InMemoryDisk>();
    auto store = openStore(disk, static_cast<int>(state.range(0)));
    const CivilCalendar calendar(kZone, 2);
    const Instant day = calendar.instant(CivilDate{2025, 6, 1});
    QList<QUuid> ids;
    for (qsizetype i = 0; i < store->snapshot().tasks.size(); i += 97)
        ids.append(store->snapshot().tasks[i].id());
    qsizetype n = 0;
    for (auto _ : state) {
        const QUuid& id = ids[n % ids.size()];
        const bool dueEdit = (n & 1) != 0;
        store->update(id, [&](TaskItem& t) {
            if (dueEdit)
                t.setDue(Due(day.adding(86400.0 * static_cast<double>(n % 30)), false, QStringLiteral("june"), false));
            else
                t.setContent(QStringLiteral("Edited"));
        });
        ++n;
    }
    store.reset();
    storeWriterQueue().sync();
}
BENCHMARK(BM_UpdateWithPatch)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_ThousandUpdatesOneTurn(benchmark::State& state) {
    auto disk = std::make_shared<InMemoryDisk>();
    auto store = openStore(disk, 10'000);
    QList<QUuid> ids;
    for (qsizetype i = 0; i < 1000; ++i)
        ids.append(store->snapshot().tasks[i * 7].id());
    int saves = 0;
    for (auto _ : state) {
        const int before = disk->saveCount();
        for (const QUuid& id : ids)
            store->update(id, [](TaskItem& t) { t.setChildOrder(t.childOrder() + 1); });
        while (store->saveScheduled() || store->writesInFlight() > 0) {
            QCoreApplication::processEvents();
            storeWriterQueue().sync();
        }
        QCoreApplication::processEvents();
        saves += disk->saveCount() - before;
    }
    state.counters["saves"] = benchmark::Counter(saves, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThousandUpdatesOneTurn)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_ALONE_BENCHMARK_MAIN(true)
