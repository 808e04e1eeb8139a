#pragma once
// For benchmarks that run the real shell in-process: a store folder of the
// benchmark's own, waits on the event loop, and the benchmarks' main:
// the program's own allocator arenas, the offscreen platform with the
// software scene graph (rendering on the main thread) or, with
// QIRO_BENCH_X11=1 under an X server (`xvfb-run -a -s "-screen 0 1600x1000x24"`),
// xcb with OpenGL and the threaded render loop, as the program runs.

#include "Qiro/Shell/AppShell.h"
#include "QiroCore/Foundation/FreedMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace qiro::bench {

// Points the shell's store, runtime folder and settings into `folder`, with a
// returning owner's store (no start page).
inline void useOwnStore(const QTemporaryDir& folder) {
    QDir().mkpath(folder.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QIRO_STORE", QFile::encodeName(folder.filePath(QStringLiteral("store/store.json"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.filePath(QStringLiteral("runtime"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    QDir().mkpath(folder.filePath(QStringLiteral("store")));
    QFile views(folder.filePath(QStringLiteral("store/store.views.json")));
    views.open(QIODevice::WriteOnly);
    views.write("{}");
}

// Turns the event loop for `ms` (the window draws, timers run).
inline void settle(qint64 ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Turns the event loop until `done`, at most `limitMs`; whether it came.
inline bool waitFor(const std::function<bool()>& done, qint64 limitMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The longest the main thread goes without a turn of its event loop (the
// window draws only between turns), from its making to `stop`, nested loops
// included. Beside it, the most processor time the main thread spent between
// two turns: on a loaded machine a hold stretches while the thread waits for
// a processor, its processor time does not.
class MainThreadHold {
public:
    MainThreadHold() {
        m_gap.start();
        m_cpuAt = threadCpuMs();
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_gap.restart());
            const double cpu = threadCpuMs();
            m_longestCpu = std::max(m_longestCpu, cpu - m_cpuAt);
            m_cpuAt = cpu;
        });
        m_tick.start(2);
    }
    // Stops watching; the longest hold in milliseconds.
    qint64 stop() {
        m_tick.stop();
        return m_longest;
    }
    // The most processor time between two turns, in milliseconds (after `stop`).
    double longestCpu() const { return m_longestCpu; }

    // The calling thread's processor time in milliseconds.
    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

private:
    QElapsedTimer m_gap;
    QTimer m_tick;
    qint64 m_longest = 0;
    double m_cpuAt = 0;
    double m_longestCpu = 0;
};

// The benchmarks' main: the application set up as the program's main sets it
// up, then the benchmarks the command line names. 2 when QIRO_BENCH_X11=1
// has no display.
inline int runShellBenchmarks(int argc, char** argv) {
    freedMemory::boundArenas();
    if (qEnvironmentVariableIntValue("QIRO_BENCH_X11") == 1) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fprintf(stderr, "QIRO_BENCH_X11=1 needs an X display: run under xvfb-run -a.\n");
            return 2;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QSG_RENDER_LOOP", "threaded");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    QGuiApplication app(argc, argv);
    AppShell::configureApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qiro::bench

#define QIRO_SHELL_BENCHMARK_MAIN()                     \
    int main(int argc, char** argv) {                   \
        return qiro::bench::runShellBenchmarks(argc, argv); \
    }
