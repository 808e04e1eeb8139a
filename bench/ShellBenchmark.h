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
// included.
class MainThreadHold {
public:
    MainThreadHold() {
        m_gap.start();
        QObject::connect(&m_tick, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_gap.restart()); });
        m_tick.start(2);
    }
    // Stops watching; the longest hold in milliseconds.
    qint64 stop() {
        m_tick.stop();
        return m_longest;
    }

private:
    QElapsedTimer m_gap;
    QTimer m_tick;
    qint64 m_longest = 0;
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
