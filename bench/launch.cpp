// Launch benchmarks: how soon qiro shows its first frame, how many Qt Quick
// items its window holds then and how much memory it keeps resident, each
// beside two floors started the same way, by this binary, under the same
// platform: a bare Qt Quick window (one rectangle) and an empty Qt Quick
// Controls window in qiro's own style (what any window built on Qt Quick
// Controls pays before it shows anything). Stores live in a temporary folder;
// no D-Bus.
//
// Every round starts the bare window, the Controls window and qiro one after
// the other, so that the load of a shared machine falls on all three alike;
// each child waits 3 s past its first frame, reads its resident memory and
// quits. The counters are medians over the rounds:
//   first_frame_ms         spawn to the first frame swapped (exec and dynamic
//                          linking included), read on the monotonic clock
//   bare_ms, controls_ms   the same for the two floors (at qiro's first size)
//   ratio                  first_frame_ms / bare_ms, the median of the rounds'
//   controls_ratio         controls_ms / bare_ms: what Qt Quick Controls adds
//   ratio_over_controls    first_frame_ms / controls_ms
//   items                  Qt Quick items in the window at its first frame
//   qml_files              QML files the engine has loaded by then
//   resident_MiB           resident memory 3 s after the first frame
//   bare_resident_MiB, controls_resident_MiB   the same for the floors
//   target_ratio, target_over_controls, target_resident_MiB, met (1 when all
//   three are within target)
// and every launch line qiro prints (`step_store_load_ms`, `step_window_ms`, ...).
//
// The targets are what a lean window of this app can meet: its first frame
// shows a sidebar, a page of rows and the Talk bar, so it loads some 50 QML
// files where the floors load a handful. Measured at a load of ~1, qiro took
// 2.5 and 4.1 times the bare window offscreen (empty store, 10,000 tasks) and
// 1.5 and 2.0 times under X, with 184 MiB resident under X at 10,000 tasks;
// the Controls window took 1.0 to 1.25 times the bare one (this binary, at a
// load of ~8). A busy machine stretches qiro's start more than the floors':
// at a load of ~8 the same runs gave 4.4 and 7.5 times offscreen, 2.4 and 2.6
// under X, so compare runs at a like load. Memory: a window of the app may
// keep 35 MiB above the Controls window's under X (150 MiB at 10,000 tasks),
// and the same allowance offscreen (80 MiB).
//
//   BM_Launch/offscreen_empty  offscreen platform, software scene graph, an
//                              existing empty store (ratio <= 2.5, over
//                              Controls <= 2.0)
//   BM_Launch/offscreen_10k    the same on 10,000 tasks, the Today page
//                              (<= 4.0, <= 3.2, resident <= 80 MiB)
//   BM_Launch/xcb_empty        the xcb platform with OpenGL and the threaded
//                              render loop, on the display in DISPLAY (run
//                              under xvfb-run); skipped without one (<= 1.8, <= 1.5)
//   BM_Launch/xcb_10k          the same on 10,000 tasks (<= 2.2, <= 1.8, <= 150 MiB)
//   BM_QuitPath10k             AppShell::quit on a 10,000-task store with one held
//                              completion to commit and save (target under 200 ms).
//   BM_ReminderRebuild10k      ReminderScheduler::rebuild over 10,000 tasks, half
//                              of them timed with reminders (target under 5 ms).

#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/LaunchFootprint.h"
#include "Qiro/Shell/ReminderScheduler.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace qiro;

// How long each child stays up past its first frame before it reads its memory.
constexpr int kSettleSeconds = 3;

enum class Platform { offscreen, xcb };

// The goals: first frame over the bare window's and over the Controls
// window's, and resident memory (0: none).
struct Goal {
    double ratio;
    double overControls;
    double residentMiB;
};

// The floors a launch is measured against, started by this same binary.
enum class Floor {
    bare,      // a Qt Quick window with one rectangle
    controls,  // an empty Qt Quick Controls window in the app's own style
};

// The child side of a floor window: prints the same footprint lines as
// qiro --measure-launch ("clock first frame", "count items", "memory resident").
int runFloorWindow(int argc, char** argv, Floor floor) {
    QGuiApplication app(argc, argv);
    // The style qiro chooses, before any engine loads Qt Quick Controls.
    if (floor == Floor::controls)
        configureDesignStyle();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Qiro's first size: the frame buffers and the first frame's fill grow
    // with the window, so every window pays for the same area.
    const QByteArray size = QByteArray("width: ") + QByteArray::number(Tokens::windowWidth()) +
                            "; height: " + QByteArray::number(Tokens::windowHeight());
    if (floor == Floor::bare)
        component.setData("import QtQuick\nWindow { " + size + "; visible: true\n" +
                              "  Rectangle { anchors.fill: parent; color: \"white\" } }",
                          QUrl());
    else
        component.setData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { " + size +
                              "; visible: true }",
                          QUrl());
    std::unique_ptr<QObject> window(component.create());
    auto* quick = qobject_cast<QQuickWindow*>(window.get());
    if (!quick) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QObject::connect(
        quick, &QQuickWindow::frameSwapped, &app,
        [quick] {
            std::printf("clock first frame %.3f\n", LaunchFootprint::monotonicMs());
            std::printf("count items %d\n", LaunchFootprint::countItems(quick->contentItem()));
            std::fflush(stdout);
            QTimer::singleShot(kSettleSeconds * 1000, [] {
                std::printf("memory resident %.1f\n", LaunchFootprint::residentMiB());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        },
        Qt::SingleShotConnection);
    return QGuiApplication::exec();
}

QProcessEnvironment childEnvironment(const QString& folder, Platform platform) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QSG_RENDER_LOOP"));
    if (platform == Platform::offscreen) {
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    }
    env.insert(QStringLiteral("QIRO_STORE"), folder + QStringLiteral("/store.json"));
    env.insert(QStringLiteral("QIRO_LAUNCH_ONLY"), QStringLiteral("1"));
    env.insert(QStringLiteral("QIRO_QA_DELAY"), QString::number(kSettleSeconds));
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

// One child's report: its launch lines by name, and the footprint.
struct Run {
    bool ok = false;
    double firstFrameMs = 0;  // from spawn
    double items = 0;
    double qmlFiles = 0;
    double residentMiB = 0;
    std::map<QString, double> intervals;
    QString problem;
};

Run runChild(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess child;
    child.setProcessEnvironment(env);
    const double spawned = LaunchFootprint::monotonicMs();
    child.start(program, arguments);
    Run run;
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        run.problem = QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(child.readAllStandardError()).right(400));
        return run;
    }
    bool sawFrame = false;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(line);
        const double value = text.section(u' ', -1).toDouble();
        if (text.startsWith(QStringLiteral("clock first frame "))) {
            run.firstFrameMs = value - spawned;
            sawFrame = true;
        } else if (text.startsWith(QStringLiteral("count items "))) {
            run.items = value;
        } else if (text.startsWith(QStringLiteral("count qml files "))) {
            run.qmlFiles = value;
        } else if (text.startsWith(QStringLiteral("memory resident "))) {
            run.residentMiB = value;
        } else if (text.startsWith(QStringLiteral("launch "))) {
            run.intervals[text.section(u' ', 1, -2)] = value;
        }
    }
    run.ok = sawFrame && run.residentMiB > 0;
    if (!run.ok)
        run.problem = program + QStringLiteral(" printed no first frame or memory");
    return run;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void BM_Launch(benchmark::State& state, Platform platform, int tasks, Goal goal) {
    if (platform == Platform::xcb && qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the xcb cases");
        return;
    }
    const QString folder = preparedFolder(QStringLiteral("launch-%1").arg(tasks));
    if (!QFile::exists(folder + QStringLiteral("/store.sqlite"))) {
        QDir().mkpath(folder);
        fillStore(folder + QStringLiteral("/store.json"), tasks);
    }
    const QProcessEnvironment env = childEnvironment(folder, platform);
    const QProcessEnvironment bareEnv = childEnvironment(preparedFolder(QStringLiteral("bare")), platform);
    std::vector<double> frame, bare, controls, ratio, controlsRatio, overControls, items, qmlFiles, resident,
        bareResident, controlsResident;
    std::map<QString, std::vector<double>> intervals;
    for (auto _ : state) {
        const Run b = runChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")}, bareEnv);
        const Run c =
            runChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--controls-window")}, bareEnv);
        const Run q = runChild(QStringLiteral(QIRO_BINARY), {QStringLiteral("--measure-launch")}, env);
        for (const Run* run : {&b, &c, &q}) {
            if (!run->ok) {
                state.SkipWithError(qPrintable(run->problem));
                return;
            }
        }
        frame.push_back(q.firstFrameMs);
        bare.push_back(b.firstFrameMs);
        controls.push_back(c.firstFrameMs);
        ratio.push_back(q.firstFrameMs / b.firstFrameMs);
        controlsRatio.push_back(c.firstFrameMs / b.firstFrameMs);
        overControls.push_back(q.firstFrameMs / c.firstFrameMs);
        items.push_back(q.items);
        qmlFiles.push_back(q.qmlFiles);
        resident.push_back(q.residentMiB);
        bareResident.push_back(b.residentMiB);
        controlsResident.push_back(c.residentMiB);
        for (const auto& [name, ms] : q.intervals)
            intervals[name].push_back(ms);
    }
    for (const auto& [name, values] : intervals) {
        QString key = name;
        key.replace(u' ', u'_');
        state.counters[(QStringLiteral("step_") + key + QStringLiteral("_ms")).toStdString()] = median(values);
    }
    state.counters["first_frame_ms"] = median(frame);
    state.counters["bare_ms"] = median(bare);
    state.counters["controls_ms"] = median(controls);
    state.counters["ratio"] = median(ratio);
    state.counters["controls_ratio"] = median(controlsRatio);
    state.counters["ratio_over_controls"] = median(overControls);
    state.counters["items"] = median(items);
    state.counters["qml_files"] = median(qmlFiles);
    state.counters["resident_MiB"] = median(resident);
    state.counters["bare_resident_MiB"] = median(bareResident);
    state.counters["controls_resident_MiB"] = median(controlsResident);
    state.counters["target_ratio"] = goal.ratio;
    state.counters["target_over_controls"] = goal.overControls;
    state.counters["target_resident_MiB"] = goal.residentMiB;
    const bool met = median(ratio) <= goal.ratio && median(overControls) <= goal.overControls &&
                     (goal.residentMiB <= 0 || median(resident) <= goal.residentMiB);
    state.counters["met"] = met ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_Launch, offscreen_empty, Platform::offscreen, 0, Goal{2.5, 2.0, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Launch, offscreen_10k, Platform::offscreen, 10000, Goal{4.0, 3.2, 80})
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Launch, xcb_empty, Platform::xcb, 0, Goal{1.8, 1.5, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Launch, xcb_10k, Platform::xcb, 10000, Goal{2.2, 1.8, 150})
    ->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QuitPath10k(benchmark::State& state) {
    const QString folder = preparedFolder(QStringLiteral("quit"));
    const QString storeFile = folder + QStringLiteral("/store.json");
    fillStore(storeFile, 10000);
    const QProcessEnvironment env = childEnvironment(folder, Platform::offscreen);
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
        // A held completion for the quit to commit: one open task's box clicked.
        const QUuid id = shell->store()->snapshot().tasks.at(round++ % 10000).id();
        shell->model()->completion()->completeTask(id);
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bare-window") == 0)
            return runFloorWindow(argc, argv, Floor::bare);
        if (std::strcmp(argv[i], "--controls-window") == 0)
            return runFloorWindow(argc, argv, Floor::controls);
        // The benchmark's store kept for a look in a real window:
        // `bench_launch --make-store <store file> <tasks>`.
        if (std::strcmp(argv[i], "--make-store") == 0 && i + 2 < argc) {
            QCoreApplication app(argc, argv);
            fillStore(QString::fromLocal8Bit(argv[i + 1]), std::atoi(argv[i + 2]));
            return 0;
        }
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        std::fprintf(stderr, "bench_launch: the xcb cases need an X display and are skipped; run under "
                             "xvfb-run -a build/bench/bench_launch for them.\n");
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
