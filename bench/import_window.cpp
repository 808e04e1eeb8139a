// A large import as the owner starts it in the program's window: the real
// shell on a store of its own (offscreen, software scene graph), the main
// menu's "Import Kiv or Todoist File…", the chooser answered with the file,
// "Import Copies" pressed in the real question, the progress panel shown and
// the store's views following the new data, until the copies are in.
//
// Benchmarks (files generated untimed, as bench/import_files.cpp makes them):
//   BM_WindowImportExport/N      a Kiv export of N tasks (280,000: 55 MiB), the
//                                Inbox shown
//   BM_WindowImportExportOnToday/N  the same with Today shown (its day plan),
//                                which then places every dated copy due by
//                                today in its lists: tens of thousands of
//                                rows at 280,000. Today's rebuild is part of
//                                the import and of its target.
//   BM_WindowImportTodoistCsv/N  a Todoist CSV of N rows, the Inbox shown
//   BM_WindowImportCancelled/N   the export of N tasks, the progress panel's
//                                Cancel pressed once the file is read (while
//                                it is checked and copied: the most it holds)
//   BM_WindowImportDeclined/N    the export of N tasks, "Cancel" pressed in
//                                the question once the copies are ready
// Counters: file_MiB; peak_MiB, how far resident memory rose above its size
// before the import, at its highest; peak_x, that over the file's size;
// main_hold_ms, the longest the main thread went without a turn of its event
// loop (the window draws only between turns; the page's rebuild included,
// to a second after the flow ends);
// main_hold_cpu_ms, the most processor time it spent between two turns (what
// the hold is without the waits for a processor on a loaded machine);
// kept_MiB, resident memory 10 s after the flow ended above its size before
// (a cancelled or declined import adds nothing, so it all should be gone);
// freed_resident_MiB, that less what the allocations in use grew by: memory
// freed but still resident (after an import the copies themselves are the
// store's and stay).
// Targets: main_hold_ms under 100; peak_x under 12; kept_MiB (Cancel and
// decline) and freed_resident_MiB (import) within 40. Each benchmark's label
// says whether they are met.

#include "ImportFiles.h"
#include "ProcessMemory.h"
#include "ShellBenchmark.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/AccountMenu/AccountMenuItem.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/PlatformServices.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/LaunchOptions.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Controls/KivModal.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>

namespace {

using namespace qiro;
using bench::statusKiB;

// The chooser of the benchmark: always the file being imported.
class OneFile final : public FileChooser {
public:
    explicit OneFile(QString path) : m_path(std::move(path)) {}
    std::optional<QString> chooseFileToOpen(const Request&) override { return m_path; }
    std::optional<QString> chooseFileToSave(const Request&) override { return std::nullopt; }

private:
    QString m_path;
};

QString exportOf(const QString& folder, int tasks) {
    const QString path = folder + QStringLiteral("/Export.json");
    bench::writeExport(path, tasks);
    return path;
}

QString csvOf(const QString& folder, int rows) {
    const QString path = folder + QStringLiteral("/Todoist.csv");
    bench::writeTodoistCsv(path, rows);
    return path;
}

// How an import flow ends.
enum class Ending { added, cancelled, declined };

// How long after a flow ends the main thread is still watched.
constexpr int kCatchUpMs = 1000;
// How long after a flow ends resident memory is read.
constexpr int kSettledMs = 10'000;
// Most that may stay resident (or held free) 10 s after a flow.
constexpr double kKeptTargetMiB = 40.0;

// What the program's allocations in use take, in MiB (every arena, and the
// blocks mapped on their own).
double inUseMiB() {
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1048576.0;
}

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Presses the button of that objectName in `window` once it is there.
void pressIn(QQuickWindow* window, const QString& name, const char* method) {
    std::function<bool(QQuickItem*)> press = [&](QQuickItem* item) {
        if (item->objectName() == name) {
            QMetaObject::invokeMethod(item, method);
            return true;
        }
        for (QQuickItem* child : item->childItems())
            if (press(child))
                return true;
        return false;
    };
    if (window)
        press(window->contentItem());
}

void importInWindow(benchmark::State& state, const std::function<QString(const QString&)>& make, bool onToday = false,
                    Ending ending = Ending::added) {
    QTemporaryDir folder;
    bench::useOwnStore(folder);
    const QString file = make(folder.path());
    const double fileMiB = QFileInfo(file).size() / 1048576.0;
    double peak = 0;
    qint64 hold = 0;
    double holdCpu = 0;
    double kept = 0;
    double freedResident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlatformServices services;
        services.files = std::make_unique<OneFile>(file);
        AppShell shell(LaunchOptions::parse({QStringLiteral("qiro")}), std::move(services));
        shell.start();
        if (shell.mainWindow())
            shell.mainWindow()->resize(1200, 800);
        shell.store()->quickAdd(QStringLiteral("A task of the store's own"));
        // The page shown: the Inbox (the copies land in projects of their
        // own), or Today, which then lists every dated copy that is due.
        shell.model()->page()->setDestination(
            Destination::fixed(onToday ? Destination::Kind::today : Destination::Kind::inbox));
        // "Import Copies" (or "Cancel") in the real question.
        auto* modal = shell.engine()->singletonInstance<KivModal*>(qmlTypeId("QiroDesign", 1, 0, "KivModal"));
        const QString answer = ending == Ending::declined ? QStringLiteral("kivModalButton0")
                                                          : QStringLiteral("kivModalButton1");
        QObject::connect(modal, &KivModal::shown, modal, [answer](QWindow* panel) {
            QTimer::singleShot(0, panel, [panel, answer] { pressIn(qobject_cast<QQuickWindow*>(panel), answer, "clicked"); });
        });
        // Cancel on the progress panel once the file is read.
        if (ending == Ending::cancelled) {
            QObject::connect(modal, &KivModal::progressShown, modal, [](QWindow* shown) {
                auto* panel = qobject_cast<QQuickWindow*>(shown);
                auto* poll = new QTimer(panel);
                QObject::connect(poll, &QTimer::timeout, panel, [panel, poll] {
                    if (panel->property("detail").toString().startsWith(QLatin1String("Reading")))
                        return;
                    poll->stop();
                    QMetaObject::invokeMethod(panel, "cancel");
                });
                poll->start(10);
            });
        }
        // The window settles first: the start-up's own work after the first
        // frame (the pane made ahead, the palette) is no part of the import.
        runEventLoopFor(2000);
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long start = statusKiB("VmRSS:");
        const double inUseBefore = inUseMiB();
        // The main thread's turns while the flow runs in its nested loops.
        bench::MainThreadHold watch;
        state.ResumeTiming();

        shell.model()->accountMenu()->performAccountMenuItem(AccountMenuItem::importFile);

        state.PauseTiming();
        // The views still catching up once the flow has ended (a page that
        // takes a large change in steps) hold the window as much.
        runEventLoopFor(kCatchUpMs);
        hold = std::max(hold, watch.stop());
        holdCpu = std::max(holdCpu, watch.longestCpu());
        peak = std::max(peak, (statusKiB("VmHWM:") - start) / 1024.0);
        const bool added = shell.store()->snapshot().tasks.size() >= 2;
        if (added != (ending == Ending::added))
            state.SkipWithError(added ? "the import was not stopped" : "nothing was imported");
        // The program's own giving back has had its time.
        runEventLoopFor(kSettledMs);
        const double grown = (statusKiB("VmRSS:") - start) / 1024.0;
        kept = std::max(kept, grown);
        freedResident = std::max(freedResident, grown - (inUseMiB() - inUseBefore));
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_MiB"] = peak;
    state.counters["peak_x"] = peak / fileMiB;
    state.counters["main_hold_ms"] = double(hold);
    state.counters["main_hold_cpu_ms"] = holdCpu;
    const bool memoryMet = ending == Ending::added ? freedResident <= kKeptTargetMiB : kept <= kKeptTargetMiB;
    const bool holdMet = hold < 100;
    const bool peakMet = peak / fileMiB < 12;
    state.counters["kept_MiB"] = kept;
    state.counters["freed_resident_MiB"] = freedResident;
    state.counters["met"] = memoryMet && holdMet && peakMet ? 1 : 0;
    state.SetLabel(std::string(memoryMet ? "memory given back: target met" : "memory given back: TARGET MISSED") +
                   "; main_hold_ms " + std::to_string(hold) + (holdMet ? " < 100" : " >= 100: TARGET MISSED") +
                   "; peak_x " + std::to_string(int(peak / fileMiB)) + (peakMet ? " < 12" : " >= 12: TARGET MISSED"));
}

void BM_WindowImportExport(benchmark::State& state) {
    importInWindow(state, [&](const QString& folder) { return exportOf(folder, int(state.range(0))); });
}
BENCHMARK(BM_WindowImportExport)->Arg(280'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowImportExportOnToday(benchmark::State& state) {
    importInWindow(state, [&](const QString& folder) { return exportOf(folder, int(state.range(0))); }, true);
}
BENCHMARK(BM_WindowImportExportOnToday)->Arg(280'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowImportTodoistCsv(benchmark::State& state) {
    importInWindow(state, [&](const QString& folder) { return csvOf(folder, int(state.range(0))); });
}
BENCHMARK(BM_WindowImportTodoistCsv)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowImportCancelled(benchmark::State& state) {
    importInWindow(state, [&](const QString& folder) { return exportOf(folder, int(state.range(0))); }, false,
                   Ending::cancelled);
}
BENCHMARK(BM_WindowImportCancelled)->Arg(280'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowImportDeclined(benchmark::State& state) {
    importInWindow(state, [&](const QString& folder) { return exportOf(folder, int(state.range(0))); }, false,
                   Ending::declined);
}
BENCHMARK(BM_WindowImportDeclined)->Arg(280'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_SHELL_BENCHMARK_MAIN()
