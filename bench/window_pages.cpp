// What the owner waits for in the program's window on a large store: the real
// shell (AppShell as main() builds it, the real Main.qml) on a store file of
// its own with N tasks (a realistic mix: dues from 60 days back to 60 ahead,
// subtasks, sections, completions, reminders; 40 projects, one shown as a
// board and one as a roadmap).
//
//   BM_WindowPageSwitches/N/L  the sidebar's pages one after another:
//                              Inbox -> Today -> Upcoming -> a board -> the
//                              roadmap, Today in its day plan (L = 0) or as a
//                              list (L = 1). Counters hold_<page>_ms: the
//                              longest the main thread went without a turn
//                              of its event loop from the switch until the
//                              window settled; again_<page>_ms, the
//                              same from the second round on, when every
//                              page has been shown before (and
//                              again_cpu_<page>_ms, its cpu_ counter).
//   BM_WindowLocalReply/N      Talk without a model, Today shown: "add milk
//                              to Home" typed in the command bar and Return
//                              pressed. Counters: reply_ms, from Return to
//                              the first frame drawn with the reply in the
//                              transcript; hold_ms, the longest main-thread
//                              gap from Return until the window settled.
//   BM_WindowStoreChanges/N/P  a page shown (P = 0 Today's day plan, 1 Today
//                              as a list, 2 the Inbox, 3 Upcoming, 4 the
//                              "Home" project's list): a quick add from the
//                              capture palette ("Call the bank today", into
//                              Home on its page), then the completion of a
//                              task due today (on Home's page, Home's first
//                              open task); counters hold_add_ms and
//                              hold_complete_ms as above.
//
// Beside each hold, a cpu_ counter: the most processor time the main thread
// spent between two turns meanwhile. On a loaded machine a hold stretches
// while the thread waits for a processor; its processor time shows the work.
//
// Targets: at 100,000 tasks every hold under 50 ms (one frame at 20 fps on
// a loaded machine) and the reply on screen under 100 ms after Return; at
// 10,000 tasks a store change (reply, add, completion) holds under 16 ms.
// Each benchmark's label says whether its targets are met.
//
// Under callgrind each switch's instructions, from the switch until the
// window settled, are dumped apart, named after the page ("callgrind_annotate
// callgrind.out.<pid>.<n>"), a steadier measure than the wall times:
//   QIRO_BENCH_SETTLE_MS=20000 valgrind --tool=callgrind bench_window_pages --benchmark_filter=...
// (the settling time stretched, as everything runs some 50 times slower).
//
// Offscreen with the software scene graph by default (rendering on the main
// thread, so the holds include drawing); QIRO_BENCH_X11=1 as ShellBenchmark.h
// says for the window on xcb as the program runs.

#include "ProcessMemory.h"
#include "RealisticStore.h"
#include "ShellBenchmark.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/PlatformServices.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/LaunchOptions.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/StoreStorage.h"
#include "QiroCore/Store/Store.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace qiro;

// How long the window draws after each step before the next one
// (QIRO_BENCH_SETTLE_MS stretches it, and every other wait in proportion,
// under a profiler).
qint64 settleMs() {
    static const qint64 ms = qEnvironmentVariableIsSet("QIRO_BENCH_SETTLE_MS")
                                 ? qEnvironmentVariableIntValue("QIRO_BENCH_SETTLE_MS")
                                 : 700;
    return ms;
}

// The store's projects: the first after the Inbox is shown as a board, the
// second as a roadmap; a project named "Home" takes the Talk line's task.
constexpr qsizetype kBoardProject = 1;
constexpr qsizetype kRoadmapProject = 2;

void settle(qint64 ms = -1) {
    bench::settle(ms < 0 ? settleMs() : ms * settleMs() / 700);
}

using bench::waitFor;

// The benchmarks' store: dues around today, one board and one roadmap project, a "Home".
Snapshot storeOf(int tasks) {
    Snapshot s = bench::makeRealisticStore(tasks, Instant::fromDateTime(QDateTime::currentDateTimeUtc()), 60);
    s.projects[kBoardProject].layout = ProjectLayout::board;
    s.projects[kRoadmapProject].layout = ProjectLayout::roadmap;
    s.projects[3].name = QStringLiteral("Home");
    return s;
}

// The shell on a store file of `tasks` tasks, its window shown at 1200x800.
struct Window {
    QTemporaryDir folder;
    std::unique_ptr<AppShell> shell;
    Project board;
    Project roadmap;
    Project home;

    explicit Window(int tasks) {
        bench::useOwnStore(folder);
        const Snapshot s = storeOf(tasks);
        board = s.projects[kBoardProject];
        roadmap = s.projects[kRoadmapProject];
        home = s.projects[3];
        StoreStorage::writeAtomically(StoreFormat::encode(s), folder.filePath(QStringLiteral("store/store.json")));
        shell = std::make_unique<AppShell>(LaunchOptions::parse({QStringLiteral("qiro")}), PlatformServices{});
        shell->start();
        if (QQuickWindow* window = shell->mainWindow())
            window->resize(1200, 800);
        settle(1500);
    }

    AppModel& model() { return *shell->model(); }
    Store& store() { return *shell->store(); }
    QQuickWindow* window() { return shell->mainWindow(); }

    // Shows `page` and lets the window settle; the longest hold meanwhile
    // (and in `cpu`, the most processor time between two turns).
    qint64 show(const Destination& page, double* cpu = nullptr, const char* name = "switch") {
        CALLGRIND_ZERO_STATS;
        bench::MainThreadHold watch;
        model().page()->setDestination(page);
        settle();
        const qint64 hold = watch.stop();
        CALLGRIND_DUMP_STATS_AT(name);
        if (cpu)
            *cpu = watch.longestCpu();
        return hold;
    }
};

// "met" or "missed" with the figure and the target, joined into the label.
struct Targets {
    std::string label;
    bool met = true;
    void check(const std::string& name, double value, double target) {
        const bool ok = value < target;
        met = met && ok;
        if (!label.empty())
            label += ", ";
        label += name + (ok ? " met (" : " MISSED (") + std::to_string(qint64(value)) + " < " +
                 std::to_string(qint64(target)) + " ms)";
    }
    void report(benchmark::State& state) const {
        state.SetLabel((met ? "targets met: " : "targets missed: ") + label);
        state.counters["met"] = met ? 1 : 0;
    }
};

double holdTarget(int tasks) {
    return tasks >= 100'000 ? 50 : 16;
}

void BM_WindowPageSwitches(benchmark::State& state) {
    const int tasks = int(state.range(0));
    const bool todayAsList = state.range(1) != 0;
    Window w(tasks);
    if (!w.window()) {
        state.SkipWithError("the shell showed no window");
        return;
    }
    if (todayAsList)
        w.model().page()->setPageLayout(ProjectLayout::list, Destination::fixed(Destination::Kind::today));
    struct Step {
        const char* name;
        Destination page;
    };
    const QList<Step> steps = {
        {"inbox", Destination::fixed(Destination::Kind::inbox)},
        {"today", Destination::fixed(Destination::Kind::today)},
        {"upcoming", Destination::fixed(Destination::Kind::upcoming)},
        {"board", Destination::project(w.board.id)},
        {"roadmap", Destination::project(w.roadmap.id)},
    };
    QMap<std::string, qint64> longest;
    QMap<std::string, double> longestCpu;
    // From the second round on, every page has been shown before.
    QMap<std::string, qint64> again;
    QMap<std::string, double> againCpu;
    bool firstRound = true;
    for (auto _ : state) {
        for (const Step& step : steps) {
            double cpu = 0;
            const qint64 hold = w.show(step.page, &cpu, step.name);
            longest[step.name] = std::max(longest.value(step.name), hold);
            longestCpu[step.name] = std::max(longestCpu.value(step.name), cpu);
            if (!firstRound) {
                again[step.name] = std::max(again.value(step.name), hold);
                againCpu[step.name] = std::max(againCpu.value(step.name), cpu);
            }
        }
        firstRound = false;
    }
    Targets targets;
    for (const Step& step : steps) {
        state.counters[std::string("hold_") + step.name + "_ms"] = double(longest.value(step.name));
        state.counters[std::string("cpu_") + step.name + "_ms"] = longestCpu.value(step.name);
        state.counters[std::string("again_") + step.name + "_ms"] = double(again.value(step.name));
        state.counters[std::string("again_cpu_") + step.name + "_ms"] = againCpu.value(step.name);
        // The first switch starts from the Today the shell opens on.
        targets.check(step.name, double(longest.value(step.name)), 50);
    }
    targets.report(state);
}
BENCHMARK(BM_WindowPageSwitches)
    ->Args({10'000, 0})
    ->Args({10'000, 1})
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The first frame drawn once `shown` holds, from now; -1 when none comes.
class FrameAfter {
public:
    FrameAfter(QQuickWindow* window, std::function<bool()> shown) : m_shown(std::move(shown)) {
        m_clock.start();
        m_animating = QObject::connect(window, &QQuickWindow::afterAnimating, window, [this] {
            if (!m_inFrame && m_shown())
                m_inFrame = true;
        });
        m_swapped = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                if (m_inFrame && m_ms < 0)
                    m_ms = m_clock.elapsed();
            },
            Qt::DirectConnection);
    }
    ~FrameAfter() {
        QObject::disconnect(m_animating);
        QObject::disconnect(m_swapped);
    }
    qint64 ms() const { return m_ms; }

private:
    std::function<bool()> m_shown;
    QElapsedTimer m_clock;
    std::atomic<bool> m_inFrame = false;
    std::atomic<qint64> m_ms = -1;
    QMetaObject::Connection m_animating;
    QMetaObject::Connection m_swapped;
};

// Types the text into the window's focused item, a key event a character.
void typeText(QQuickWindow* window, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
    }
}

QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (!item)
        return nullptr;
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

void BM_WindowLocalReply(benchmark::State& state) {
    const int tasks = int(state.range(0));
    Window w(tasks);
    QQuickWindow* window = w.window();
    if (!window) {
        state.SkipWithError("the shell showed no window");
        return;
    }
    w.show(Destination::fixed(Destination::Kind::today));
    qint64 reply = 0;
    qint64 hold = 0;
    double holdCpu = 0;
    int sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QQuickItem* field = nullptr;
        if (!waitFor([&] {
                field = findItem(window->contentItem(), QStringLiteral("commandBarField"));
                return field && window->activeFocusItem() && field->isAncestorOf(window->activeFocusItem());
            })) {
            state.SkipWithError("the command bar did not take the keyboard");
            return;
        }
        ++sent;
        typeText(window, sent == 1 ? QStringLiteral("add milk to Home")
                                           : QStringLiteral("add milk %1 to Home").arg(sent));
        settle(300);
        const qsizetype before = w.store().snapshot().tasks.size();
        const int messages = int(w.model().talk()->archive().messages.size());
        state.ResumeTiming();

        bench::MainThreadHold watch;
        FrameAfter frame(window, [&] {
            return w.store().snapshot().tasks.size() > before && int(w.model().talk()->archive().messages.size()) >= messages + 2;
        });
        QTest::keyClick(window, Qt::Key_Return);
        const bool answered = waitFor([&] { return frame.ms() >= 0; }, 10000);
        state.PauseTiming();
        settle();
        hold = std::max(hold, watch.stop());
        holdCpu = std::max(holdCpu, watch.longestCpu());
        reply = std::max(reply, frame.ms());
        if (!answered || w.store().snapshot().tasks.size() != before + 1) {
            state.SkipWithError("the line was not answered by a new task");
            return;
        }
        QTest::keyClick(window, Qt::Key_Escape);
        settle(300);
        state.ResumeTiming();
    }
    state.counters["reply_ms"] = double(reply);
    state.counters["hold_ms"] = double(hold);
    state.counters["cpu_ms"] = holdCpu;
    Targets targets;
    if (tasks >= 100'000)
        targets.check("reply", double(reply), 100);
    targets.check("hold", double(hold), holdTarget(tasks));
    targets.report(state);
}
BENCHMARK(BM_WindowLocalReply)->Arg(10'000)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WindowStoreChanges(benchmark::State& state) {
    const int tasks = int(state.range(0));
    const int page = int(state.range(1));
    Window w(tasks);
    if (!w.window()) {
        state.SkipWithError("the shell showed no window");
        return;
    }
    if (page == 1)
        w.model().page()->setPageLayout(ProjectLayout::list, Destination::fixed(Destination::Kind::today));
    const bool onHome = page == 4;
    w.show(page == 2   ? Destination::fixed(Destination::Kind::inbox)
           : page == 3 ? Destination::fixed(Destination::Kind::upcoming)
           : onHome    ? Destination::project(w.home.id)
                       : Destination::fixed(Destination::Kind::today));
    qint64 add = 0;
    qint64 complete = 0;
    double addCpu = 0;
    double completeCpu = 0;
    for (auto _ : state) {
        {
            const qsizetype before = w.store().snapshot().tasks.size();
            bench::MainThreadHold watch;
            w.store().quickAdd(QStringLiteral("Call the bank today"),
                               onHome ? std::optional<QUuid>(w.home.id) : std::nullopt);
            settle();
            add = std::max(add, watch.stop());
            addCpu = std::max(addCpu, watch.longestCpu());
            if (w.store().snapshot().tasks.size() != before + 1) {
                state.SkipWithError("nothing was added");
                return;
            }
        }
        {
            QUuid id;
            if (onHome) {
                for (const TaskItem& task : w.store().everyTaskInProject(w.home.id)) {
                    if (!task.isCompleted() && !task.parentID()) {
                        id = task.id();
                        break;
                    }
                }
            } else if (const Store::TodayPlan plan = w.store().todayPlanTasks(); !plan.dueToday.isEmpty()) {
                id = plan.dueToday.first().id();
            }
            if (id.isNull()) {
                state.SkipWithError("nothing to complete");
                return;
            }
            bench::MainThreadHold watch;
            w.model().completion()->completeTask(id);
            settle(2500);  // the completion's hold, then the row leaves
            complete = std::max(complete, watch.stop());
            completeCpu = std::max(completeCpu, watch.longestCpu());
        }
    }
    state.counters["hold_add_ms"] = double(add);
    state.counters["hold_complete_ms"] = double(complete);
    state.counters["cpu_add_ms"] = addCpu;
    state.counters["cpu_complete_ms"] = completeCpu;
    Targets targets;
    targets.check("add", double(add), holdTarget(tasks));
    targets.check("complete", double(complete), holdTarget(tasks));
    targets.report(state);
}
BENCHMARK(BM_WindowStoreChanges)
    ->ArgsProduct({{10'000, 100'000}, {0, 1, 2, 3, 4}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
    // The benchmarks' store kept for a look in a real window:
    // `bench_window_pages --make-store <store file> <tasks>`.
    if (argc == 4 && std::strcmp(argv[1], "--make-store") == 0) {
        QCoreApplication app(argc, argv);
        StoreStorage::writeAtomically(StoreFormat::encode(storeOf(std::atoi(argv[3]))), QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    return bench::runShellBenchmarks(argc, argv);
}
