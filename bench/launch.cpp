// Launch benchmarks. Programs run offscreen with the software scene graph, on a
// store in a temporary folder, with no D-Bus, so the numbers compare the same
// work on any machine.
//
//   BM_BareQuickWindow       this program re-run with "--bare-window": a
//                            QGuiApplication and a QML window with one rectangle,
//                            ending at its first frame. Reports `first_frame_ms`
//                            (from the start of main) and `wall_ms` (spawn to exit).
//   BM_LaunchEmptyStore      qiro --measure-launch (QIRO_LAUNCH_ONLY) on an
//                            existing empty store: every interval as a counter,
//                            `first_frame_ms` against the bare window's
//                            (`vs_bare`, target at most 2).
//   BM_Launch10k             the same on a store of 10,000 tasks (target: first
//                            frame under 500 ms, every interval printed).
//   BM_QuitPath10k           AppShell::quit on a 10,000-task store with one held
//                            completion to commit and save (target under 200 ms).
//   BM_ReminderRebuild10k    ReminderScheduler::rebuild over 10,000 tasks, half
//                            of them timed with reminders (target under 5 ms).

#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/ReminderScheduler.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace {

using namespace qiro;

QElapsedTimer g_sinceMain;
double g_bareFirstFrameMs = 0;

// The child side of BM_BareQuickWindow.
int runBareWindow(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: 1100; height: 720; visible: true\n"
                      "  Rectangle { anchors.fill: parent; color: \"white\" } }",
                      QUrl());
    std::unique_ptr<QObject> window(component.create());
    auto* quick = qobject_cast<QQuickWindow*>(window.get());
    if (!quick)
        return 2;
    QObject::connect(quick, &QQuickWindow::frameSwapped, &app, [] {
        std::printf("first frame %.1f\n", double(g_sinceMain.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return QGuiApplication::exec();
}

QProcessEnvironment childEnvironment(const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("QIRO_STORE"), folder + QStringLiteral("/store.json"));
    env.insert(QStringLiteral("QIRO_LAUNCH_ONLY"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + folder + QStringLiteral("/nobus"));
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + folder + QStringLiteral("/nobus"));
    return env;
}

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

QString preparedFolder(const QString& name) {
    const QString folder = scratch().filePath(name);
    QDir().mkpath(folder + QStringLiteral("/runtime"));
    QFile::setPermissions(folder + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// A store of `count` tasks: a third due today or later with a time and a
// reminder, the rest undated or due on a day.
void fillStore(const QString& storeFile, int count) {
    Store store(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
    const Instant base = store.now();
    for (int i = 0; i < count; ++i) {
        std::optional<Due> due;
        if (i % 3 == 0)
            due = Due(base.adding(3600.0 * (i % 500)), true, {}, false);
        else if (i % 3 == 1)
            due = Due(store.startOfDay(base.adding(86400.0 * (i % 60))), false, {}, false);
        const TaskItem task = store.addTask(QStringLiteral("Task number %1 with a title of a usual length").arg(i),
                                            store.inbox().id, due, Priority::p4, {});
        if (i % 6 == 0)
            store.addReminder(Reminder::Kind::relative(15), task.id(), false);
    }
    store.save();
}

// Runs a launch measurement; the printed lines as name -> milliseconds.
std::map<QString, double> measureLaunch(const QString& folder, double& wallMs) {
    QProcess qiro;
    qiro.setProcessEnvironment(childEnvironment(folder));
    QElapsedTimer wall;
    wall.start();
    qiro.start(QStringLiteral(QIRO_BINARY), {QStringLiteral("--measure-launch")});
    qiro.waitForFinished(120000);
    wallMs = double(wall.nsecsElapsed()) / 1e6;
    std::map<QString, double> lines;
    for (const QByteArray& line : qiro.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (!text.startsWith(QStringLiteral("launch ")))
            continue;
        lines[text.section(u' ', 1, -2)] = text.section(u' ', -1).toDouble();
    }
    return lines;
}

void reportLaunch(benchmark::State& state, const std::map<QString, double>& sums, int runs, double wallMs) {
    for (const auto& [name, ms] : sums) {
        QString key = name;
        key.replace(u' ', u'_');
        state.counters[(key + QStringLiteral("_ms")).toStdString()] = ms / runs;
    }
    state.counters["wall_ms"] = wallMs / runs;
    state.counters["intervals"] = double(sums.size());
    if (g_bareFirstFrameMs > 0 && sums.count(QStringLiteral("first frame")))
        state.counters["vs_bare"] = sums.at(QStringLiteral("first frame")) / runs / g_bareFirstFrameMs;
}

void BM_BareQuickWindow(benchmark::State& state) {
    double firstFrame = 0;
    double wall = 0;
    int runs = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = childEnvironment(preparedFolder(QStringLiteral("bare")));
        child.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")});
        child.waitForFinished(60000);
        wall += double(timer.nsecsElapsed()) / 1e6;
        const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        firstFrame += out.section(u' ', -1).toDouble();
        ++runs;
    }
    g_bareFirstFrameMs = firstFrame / runs;
    state.counters["first_frame_ms"] = g_bareFirstFrameMs;
    state.counters["wall_ms"] = wall / runs;
}
BENCHMARK(BM_BareQuickWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void launchBenchmark(benchmark::State& state, int tasks) {
    const QString folder = preparedFolder(QStringLiteral("launch-%1").arg(tasks));
    if (!QFile::exists(folder + QStringLiteral("/store.sqlite"))) {
        QDir().mkpath(folder);
        fillStore(folder + QStringLiteral("/store.json"), tasks);
    }
    std::map<QString, double> sums;
    double wall = 0;
    int runs = 0;
    for (auto _ : state) {
        double runWall = 0;
        for (const auto& [name, ms] : measureLaunch(folder, runWall))
            sums[name] += ms;
        wall += runWall;
        ++runs;
    }
    reportLaunch(state, sums, runs, wall);
}

void BM_LaunchEmptyStore(benchmark::State& state) {
    launchBenchmark(state, 0);
}
BENCHMARK(BM_LaunchEmptyStore)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Launch10k(benchmark::State& state) {
    launchBenchmark(state, 10000);
}
BENCHMARK(BM_Launch10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QuitPath10k(benchmark::State& state) {
    const QString folder = preparedFolder(QStringLiteral("quit"));
    const QString storeFile = folder + QStringLiteral("/store.json");
    fillStore(storeFile, 10000);
    const QProcessEnvironment env = childEnvironment(folder);
    for (const QString& key : env.keys())
        qputenv(key.toLocal8Bit().constData(), env.value(key).toLocal8Bit());
    qputenv("QIRO_HOLD_HIDDEN", "1");
    int round = 0;
    std::unique_ptr<AppShell> shell;
    for (auto _ : state) {
        state.PauseTiming();
        shell.reset();  // the previous round's, outside the timing
        shell = std::make_unique<AppShell>(LaunchOptions::parse({QStringLiteral("qiro")}));
        shell->start();
        // The held completion the app model would commit: one open task.
        const QUuid id = shell->store()->snapshot().tasks.at(round++ % 10000).id();
        AppShell* raw = shell.get();
        shell->hooks().commitAllPending = [raw, id] { raw->store()->complete(id); };
        state.ResumeTiming();
        shell->quit(AppShell::QuitSource::command);
    }
    shell.reset();
    qunsetenv("QIRO_HOLD_HIDDEN");
}
BENCHMARK(BM_QuitPath10k)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReminderRebuild10k(benchmark::State& state) {
    class NoNotifications final : public NotificationCenter {
    public:
        void post(const Notification&) override {}
        void withdraw(const QString&) override {}
    };
    const QString folder = preparedFolder(QStringLiteral("reminders"));
    fillStore(folder + QStringLiteral("/store.json"), 10000);
    Store store(folder + QStringLiteral("/store.json"), CivilCalendar(QStringLiteral("UTC")),
                std::make_shared<FileStoreOpener>());
    store.setDefaultReminder(true, 30);
    NoNotifications center;
    auto clock = WallClock::createDefault();
    ReminderScheduler scheduler(store, center, *clock);
    scheduler.start();
    for (auto _ : state)
        scheduler.rebuild();
    state.counters["held"] = double(scheduler.scheduled().size());
}
BENCHMARK(BM_ReminderRebuild10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_sinceMain.start();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bare-window") == 0)
            return runBareWindow(argc, argv);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    AppShell::configureApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
