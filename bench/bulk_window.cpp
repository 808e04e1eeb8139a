// What the owner waits for when the bulk bar acts on many selected tasks: the
// real shell (AppShell as main() builds it, the real Main.qml) on a store file
// of its own, 10,000 tasks of a realistic mix in 40 projects plus a project
// "Work" of N open tasks, shown as a list. Every task of Work is selected.
//
//   BM_BulkWindow/N    the bar's Priority 1 over the selection, then Ctrl+Z;
//                      the selection again, the bar's Complete, the hold's
//                      five seconds until the tasks are committed, then
//                      Ctrl+Z. Counters hold_<step>_ms: the longest the main
//                      thread went without a turn of its event loop from the
//                      step until the window settled (the commit of the held
//                      completions included in hold_complete_ms);
//                      cpu_<step>_ms: the most processor time the thread
//                      spent in one hold (a busy machine stretches the
//                      hold, not this).
//
// Target: every hold under 100 ms at 500 and at 5,000 selected tasks. The
// label says whether the target is met, and what the toast said.
//
// Offscreen with the software scene graph (rendering on the main thread, so
// the holds include drawing).

#include "ShellBenchmark.h"

#include "Qiro/BulkBar/BulkBar.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/PlatformServices.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/LaunchOptions.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/StoreStorage.h"
#include "QiroCore/Store/Store.h"
#include "RealisticStore.h"

#include <QEventLoop>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace qiro;

constexpr double kTargetMs = 100;
constexpr int kOtherTasks = 10'000;

using bench::settle;

bool waitFor(const std::function<bool()>& done) {
    return bench::waitFor(done, 30000);
}

// The realistic store with a project "Work" of `work` open tasks.
Snapshot storeOf(int work, QUuid& workID) {
    Snapshot s = bench::makeRealisticStore(kOtherTasks, Instant::fromDateTime(QDateTime::currentDateTimeUtc()), 60);
    std::mt19937_64 rng(4711);
    workID = bench::uuidFrom(rng);
    s.projects.append(Project(workID, QStringLiteral("Work"), ProjectColor::blue, 40, false, false));
    const double now = Instant::fromDateTime(QDateTime::currentDateTimeUtc()).secondsSince2001;
    for (int n = 0; n < work; ++n) {
        TaskFields f;
        f.id = bench::uuidFrom(rng);
        f.content = QStringLiteral("Work item %1 with a realistic title").arg(n);
        f.priority = static_cast<Priority>(2 + n % 3);
        f.projectID = workID;
        if (n % 4 == 0)
            f.labels = {QStringLiteral("work")};
        if (n % 3 == 0)
            f.due = Due(bench::berlin().startOfDay(Instant{now + 86400.0 * (n % 20)}), false,
                        QStringLiteral("friday"), false);
        f.createdAt = Instant{now - 86400.0 * 30 + n};
        f.childOrder = n;
        s.tasks.append(TaskItem(std::move(f)));
    }
    return s;
}

struct Window {
    QTemporaryDir folder;
    std::unique_ptr<AppShell> shell;
    QUuid work;

    explicit Window(int tasks) {
        bench::useOwnStore(folder);
        StoreStorage::writeAtomically(StoreFormat::encode(storeOf(tasks, work)),
                                      folder.filePath(QStringLiteral("store/store.json")));
        shell = std::make_unique<AppShell>(LaunchOptions::parse({QStringLiteral("qiro")}), PlatformServices{});
        shell->start();
        if (QQuickWindow* window = shell->mainWindow())
            window->resize(1200, 800);
        settle(1500);
        model().page()->setDestination(Destination::project(work));
        settle(1500);
    }

    AppModel& model() { return *shell->model(); }
    Store& store() { return *shell->store(); }
    QQuickWindow* window() { return shell->mainWindow(); }

    QList<QUuid> workTasks(bool open) {
        QList<QUuid> ids;
        for (const TaskItem& t : store().everyTaskInProject(work)) {
            if (t.isCompleted() != open)
                ids.append(t.id());
        }
        return ids;
    }
    void selectAllOpen() {
        const QList<QUuid> open = workTasks(true);
        model().selection()->setSelectedTasks(QSet<QUuid>(open.cbegin(), open.cend()));
        settle(700);
    }
    QString toast() {
        const std::optional<UndoToast>& t = model().undoToasts()->undoToast();
        return t ? t->text : QStringLiteral("(no toast)");
    }

    // The longest hold from `step` until `done` holds and the window settled; -1 when it never does.
    // `cpuMs` gets the most processor time the thread spent in one of those holds.
    qint64 hold(const std::function<void()>& step, const std::function<bool()>& done, double& cpuMs,
                qint64 settleMs = 700) {
        bench::MainThreadHold watch;
        step();
        const bool ok = waitFor(done);
        settle(settleMs);
        const qint64 longest = watch.stop();
        cpuMs = std::max(cpuMs, watch.longestCpu());
        return ok ? longest : -1;
    }
    void pressUndo() { QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier); }
};

void BM_BulkWindow(benchmark::State& state) {
    const int tasks = int(state.range(0));
    Window w(tasks);
    if (!w.window()) {
        state.SkipWithError("the shell showed no window");
        return;
    }
    // Looked at between turns while the window is watched: the first and the
    // last task stand for all (the change is one step), so looking costs nothing.
    const QList<QUuid> work = w.workTasks(true);
    if (work.size() != tasks) {
        state.SkipWithError("the store holds another Work");
        return;
    }
    const auto all = [&](const std::function<bool(const TaskItem&)>& holds) {
        return holds(*w.store().task(work.first())) && holds(*w.store().task(work.last()));
    };
    const auto priorityOne = [&] { return all([](const TaskItem& t) { return t.priority() == Priority::p1; }); };
    const auto completed = [&] { return all([](const TaskItem& t) { return t.isCompleted(); }); };
    const auto open = [&] { return all([](const TaskItem& t) { return !t.isCompleted(); }); };
    QMap<std::string, qint64> longest;
    QMap<std::string, double> cpu;
    QString priorityToast;
    QString completeToast;
    const auto note = [&](const char* name, qint64 ms) {
        longest[name] = std::max(longest.value(name), ms < 0 ? qint64(1'000'000) : ms);
    };
    for (auto _ : state) {
        w.selectAllOpen();
        note("priority", w.hold([&] { w.model().bulkBar()->bulkSetPriority(1); }, priorityOne, cpu["priority"]));
        priorityToast = w.toast();
        note("priority_undo", w.hold([&] { w.pressUndo(); }, [&] { return !priorityOne(); }, cpu["priority_undo"]));

        w.selectAllOpen();
        note("complete", w.hold(
                             [&] {
                                 w.model().bulkBar()->bulkComplete();
                                 completeToast = w.toast();
                             },
                             completed, cpu["complete"], 1000));
        if (!w.workTasks(true).isEmpty()) {
            state.SkipWithError("the bar did not complete every task");
            return;
        }
        note("complete_undo",
             w.hold([&] { w.pressUndo(); }, open, cpu["complete_undo"]));
        if (w.workTasks(true).size() != tasks) {
            state.SkipWithError("the completion was not taken back");
            return;
        }
    }
    bool met = true;
    std::string label;
    for (const char* name : {"priority", "priority_undo", "complete", "complete_undo"}) {
        const double ms = double(longest.value(name));
        state.counters[std::string("hold_") + name + "_ms"] = ms;
        state.counters[std::string("cpu_") + name + "_ms"] = cpu.value(name);
        const bool ok = ms < kTargetMs;
        met = met && ok;
        label += std::string(label.empty() ? "" : ", ") + name + (ok ? " met (" : " MISSED (") +
                 std::to_string(qint64(ms)) + " < " + std::to_string(qint64(kTargetMs)) + " ms)";
    }
    label += "; toasts \"" + priorityToast.toStdString() + "\", \"" + completeToast.toStdString() + "\"";
    state.SetLabel((met ? "targets met: " : "targets missed: ") + label);
    state.counters["met"] = met ? 1 : 0;
}
BENCHMARK(BM_BulkWindow)->Arg(500)->Arg(5'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_SHELL_BENCHMARK_MAIN()
