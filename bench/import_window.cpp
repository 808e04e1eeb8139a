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
// Counters: file_MiB; peak_MiB, how far resident memory rose above its size
// before the import, at its highest; peak_x, that over the file's size;
// main_hold_ms, the longest the main thread went without a turn of its event
// loop (the window draws only between turns).
// Targets: main_hold_ms under 100 (at every moment of the import, the
// page's rebuild included); peak_x under 12. Each benchmark's label says
// whether they are met.

#include "ImportFiles.h"
#include "ProcessMemory.h"
#include "ShellBenchmark.h"

#include "Qiro/Account/AccountMenu.h"
#include "Qiro/Account/AccountMenuItem.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/Destination.h"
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

void importInWindow(benchmark::State& state, const std::function<QString(const QString&)>& make, bool onToday = false) {
    QTemporaryDir folder;
    bench::useOwnStore(folder);
    const QString file = make(folder.path());
    const double fileMiB = QFileInfo(file).size() / 1048576.0;
    double peak = 0;
    qint64 hold = 0;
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
        // "Import Copies" in the real question.
        auto* modal = shell.engine()->singletonInstance<KivModal*>(qmlTypeId("QiroDesign", 1, 0, "KivModal"));
        QObject::connect(modal, &KivModal::shown, modal, [](QWindow* panel) {
            QTimer::singleShot(0, panel, [panel] {
                auto* window = qobject_cast<QQuickWindow*>(panel);
                std::function<void(QQuickItem*)> press = [&](QQuickItem* item) {
                    if (item->objectName() == QLatin1String("kivModalButton1"))
                        QMetaObject::invokeMethod(item, "clicked");
                    for (QQuickItem* child : item->childItems())
                        press(child);
                };
                if (window)
                    press(window->contentItem());
            });
        });
        // The window settles first: the start-up's own work after the first
        // frame (the pane made ahead, the palette) is no part of the import.
        {
            QEventLoop settle;
            QTimer::singleShot(2000, &settle, &QEventLoop::quit);
            settle.exec();
        }
        std::ofstream("/proc/self/clear_refs") << "5";
        const long start = statusKiB("VmRSS:");
        // The main thread's turns while the flow runs in its nested loops.
        bench::MainThreadHold watch;
        state.ResumeTiming();

        shell.model()->accountMenu()->performAccountMenuItem(AccountMenuItem::importFile);

        state.PauseTiming();
        hold = std::max(hold, watch.stop());
        peak = std::max(peak, (statusKiB("VmHWM:") - start) / 1024.0);
        if (shell.store()->snapshot().tasks.size() < 2)
            state.SkipWithError("nothing was imported");
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_MiB"] = peak;
    state.counters["peak_x"] = peak / fileMiB;
    state.counters["main_hold_ms"] = double(hold);
    const bool met = hold < 100 && peak / fileMiB < 12;
    state.counters["met"] = met ? 1 : 0;
    state.SetLabel(std::string(met ? "targets met" : "targets missed") + ": main_hold_ms " + std::to_string(hold) +
                   (hold < 100 ? " < 100" : " >= 100") + ", peak_x " + std::to_string(int(peak / fileMiB)) +
                   (peak / fileMiB < 12 ? " < 12" : " >= 12"));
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

}  // namespace

QIRO_SHELL_BENCHMARK_MAIN()
