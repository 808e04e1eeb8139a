#pragma once
// For benchmarks that run the real shell in-process: a store folder of the
// benchmark's own, and a main on the offscreen platform with the software
// scene graph and the program's own allocator arenas.

#include "Qiro/Shell/AppShell.h"
#include "QiroCore/Foundation/FreedMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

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

}  // namespace qiro::bench

#define QIRO_SHELL_BENCHMARK_MAIN()                                 \
    int main(int argc, char** argv) {                               \
        qiro::freedMemory::boundArenas();                           \
        qputenv("QT_QPA_PLATFORM", "offscreen");                    \
        qputenv("QT_QUICK_BACKEND", "software");                    \
        QGuiApplication app(argc, argv);                            \
        qiro::AppShell::configureApplication();                     \
        benchmark::Initialize(&argc, argv);                         \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))     \
            return 1;                                               \
        benchmark::RunSpecifiedBenchmarks();                        \
        benchmark::Shutdown();                                      \
        return 0;                                                   \
    }
