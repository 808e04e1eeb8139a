// The completion box's hand-off pieces.
//
//   BM_WakeClipPose          HoldWakeClip::pose during a press, a drain and a
//                            wake (target: at most 1 us per call).
//   BM_HoldsByTask           Completion::holdsByTask of a task with 1,000 open
//                            descendants, a quarter of them with a draft
//                            (target: at most 1 ms).
//   BM_HandOffEffectLateness 100 presses held on the system scheduler; the
//                            counters give the p50 and p99 lateness of the
//                            hand-off effect after 0.6 s (target: p99 <= 16 ms).

#include "app/support/doubles/ManualScheduler.h"
#include "BenchProjects.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/HoldPressDriver.h"
#include "Qiro/Handoffs/HoldWakeClip.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/HandoffState/CompletionHold.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <QVariant>

namespace {

using namespace qiro;

void BM_WakeClipPose(benchmark::State& state) {
    auto scheduler = std::make_shared<ManualScheduler>();
    HoldWakeClip clip(scheduler);
    clip.press(false, 0);
    clip.release(false, 0.4);
    clip.press(false, 0.45);  // resuming a drain: the curve solve is the dearest path
    double t = 0.45;
    for (auto _ : state) {
        t += 1e-4;
        if (t > 1.0)
            t = 0.45;
        benchmark::DoNotOptimize(clip.pose(t));
    }
}
BENCHMARK(BM_WakeClipPose);

void BM_HoldsByTask(benchmark::State& state) {
    const QString file = QStringLiteral("/bench/Qiro/store.json");
    auto disk = std::make_shared<InMemoryDisk>();
    Snapshot s;
    bench::addInboxAndFiftyProjects(s);
    const Instant created{790'000'000};
    const TaskItem root(QUuid::createUuid(), QStringLiteral("Move house"), QString(), Priority::p2,
                        Project::inboxID(), std::nullopt, {}, std::nullopt, created, 0, 0);
    s.tasks.append(root);
    QList<QUuid> ids{root.id()};
    for (int i = 0; i < 1000; ++i) {
        const QUuid parent = ids.at(i / 4);  // a bushy tree four children wide
        const TaskItem t(QUuid::createUuid(), QStringLiteral("Step %1").arg(i), QString(), Priority::p4,
                         Project::inboxID(), parent, {}, std::nullopt, created, i + 1, i + 1);
        s.tasks.append(t);
        ids.append(t.id());
    }
    disk->put(file, s);
    Store store(file, CivilCalendar(QStringLiteral("UTC")), std::make_shared<InMemoryOpener>(disk), nullptr,
                [] { return Instant{800'000'000}; });
    AppModel::Services services;
    services.scheduler = std::make_shared<ManualScheduler>();
    services.readSetting = [](const QString&) { return QVariant(); };
    AppModel model(store, std::nullopt, services);
    for (int i = 1; i < ids.size(); i += 4)
        model.handoffs()->storeHandoffDraft(ids.at(i), HandoffDraft({}, {}, 0));
    // The holds are kept, as a completion keeps them until it is committed or
    // undone: the previous call's table is freed once the next one is made.
    CompletionHolds kept;
    for (auto _ : state)
        kept = model.completion()->holdsByTask(root.id(), false);
    state.counters["held"] = double(kept.size());
}
BENCHMARK(BM_HoldsByTask)->Unit(benchmark::kMicrosecond);

void BM_HandOffEffectLateness(benchmark::State& state) {
    auto scheduler = DelayScheduler::createDefault();
    std::vector<double> lateness;
    for (auto _ : state) {
        lateness.clear();
        for (int press = 0; press < 100; ++press) {
            HoldPressDriver driver(scheduler);
            bool delivered = false;
            const double started = scheduler->now();
            driver.begin(false, [&](HoldHandoff::Effect) {
                lateness.push_back((scheduler->now() - started - HoldHandoff::commitDelay) * 1000);
                delivered = true;
            });
            while (!delivered)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            driver.release();
        }
    }
    std::sort(lateness.begin(), lateness.end());
    state.counters["p50_ms"] = lateness.at(lateness.size() / 2);
    state.counters["p99_ms"] = lateness.at(lateness.size() * 99 / 100);
}
BENCHMARK(BM_HandOffEffectLateness)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN();
