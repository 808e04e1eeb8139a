// The task detail's two costs:
// - a keystroke in a 2,000-character description (the session's edit: no
//   store write until the idle pause; counter `storeRevisions` must stay 0);
// - opening a task with 50 subtasks and 200 comments in the side pane, from
//   setting `openTask` to the next frame swap (offscreen, software scene
//   graph: QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software);
// - what each piece of an empty task's detail costs (made in a running window).
//
// Run under `valgrind --tool=callgrind --collect-atstart=no` the openings are
// counted one by one (a dump per opening: "opening 1", ...), so their
// instruction counts compare across a machine whose speed varies.

#include "DisplayCheck.h"
#include "app/support/doubles/ManualScheduler.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskDetail/DescriptionSession.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Design.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/WindowState/WindowState.h"
#include "app/support/ViewModelFeatures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QIRO_COUNT_START() CALLGRIND_TOGGLE_COLLECT
#define QIRO_COUNT_STOP(label)       \
    do {                             \
        CALLGRIND_TOGGLE_COLLECT;    \
        CALLGRIND_DUMP_STATS_AT(label); \
    } while (false)
#else
#define QIRO_COUNT_START()
#define QIRO_COUNT_STOP(label)
#endif

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>
#include <QUrl>
#include <QVariant>

namespace {

using namespace qiro;

// The main thread's CPU time: on a loaded machine the wall time of one
// opening also counts the time other processes had the core.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The items under `item` whose objectName starts with `prefix` (record
// entries, subtask rows: made, in view or kept in a cache).
int itemsNamed(const QQuickItem* item, QLatin1String prefix) {
    int count = item->objectName().startsWith(prefix) ? 1 : 0;
    for (const QQuickItem* child : item->childItems())
        count += itemsNamed(child, prefix);
    return count;
}

struct Bench {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    QUuid task = QUuid::createUuid();

    explicit Bench(int subtasks, int comments, const QString& description) {
        Snapshot s;
        s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
        TaskItem parent(task, QStringLiteral("Plan the trip"), description, Priority::p2, Project::inboxID(),
                        std::nullopt, {}, std::nullopt, Instant{790'000'000}, 0, 0);
        s.tasks.append(parent);
        // Other tasks in the Inbox, for the page beside the pane.
        for (int i = 0; i < 15; ++i)
            s.tasks.append(TaskItem(QUuid::createUuid(), QStringLiteral("Errand %1 to do this week").arg(i), QString(),
                                    Priority::p4, Project::inboxID(), std::nullopt, {}, std::nullopt,
                                    Instant{790'000'000}, i + 1, i + 1));
        for (int i = 0; i < subtasks; ++i)
            s.tasks.append(TaskItem(QUuid::createUuid(), QStringLiteral("Subtask %1 with a few words").arg(i),
                                    QString(), Priority::p4, Project::inboxID(), task, {}, std::nullopt,
                                    Instant{790'000'000}, i + 1, i + 1));
        for (int i = 0; i < comments; ++i)
            s.comments.append(Comment(QUuid::createUuid(), task,
                                      QStringLiteral("Comment %1 with **some** words and a [link](https://example.com)")
                                          .arg(i),
                                      i % 2 ? Comment::Author::agent : Comment::Author::user,
                                      Instant{790'000'000 + double(i)}));
        const QString file = QStringLiteral("/bench/Qiro/store.json");
        disk->put(file, s);
        store = std::make_unique<Store>(file, CivilCalendar(QStringLiteral("UTC")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
    }
};

void BM_DescriptionKeystroke(benchmark::State& state) {
    Bench bench(0, 0, QString(QStringLiteral("Pack light and book the early train. ")).repeated(54).left(2000));
    DescriptionSession session;
    test::handFeatures(session, *bench.model);
    session.setTaskIDText(bench.task.toString());
    session.setFocused(true);
    const quint64 revision = bench.store->revision();
    QString text = session.text();
    for (auto _ : state) {
        text.append(QLatin1Char('a'));
        session.edit(text);
        if (text.size() > 2200)
            text.truncate(2000);
    }
    state.counters["storeRevisions"] = double(bench.store->revision() - revision);
}
BENCHMARK(BM_DescriptionKeystroke)->Unit(benchmark::kMicrosecond);

// How long the event loop idles between the window's first frame and the
// first opening: the owner looks at the page before opening a task.
constexpr int kIdleMs = 1500;

// Arguments: subtasks, comments (the target is 50 and 200; the others show
// which part costs what).
void BM_OpenTaskFirstFrame(benchmark::State& state) {
    Bench bench(int(state.range(0)), int(state.range(1)), QStringLiteral("A short description."));
    QQmlEngine engine;
    installDesign(engine);
    AppModel::attach(engine, *bench.model);
    // The Inbox page beside the pane, as in the application's window: its rows
    // draw text in the fonts the pane uses before any task opens. The pane
    // keeps its place, so an opening costs the pane's own work.
    bench.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QiroDesign
        import Qiro
        Window {
            width: 1200; height: 900; color: Tokens.pageBg
            ShellLayout {
                anchors.fill: parent
                paneOpen: true
                Rectangle { color: Tokens.sidebarBg }
                Rectangle { color: Tokens.divider }
                PageContent {}
                TaskPane {}
            }
        })",
                      QUrl(QStringLiteral("qrc:/bench/PaneWindow.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    // As in the application: the window shown, its first frame noted on the
    // model, which becomes interactive a tenth of a second later, then a
    // moment of an idle event loop before the owner opens a task.
    QElapsedTimer idle;
    QObject::connect(
        window.get(), &QQuickWindow::frameSwapped, bench.model.get(),
        [&] {
            bench.model->windowState()->noteFirstFrame();
            idle.start();
        },
        Qt::SingleShotConnection);
    window->show();
    bool interactive = false;
    QElapsedTimer shown;
    shown.start();
    while ((!idle.isValid() || idle.elapsed() < kIdleMs) && shown.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!interactive && idle.isValid() && idle.elapsed() >= 100) {
            interactive = true;
            bench.scheduler->advance(0.1);
        }
    }
    double cpuMs = 0;
    double minMs = 1e9;
    std::vector<double> wallMs;
    double minCpuMs = 1e9;
    int entries = 0;
    int rows = 0;
    int opening = 0;
    for (auto _ : state) {
        ++opening;
        bool swapped = false;
        const QMetaObject::Connection c =
            QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMs();
        QIRO_COUNT_START();
        bench.model->sidePane()->setOpenTask(bench.task);
        window->update();
        while (!swapped && clock.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QIRO_COUNT_STOP(qPrintable(QStringLiteral("opening %1").arg(opening)));
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        const double cpu = threadCpuMs() - cpuStart;
        if (opening == 1) {
            state.counters["firstMs"] = clock.nsecsElapsed() / 1e6;
            state.counters["firstCpuMs"] = cpu;
        }
        cpuMs += cpu;
        minCpuMs = std::min(minCpuMs, cpu);
        minMs = std::min(minMs, clock.nsecsElapsed() / 1e6);
        wallMs.push_back(clock.nsecsElapsed() / 1e6);
        entries += itemsNamed(window->contentItem(), QLatin1String("recordEntry_"));
        rows += itemsNamed(window->contentItem(), QLatin1String("subtaskRow_"));
        QObject::disconnect(c);
        bench.model->sidePane()->setOpenTask(std::nullopt);
        // The pane keeps its last content while closed; another task id
        // makes the next opening build a fresh detail.
        bench.model->sidePane()->setOpenTask(QUuid::createUuid());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bench.model->sidePane()->setOpenTask(std::nullopt);
    }
    state.counters["mainCpuMs"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["minMs"] = minMs;
    // The middle opening: neither the first, colder one nor the luckiest.
    if (!wallMs.empty()) {
        std::nth_element(wallMs.begin(), wallMs.begin() + qsizetype(wallMs.size() / 2), wallMs.end());
        state.counters["medianMs"] = wallMs[wallMs.size() / 2];
    }
    state.counters["minCpuMs"] = minCpuMs;
    state.counters["entries"] = benchmark::Counter(entries, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenTaskFirstFrame)
    ->Args({50, 200})
    ->Args({0, 200})
    ->Args({50, 0})
    ->Args({0, 0})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// What each piece of an empty task's detail costs to make and draw, in a
// window that exists already (argument: the piece, see `kPieces`).
const char* const kPieces[] = {"detail",    "topLine",   "title", "fieldLine", "description",
                               "ownership", "composer", "lower", "holdBox"};

void BM_DetailPieceFirstFrame(benchmark::State& state) {
    Bench bench(0, 0, QStringLiteral("A short description."));
    QQmlEngine engine;
    installDesign(engine);
    AppModel::attach(engine, *bench.model);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QiroDesign
        import Qiro
        Window {
            id: window
            width: 440; height: 900; visible: true; color: Tokens.pageBg
            property string piece: ""
            property string taskID
            TaskDetailModel {
                id: detailsModel
                store: AppModel.store; completion: AppModel.completion; rows: AppModel.rowInputs
                taskDetail: AppModel.taskDetail; talk: AppModel.talkState; fieldEdits: AppModel.fieldEdits
                selection: AppModel.selection; pageEdits: AppModel.pageEdits; sidePane: AppModel.sidePane
                taskID: window.taskID
            }
            Loader {
                objectName: "slot"
                width: 440
                active: window.piece !== ""
                sourceComponent: ({ detail: detail, topLine: topLine, title: title, fieldLine: fieldLine,
                                    description: description, ownership: ownership, composer: composer,
                                    lower: lower, holdBox: holdBox })[window.piece]
            }
            Component { id: detail; TaskDetailView { width: 440; height: 900; taskID: window.taskID } }
            Component { id: topLine; TaskDetailTopLine { width: 400; model: detailsModel } }
            Component { id: title; TaskTitleEditor { width: 400; taskID: window.taskID; pane: true } }
            Component { id: fieldLine; FieldLine { width: 400; taskID: window.taskID } }
            Component {
                id: description
                TaskDescriptionSection {
                    width: 400
                    model: detailsModel
                    session: DescriptionSession {
                        store: AppModel.store; undoToasts: AppModel.undoToasts
                        taskDetail: AppModel.taskDetail; delays: AppModel.delays
                        taskID: window.taskID
                    }
                }
            }
            Component { id: ownership; OwnershipLine { width: 400; taskID: window.taskID } }
            Component { id: composer; TaskComposer { width: 440; taskID: window.taskID } }
            Component {
                id: lower
                TaskRecord {
                    id: record
                    width: 440; height: 600
                    details: detailsModel
                    taskID: window.taskID
                    above: Column {
                        TaskSubtaskList { width: 380; model: detailsModel; taskID: window.taskID; view: record }
                        SuggestedSubtasks { width: 380; model: detailsModel; taskID: window.taskID }
                    }
                }
            }
            Component {
                id: holdBox
                HoldCompletionControl {
                    readonly property var input: AppModel.rowInputs.rowInputFor(window.taskID)
                    taskId: window.taskID
                    title: input.content
                    priority: input.priority
                    done: input.done
                    face: input.face
                }
            }
        })",
                      QUrl(QStringLiteral("qrc:/bench/DetailPieces.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    window->setProperty("taskID", bench.task.toString(QUuid::WithoutBraces));
    window->grabWindow();
    auto* slot = window->findChild<QQuickItem*>(QStringLiteral("slot"));
    const QString piece = QString::fromLatin1(kPieces[state.range(0)]);
    state.SetLabel(kPieces[state.range(0)]);
    for (auto _ : state) {
        window->setProperty("piece", piece);
        if (!slot || !slot->property("item").value<QQuickItem*>()) {
            state.SkipWithError("the piece was not made");
            return;
        }
        window->grabWindow();
        state.PauseTiming();
        window->setProperty("piece", QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DetailPieceFirstFrame)->DenseRange(0, 8)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qiro::bench::lacksDisplay("bench_task_detail"))
        return 0;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
