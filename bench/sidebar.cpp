// The sidebar on a store of 200 projects nested up to six deep, 50 saved
// filters and 10,000 tasks, with an in-memory store file and a manual
// scheduler.
//
//   BM_SidebarRefreshAfterStoreChange  one task edit, then every sidebar row
//                                      and count worked out again on the next
//                                      turn of the event loop.
//   BM_SidebarRefreshOnly              the refresh alone.
//   BM_DropPlan                        one drop plan over a nested row, the
//                                      way each pointer move asks for it.

#include "app/support/doubles/ManualScheduler.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Sidebar/ProjectDropPlan.h"
#include "Qiro/Sidebar/SidebarModel.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/PageViews/PageViews.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <QVariant>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kProjects = 200;
constexpr int kTasks = 10'000;

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<SidebarModel> sidebar;
    QList<QUuid> tasks;
    QList<Project> projects;

    Fixture() {
        std::mt19937 rng(20260509);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        Snapshot s;
        s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
        // Chains of six levels, so every depth is present.
        for (int p = 0; p < kProjects; ++p) {
            std::optional<QUuid> parent;
            if (p % 6 != 0)
                parent = s.projects.last().id;
            Project project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p),
                            kAllProjectColors[std::size_t(p % 6)], p, false, p % 17 == 0, parent);
            if (p % 40 == 39)
                project.archived = true;
            s.projects.append(project);
        }
        const Instant created{790'000'000};
        for (int i = 0; i < kTasks; ++i) {
            const Project& project = s.projects.at(pick(int(s.projects.size())));
            TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), Priority::p4, project.id,
                       std::nullopt, {}, std::nullopt, created, i, i);
            s.tasks.append(t);
            tasks.append(t.id());
        }
        projects = s.projects;
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("UTC")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
        for (int f = 0; f < 50; ++f) {
            PageViewOptions options;
            options.priorities = {Priority(1 + f % 4)};
            (void)model->page()->addSavedFilter(QStringLiteral("Filter %1").arg(f), options);
        }
        sidebar = std::make_unique<SidebarModel>();
        sidebar->setViews(model->pageViews());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_SidebarRefreshAfterStoreChange(benchmark::State& state) {
    Fixture& f = fixture();
    int n = 0;
    for (auto _ : state) {
        ++n;
        // The store's change signal schedules the sidebar's refresh for the next turn.
        f.store->update(f.tasks.at(n % kTasks), [&](TaskItem& t) { t.setContent(QStringLiteral("Edited %1").arg(n)); });
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(f.sidebar->projects()->rowCount() + f.sidebar->filters()->rowCount());
}
BENCHMARK(BM_SidebarRefreshAfterStoreChange)->Unit(benchmark::kMillisecond);

void BM_SidebarRefreshOnly(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        f.sidebar->refresh();
}
BENCHMARK(BM_SidebarRefreshOnly)->Unit(benchmark::kMillisecond);

void BM_DropPlan(benchmark::State& state) {
    Fixture& f = fixture();
    // Dragging a top-level chain onto a deep row of another chain.
    const QUuid dragged = f.projects.at(1).id;
    const Project target = f.projects.at(100);
    const QList<Project> projects = f.store->snapshot().projects;
    double y = 0;
    for (auto _ : state) {
        y = y > 30 ? 0 : y + 1;
        benchmark::DoNotOptimize(ProjectDropPlan::compute(projects, dragged, target, 40, y));
    }
}
BENCHMARK(BM_DropPlan)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN()
