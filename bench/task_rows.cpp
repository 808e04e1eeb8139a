// Task rows on a store of 10,000 tasks (fixed seed: the inbox and 50 projects,
// every tenth task due, three in ten a subtask), a manual scheduler and the
// model's own hand-off state with 50 drafts.
//
//   BM_RowInput               RowInputs::rowInput of one list row (project,
//                             due label, hand-off face, reorder rule).
//   BM_PageInputsAfterChange  one store change, then the inputs of a
//                             1,000-row page compared with the kept ones (what
//                             a list model does to find the rows to redraw).
//   BM_NeedsYouMiss           needsYouTasks after the agent revision moved
//                             (a cache miss over 10,000 tasks, 50 drafts).
//   BM_NeedsYouHit            needsYouTasks with nothing changed.
//   BM_RenderDistinctTitles   inline Markdown of 1,000 distinct titles.
//   BM_RichTextHit            cachedRichText of a title already rendered.

#include "app/support/doubles/ManualScheduler.h"
#include "BenchProjects.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Text/RichText.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Rows/TaskRowInput.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <QVariant>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/rows.json");
constexpr int kTasks = 10'000;

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QList<QUuid> tasks;

    Fixture() {
        std::mt19937 rng(20260509);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        Snapshot s;
        bench::addInboxAndFiftyProjects(s);
        const Instant created{790'000'000};
        for (int i = 0; i < kTasks; ++i) {
            const Project& project = s.projects.at(pick(int(s.projects.size())));
            std::optional<QUuid> parent;
            if (i > 0 && pick(10) < 3) {
                const TaskItem& candidate = s.tasks.at(pick(int(s.tasks.size())));
                if (candidate.projectID() == project.id)
                    parent = candidate.id();
            }
            std::optional<Due> due;
            if (i % 10 == 0)
                due = Due(Instant{800'000'000 + 86400.0 * pick(20) - 86400.0 * 5}, false, QString(), pick(4) == 0);
            TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1 with **some** words").arg(i), QString(),
                       Priority::p4, project.id, parent, {}, due, created, i, i);
            s.tasks.append(t);
            tasks.append(t.id());
        }
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("UTC")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
        for (int d = 0; d < 50; ++d) {
            HandoffDraft draft(QString(), QString(), 0);
            draft.token = QUuid::createUuid();
            if (d % 2)
                draft.flow = AgentHandoff(AgentHandoff::Finished{AgentHandoff::Outcome::suggest({QStringLiteral("x")})});
            model->rows()->handoffState().setDraft(tasks.at(d * 97), draft);
        }
    }

    TaskRowInput input(const TaskItem& task) {
        return model->rows()->rowInput(task, std::nullopt, true, RowOrderKey::childOrder, false, false, false);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_RowInput(benchmark::State& state) {
    Fixture& f = fixture();
    const TaskItem task = *f.store->task(f.tasks.at(500));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.input(task));
}
BENCHMARK(BM_RowInput);

void BM_PageInputsAfterChange(benchmark::State& state) {
    Fixture& f = fixture();
    QList<QUuid> page = f.tasks.mid(0, 1000);
    QList<TaskRowInput> kept;
    for (const QUuid& id : page)
        kept.append(f.input(*f.store->task(id)));
    int n = 0;
    int redrawn = 0;
    for (auto _ : state) {
        f.store->update(page.at(n % 1000), [&](TaskItem& t) { t.setContent(QStringLiteral("Edited %1").arg(n)); });
        ++n;
        redrawn = 0;
        for (qsizetype i = 0; i < page.size(); ++i) {
            TaskRowInput next = f.input(*f.store->task(page.at(i)));
            if (!(next == kept.at(i))) {
                kept[i] = std::move(next);
                ++redrawn;
            }
        }
    }
    state.counters["rowsRedrawn"] = redrawn;
}
BENCHMARK(BM_PageInputsAfterChange)->Unit(benchmark::kMillisecond);

void BM_NeedsYouMiss(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.model->rows()->raiseAgentRevision();
        benchmark::DoNotOptimize(f.model->rows()->needsYouTasks());
    }
}
BENCHMARK(BM_NeedsYouMiss)->Unit(benchmark::kMicrosecond);

void BM_NeedsYouHit(benchmark::State& state) {
    Fixture& f = fixture();
    f.model->rows()->needsYouTasks();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.model->rows()->needsYouTasks());
}
BENCHMARK(BM_NeedsYouHit);

void BM_RenderDistinctTitles(benchmark::State& state) {
    QStringList titles;
    for (int i = 0; i < 1000; ++i)
        titles << QStringLiteral("Call *Sam* about the `invoice` %1 and [the form](https://example.org/%1)").arg(i);
    for (auto _ : state)
        for (const QString& title : titles)
            benchmark::DoNotOptimize(renderInlineMarkdown(title));
}
BENCHMARK(BM_RenderDistinctTitles)->Unit(benchmark::kMillisecond);

void BM_RichTextHit(benchmark::State& state) {
    const QString title = QStringLiteral("Call *Sam* about the `invoice`");
    cachedRichText(title);
    for (auto _ : state)
        benchmark::DoNotOptimize(cachedRichText(title));
}
BENCHMARK(BM_RichTextHit);

}  // namespace

QIRO_QT_BENCHMARK_MAIN();
