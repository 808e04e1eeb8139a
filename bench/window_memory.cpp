// Memory over a long session in the program's window: the real shell
// (AppShell as main() builds it, the real Main.qml) on a store file of its own
// with N tasks (the realistic mix of bench/window_pages.cpp: one project shown
// as a board, one as a roadmap), through the same cycle of what a person does
// over and over:
//   the sidebar's pages in turn: Inbox, Today as a list, Upcoming, the board,
//   Today in its day plan, the roadmap, the Search page with a query typed;
//   on the Inbox a task opened in the side pane (another task each cycle) and
//   the pane closed; a quick add ("Call the bank <n> today") and the
//   completion of the new task (its hold runs out during the cycle); a task
//   due today completed and taken back with Undo.
//
//   BM_WindowMemoryCycles/N/C  C cycles on a store of N tasks. Counters
//                              rss_<c>_MiB, resident memory after c cycles
//                              (10, 50, 100 ...) once the window has rested
//                              8 s; heap_<c>_MiB, the bytes the allocator has
//                              handed out then; objects_<c>, the objects
//                              under the window and the model; growth_MiB,
//                              rss from cycle 10 to the last; per_cycle_KiB,
//                              that over the cycles between.
//
// Target: from cycle 10 to cycle 100 resident memory grows by under 8 MiB.
// What a cycle keeps by right is small: one task more in the store, its
// index and search entries (a few KiB), Undo steps (at most 100 are kept,
// reached within the first 30 cycles), the recent tasks (20) and the
// allocator's and caches' noise. 8 MiB over 90 cycles is ~90 KiB for a cycle
// of some fifteen actions, where the window grew by 4 to 6 MiB a minute at a
// person's pace. The first 10 cycles are left out: they make what is made
// once (each page's QML, caches filled on first use). The label says whether
// the target is met.
//
// QIRO_BENCH_CYCLES=<n> runs n cycles instead; with QIRO_BENCH_HELD=1 the
// process then ends at once, nothing torn down, so that under heaptrack
// what the window still holds shows as leaked (`heaptrack_print -f <run of
// 60> -d <run of 20> --print-leaks` names what grows with the cycles).
// Offscreen with the software scene graph by default; QIRO_BENCH_X11=1 as
// ShellBenchmark.h says.

#include "ProcessMemory.h"
#include "RealisticStore.h"
#include "ShellBenchmark.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/PlatformServices.h"
#include "Qiro/Search/Search.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/LaunchOptions.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/StoreStorage.h"
#include "QiroCore/Store/Store.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace qiro;

// How long the window draws after each step before the next one.
constexpr qint64 kSettleMs = 150;
// Resident memory may grow by this much from cycle 10 to cycle 100.
constexpr double kGrowthTargetMiB = 8;
constexpr int kFirstCheckpoint = 10;
// How long the window rests before memory is read: long enough for the last
// completion's hold (5 s), its save, and for what the work freed to go back
// to the system (2 s after the last change).
constexpr qint64 kRestMs = 8000;

double heapMiB() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1048576.0;
}

// The objects under the window and the application model.
int objectCount(AppShell& shell) {
    QSet<QObject*> seen;
    const std::function<void(QObject*)> walk = [&](QObject* o) {
        if (!o || seen.contains(o))
            return;
        seen.insert(o);
        for (QObject* child : o->children())
            walk(child);
        if (auto* item = qobject_cast<QQuickItem*>(o))
            for (QQuickItem* child : item->childItems())
                walk(child);
    };
    walk(shell.mainWindow());
    walk(shell.mainWindow()->contentItem());
    walk(shell.model());
    return int(seen.size());
}

double rssMiB() {
    return double(bench::statusKiB("VmRSS:")) / 1024.0;
}

// The shell on a store file of `tasks` tasks, its window shown at 1200x800.
struct Window {
    QTemporaryDir folder;
    std::unique_ptr<AppShell> shell;
    QUuid board;
    QUuid roadmap;
    QList<QUuid> inbox;  // open Inbox tasks, opened in the pane in turn

    explicit Window(int tasks) {
        bench::useOwnStore(folder);
        Snapshot s = bench::makeRealisticStore(tasks, Instant::fromDateTime(QDateTime::currentDateTimeUtc()), 60);
        s.projects[1].layout = ProjectLayout::board;
        s.projects[2].layout = ProjectLayout::roadmap;
        board = s.projects[1].id;
        roadmap = s.projects[2].id;
        for (const TaskItem& t : std::as_const(s.tasks))
            if (t.projectID() == Project::inboxID() && !t.isCompleted() && !t.parentID())
                inbox.append(t.id());
        StoreStorage::writeAtomically(StoreFormat::encode(s), folder.filePath(QStringLiteral("store/store.json")));
        shell = std::make_unique<AppShell>(LaunchOptions::parse({QStringLiteral("qiro")}), PlatformServices{});
        shell->start();
        if (QQuickWindow* window = shell->mainWindow())
            window->resize(1200, 800);
        bench::settle(1500);
    }

    AppModel& model() { return *shell->model(); }
    Store& store() { return *shell->store(); }

    void show(const Destination& page) {
        model().page()->setDestination(page);
        bench::settle(kSettleMs);
    }

    // One cycle; an empty string, or what went wrong.
    std::string cycle(int n) {
        show(Destination::fixed(Destination::Kind::inbox));
        if (!inbox.isEmpty()) {
            const QUuid open = inbox.at(n % inbox.size());
            model().sidePane()->openTaskInPane(open);
            bench::settle(kSettleMs);
            if (model().sidePane()->openTask() != open)
                return "a task did not open in the pane";
            model().sidePane()->closePane();
            bench::settle(kSettleMs);
        }
        model().page()->setPageLayout(ProjectLayout::list, Destination::fixed(Destination::Kind::today));
        show(Destination::fixed(Destination::Kind::today));
        show(Destination::fixed(Destination::Kind::upcoming));
        show(Destination::project(board));
        model().page()->setPageLayout(ProjectLayout::calendar, Destination::fixed(Destination::Kind::today));
        show(Destination::fixed(Destination::Kind::today));
        show(Destination::project(roadmap));
        model().search()->setQuery(QStringLiteral("call %1").arg(n % 7));
        show(Destination::fixed(Destination::Kind::search));
        model().search()->setQuery(QString());

        show(Destination::fixed(Destination::Kind::today));
        const std::optional<TaskItem> added = store().quickAdd(QStringLiteral("Call the bank %1 today").arg(n));
        if (!added)
            return "the quick add added nothing";
        bench::settle(kSettleMs);
        model().completion()->completeTask(added->id());
        bench::settle(kSettleMs);
        const Store::TodayPlan plan = store().todayPlanTasks();
        for (const TaskItem& t : plan.dueToday) {
            if (t.isCompleted() || model().completion()->isPendingCompletion(t.id()))
                continue;
            model().completion()->completeTask(t.id());
            bench::settle(kSettleMs);
            model().undoToasts()->undo();
            bench::settle(kSettleMs);
            if (model().completion()->isPendingCompletion(t.id()))
                return "Undo did not take a completion back";
            break;
        }
        return {};
    }
};

void BM_WindowMemoryCycles(benchmark::State& state) {
    const int tasks = int(state.range(0));
    int cycles = int(state.range(1));
    if (const int asked = qEnvironmentVariableIntValue("QIRO_BENCH_CYCLES"); asked > 0)
        cycles = asked;
    Window w(tasks);
    if (!w.shell->mainWindow()) {
        state.SkipWithError("the shell showed no window");
        return;
    }
    double first = 0;
    double last = 0;
    for (auto _ : state) {
        for (int n = 1; n <= cycles; ++n) {
            if (const std::string fault = w.cycle(n); !fault.empty()) {
                state.SkipWithError(fault.c_str());
                return;
            }
            if (n == kFirstCheckpoint || n % 50 == 0 || n == cycles) {
                bench::settle(kRestMs);  // the window at rest, as while a person reads
                const double rss = rssMiB();
                state.counters["rss_" + std::to_string(n) + "_MiB"] = rss;
                state.counters["heap_" + std::to_string(n) + "_MiB"] = heapMiB();
                if (n == kFirstCheckpoint)
                    first = rss;
                last = rss;
                const int objects = objectCount(*w.shell);
                state.counters["objects_" + std::to_string(n)] = objects;
                std::fprintf(stderr, "cycle %d: rss %.1f MiB, heap %.1f MiB, allocator's free %.1f MiB, %d objects\n", n,
                             rss, heapMiB(), double(mallinfo2().fordblks) / 1048576.0, objects);
            }
        }
    }
    if (qEnvironmentVariableIntValue("QIRO_BENCH_HELD") == 1)
        std::_Exit(0);
    if (cycles <= kFirstCheckpoint) {
        state.SetLabel("too few cycles for the target");
        return;
    }
    const double growth = last - first;
    state.counters["growth_MiB"] = growth;
    state.counters["per_cycle_KiB"] = growth * 1024.0 / (cycles - kFirstCheckpoint);
    // The target is for 90 cycles; a shorter or longer run is held to its share.
    const double target = kGrowthTargetMiB * (cycles - kFirstCheckpoint) / 90.0;
    const bool met = growth < target;
    state.counters["met"] = met ? 1 : 0;
    state.SetLabel(std::string(met ? "target met: " : "TARGET MISSED: ") + "rss grew " + std::to_string(growth) +
                   " MiB from cycle " + std::to_string(kFirstCheckpoint) + " to " + std::to_string(cycles) +
                   " (target < " + std::to_string(target) + " MiB)");
}
BENCHMARK(BM_WindowMemoryCycles)
    ->Args({500, 100})
    ->Args({10'000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

QIRO_SHELL_BENCHMARK_MAIN()
