// Direct runs on a store of 10,000 tasks (fixed seed).
//
//   BM_ResumeDirectRuns   the launch walk over 10,000 tasks, 500 of them with a
//                         working run, including its one save (in memory)
//   BM_TurnLocalWork      one turn's own work: the history of 30 comments of
//                         8 KB, the task's context, its receipt and the payload
//   BM_ReserveSpend       a reservation written to the task's run (no save)
//   BM_SettleSpend        a settlement written to the task's run (no save)

#include "app/support/doubles/ManualScheduler.h"
#include "BenchProjects.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Handoffs/DirectRunTurn.h"
#include "Qiro/Handoffs/ResumeDirectRuns.h"
#include "Qiro/Model/HandoffRunWiring.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatContext.h"
#include "Qiro/TaskDetail/TaskContext.h"
#include "QiroCore/Model/ContextReceipt.h"
#include "QiroCore/Model/RunSpend.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kTasks = 10'000;
constexpr int kRuns = 500;

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QList<QUuid> tasks;
    QUuid busy;  // 30 comments of 8 KB

    Fixture() {
        Snapshot s;
        bench::addInboxAndFiftyProjects(s);
        tasks = bench::addErrands(s, kTasks);
        for (int i = 0; i < kRuns; ++i) {
            TaskItem& t = s.tasks[i * (kTasks / kRuns)];
            DirectRun run(QUuid::createUuid(), t.id(), DirectRun::Mode::openRouter, std::nullopt);
            run.turns = 3;
            run.spentMicros = 1'000;
            t.setDirectRun(run);
        }
        busy = tasks.at(1);
        s.tasks[1].setDescription(QString(8000, u'd'));
        for (int i = 0; i < 30; ++i)
            s.comments.append(Comment(QUuid::createUuid(), busy, QString(8000, i % 2 ? u'k' : u'o'),
                                      i % 2 ? Comment::Author::agent : Comment::Author::user,
                                      Instant{790'000'000.0 + i}));
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("Europe/Berlin")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        model = std::make_unique<AppModel>(*store, std::nullopt, std::move(services));
    }

    // Back to the state of a launch: no drafts, the runs working.
    void interrupt() {
        for (int i = 0; i < kRuns; ++i) {
            const QUuid id = tasks.at(i * (kTasks / kRuns));
            model->handoffs()->storeHandoffDraft(id, std::nullopt);
            store->update(id, [](TaskItem& t) {
                DirectRun run = *t.directRun();
                run.state = DirectRun::State::working;
                t.setDirectRun(run);
            });
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ResumeDirectRuns(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.interrupt();
        state.ResumeTiming();
        resumeDirectRuns(directRunInputs(*f.model));
    }
}
BENCHMARK(BM_ResumeDirectRuns)->Unit(benchmark::kMillisecond);

void BM_TurnLocalWork(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        const TaskItem task = *f.store->task(f.busy);
        LocalTurn turn;
        turn.title = task.content();
        turn.context = compileTaskContext(f.model->store(), task);
        const ContextReceipt used(turn.context, ContextReceipt::Route::openRouter, task.projectID(), f.busy,
                                  std::nullopt, f.store->now());
        turn.comments = DirectRunText::history(f.store->comments(f.busy));
        const auto payload = taskChatPayload(f.busy, *f.store, referencedTaskIDs(f.model->store(), *f.model->talk(), f.busy));
        benchmark::DoNotOptimize(used);
        benchmark::DoNotOptimize(payload);
        benchmark::DoNotOptimize(turn);
    }
}
BENCHMARK(BM_TurnLocalWork)->Unit(benchmark::kMicrosecond);

void BM_ReserveSpend(benchmark::State& state) {
    Fixture& f = fixture();
    const QUuid id = f.tasks.at(0);
    for (auto _ : state) {
        f.store->update(id, [](TaskItem& t) {
            DirectRun run = *t.directRun();
            if (!RunSpend::reserve(run, 1))
                run.heldMicros = 0;
            t.setDirectRun(run);
        });
    }
}
BENCHMARK(BM_ReserveSpend)->Unit(benchmark::kMicrosecond);

void BM_SettleSpend(benchmark::State& state) {
    Fixture& f = fixture();
    const QUuid id = f.tasks.at(0);
    for (auto _ : state) {
        f.store->update(id, [](TaskItem& t) {
            DirectRun run = *t.directRun();
            RunSpend::settle(run, 1, 1);
            if (run.spentOrZero() > 400'000)
                run.spentMicros = 0;
            t.setDirectRun(run);
        });
    }
}
BENCHMARK(BM_SettleSpend)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN();
