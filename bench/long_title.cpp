// A task whose title is a megabyte of words, as an import keeps it, shown in
// the program's window: the real shell on a store of its own (offscreen,
// software scene graph), the Inbox listing the task, then the task opened in
// the pane, with the window drawing until it settles.
//
// Benchmarks:
//   BM_LongTitleShownAndOpened/N  a title of N characters (1 MiB: 1,048,576)
// Counters: title_MiB, the title as text (two bytes a character); peak_MiB,
// how far resident memory rose above where it stood, at its highest;
// main_hold_ms, the longest the main thread went without a turn of its event
// loop (the window draws only between turns).
// Targets: main_hold_ms under 100; peak_MiB under 48.

#include "ProcessMemory.h"
#include "ShellBenchmark.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/PlatformServices.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/LaunchOptions.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Store/Store.h"

#include <QEventLoop>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

using namespace qiro;
using bench::statusKiB;

// How long the window draws after each step, for the layout and the pane's opening.
constexpr qint64 kSettleMs = 1500;

// Words, so nothing about the title is one unbreakable run.
QString titleOf(qsizetype length) {
    QString title = QStringLiteral("Read the long brief ");
    const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur ");
    while (title.size() < length)
        title += words;
    title.truncate(length);
    return title;
}

void settle() {
    bench::settle(kSettleMs);
}

void BM_LongTitleShownAndOpened(benchmark::State& state) {
    QTemporaryDir folder;
    bench::useOwnStore(folder);
    const QString title = titleOf(qsizetype(state.range(0)));
    double peak = 0;
    qint64 hold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppShell shell(LaunchOptions::parse({QStringLiteral("qiro")}), PlatformServices{});
        shell.start();
        if (shell.mainWindow())
            shell.mainWindow()->resize(1200, 800);
        shell.model()->page()->setDestination(Destination::fixed(Destination::Kind::today));
        const TaskItem task(QUuid::createUuid(), title, QString(), Priority::p4, Project::inboxID(), std::nullopt, {},
                            std::nullopt, shell.store()->now(), 1, 0);
        if (!shell.store()->insertTask(task)) {
            state.SkipWithError("the task was not stored");
            break;
        }
        settle();
        std::ofstream("/proc/self/clear_refs") << "5";
        const long start = statusKiB("VmRSS:");
        bench::MainThreadHold watch;
        state.ResumeTiming();

        shell.model()->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        settle();
        shell.model()->sidePane()->openTaskInPane(task.id());
        settle();

        state.PauseTiming();
        hold = std::max(hold, watch.stop());
        peak = std::max(peak, (statusKiB("VmHWM:") - start) / 1024.0);
        if (shell.model()->sidePane()->openTask() != task.id())
            state.SkipWithError("the task did not open in the pane");
        state.ResumeTiming();
    }
    state.counters["title_MiB"] = double(title.size()) * 2 / 1048576.0;
    state.counters["peak_MiB"] = peak;
    state.counters["main_hold_ms"] = double(hold);
}
BENCHMARK(BM_LongTitleShownAndOpened)->Arg(1 << 20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_SHELL_BENCHMARK_MAIN()
