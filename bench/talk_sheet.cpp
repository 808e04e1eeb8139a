// The Talk sheet over a transcript of 1,000 messages (chips, task rows and
// entity rows) on a store of 2,000 tasks, offscreen:
//  - opening the command bar to its first frame, with and without the
//    transcript (the target: within 50 ms of the bar without one);
//  - scrolling the sheet from its end to its top and back, a third of the
//    sheet a frame (counters: the 95th percentile and the slowest frame in
//    wall time, the same in the main thread's CPU time, which the machine's
//    load does not inflate, and the frames of 16 ms or more in each; target
//    16 ms);
//  - the arrow keys' walk over every chip and row (target 2 ms);
//  - presenting the rows in view again after a store change (target 5 ms):
//    the store write with the transcript attached, against the write alone.

#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Talk/TalkSheetActions.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TalkSheet/TalkTranscriptModel.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Design.h"

#include "GuiBenchmarkMain.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>

namespace {

using namespace qiro;

constexpr int kTasks = 2'000;
constexpr int kMessages = 1'000;

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QList<QUuid> ids;

    explicit Fixture(bool transcript) {
        Snapshot s;
        s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
        for (int i = 0; i < kTasks; ++i) {
            s.tasks.append(TaskItem(QUuid::createUuid(), QStringLiteral("Errand number %1 for the week").arg(i),
                                    QString(), Priority::p4, Project::inboxID(), std::nullopt, {}, std::nullopt,
                                    Instant{790'000'000}, i, i));
            ids.append(s.tasks.last().id());
        }
        const QString file = QStringLiteral("/bench/Qiro/store.json");
        disk->put(file, s);
        store = std::make_unique<Store>(file, CivilCalendar(QStringLiteral("UTC")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
        model->setDestination(Destination::fixed(Destination::Kind::inbox));
        model->makeCapturePalette();
        if (!transcript)
            return;
        TalkArchive archive;
        for (int i = 0; i < kMessages; ++i) {
            if (i % 2 == 0) {
                archive.messages.append(TalkMessage::fromOwner(QStringLiteral("what about the errands %1").arg(i)));
                continue;
            }
            TalkMessage m = TalkMessage::reply(QStringLiteral("Here are the errands I found for you, %1.").arg(i));
            m.chips = {ids[i % kTasks], ids[(i + 1) % kTasks]};
            m.tasks = {ids[(i + 2) % kTasks], ids[(i + 3) % kTasks], ids[(i + 4) % kTasks]};
            m.resultKind = QStringLiteral("action");
            m.entities = QList<TalkEntityRow>{TalkEntityRow::fresh("Section", "Later", "In Inbox")};
            archive.messages.append(m);
        }
        model->talk()->setArchive(archive);
    }
};

std::unique_ptr<QQuickWindow> makeWindow(QQmlEngine& engine, AppModel& model) {
    installDesign(engine);
    AppModel::attach(engine, model);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QiroDesign\nimport Qiro\n"
                      "Window { width: 1000; height: 900; color: Tokens.pageBg\n"
                      "  CommandBarOverlay { anchors.fill: parent; snapshot: true } }",
                      QUrl(QStringLiteral("qrc:/bench/TalkWindow.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (window) {
        window->show();
        window->grabWindow();
    }
    return window;
}

// One turn of the running application's event loop. processEvents() alone
// leaves objects given to deleteLater() alive (the list's dropped delegates
// among them), which the running loop deletes: they would pile up and make
// the script heap's collections ever longer.
void turnEventLoop() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// What the open sheet holds: its message blocks, their task rows and every item.
struct Census {
    int messages = 0;
    int taskRows = 0;
    int items = 0;
};

void count(QQuickItem* item, Census& census) {
    ++census.items;
    if (item->objectName().startsWith(QLatin1String("talkMessage-")))
        ++census.messages;
    else if (item->objectName() == QLatin1String("taskRow"))
        ++census.taskRows;
    for (QQuickItem* child : item->childItems())
        count(child, census);
}

QQuickItem* findNamed(QQuickWindow& window, const char* name) {
    for (QQuickItem* item : window.findChildren<QQuickItem*>())
        if (item->objectName() == QLatin1String(name))
            return item;
    return nullptr;
}

void openToFirstFrame(benchmark::State& state, bool transcript) {
    Fixture f(transcript);
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = makeWindow(engine, *f.model);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    Census census;
    double render = 0;
    for (auto _ : state) {
        f.model->openPalette();
        turnEventLoop();
        window->grabWindow();  // lays out and renders the frame
        state.PauseTiming();
        // The same frame again: what drawing alone takes.
        QElapsedTimer clock;
        clock.start();
        window->grabWindow();
        render += clock.nsecsElapsed() / 1e6;
        census = {};
        count(window->contentItem(), census);
        f.model->closePalette();
        turnEventLoop();
        window->grabWindow();
        state.ResumeTiming();
    }
    state.counters["redraw_ms"] = render / double(state.iterations());
    state.counters["messages"] = census.messages;
    state.counters["task_rows"] = census.taskRows;
    state.counters["items"] = census.items;
}

void BM_OpenBarWithoutTranscript(benchmark::State& state) { openToFirstFrame(state, false); }
void BM_OpenBarWithThousandMessages(benchmark::State& state) { openToFirstFrame(state, true); }
BENCHMARK(BM_OpenBarWithoutTranscript)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenBarWithThousandMessages)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScrollSheetEndToEnd(benchmark::State& state) {
    Fixture f(true);
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = makeWindow(engine, *f.model);
    f.model->openPalette();
    turnEventLoop();
    window->grabWindow();
    QQuickItem* list = window ? findNamed(*window, "talkList") : nullptr;
    if (!list) {
        state.SkipWithError("the sheet did not come up");
        return;
    }
    QList<double> frames;
    QList<double> cpuFrames;  // the main thread's own time: what the load of the machine does not add
    for (auto _ : state) {
        // Up from the end to the top, then down again, a screen's third a frame.
        for (int direction : {-1, 1}) {
            for (int i = 0; i < 4000; ++i) {
                const qreal before = list->property("contentY").toReal();
                const qreal step = list->height() / 3 * direction;
                QElapsedTimer clock;
                clock.start();
                const double cpuBefore = threadCpuMs();
                list->setProperty("contentY", before + step);
                turnEventLoop();
                window->grabWindow();
                frames.append(clock.nsecsElapsed() / 1e6);
                cpuFrames.append(threadCpuMs() - cpuBefore);
                const bool stuck = direction < 0 ? list->property("atYBeginning").toBool()
                                                 : list->property("atYEnd").toBool();
                if (stuck)
                    break;
            }
        }
    }
    std::sort(frames.begin(), frames.end());
    std::sort(cpuFrames.begin(), cpuFrames.end());
    const auto p95 = [](const QList<double>& sorted) {
        return sorted.at(std::min<qsizetype>(sorted.size() - 1, sorted.size() * 95 / 100));
    };
    if (!frames.isEmpty()) {
        state.counters["frames"] = double(frames.size());
        state.counters["median_ms"] = frames.at(frames.size() / 2);
        state.counters["p95_ms"] = p95(frames);
        state.counters["max_ms"] = frames.last();
        state.counters["cpu_p95_ms"] = p95(cpuFrames);
        state.counters["cpu_p99_ms"] = cpuFrames.at(std::min<qsizetype>(cpuFrames.size() - 1, cpuFrames.size() * 99 / 100));
        state.counters["cpu_max_ms"] = cpuFrames.last();
        state.counters["over_16ms"] = double(std::count_if(frames.cbegin(), frames.cend(), [](double ms) { return ms >= 16; }));
        state.counters["cpu_over_16ms"] =
            double(std::count_if(cpuFrames.cbegin(), cpuFrames.cend(), [](double ms) { return ms >= 16; }));
    }
}
BENCHMARK(BM_ScrollSheetEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

// What one task row of a message costs to make and lay out (the bulk of a
// reply's block): 30 rows made at once in a column, per row.
void BM_MakeSheetTaskRow(benchmark::State& state) {
    Fixture f(false);
    QQmlEngine engine;
    installDesign(engine);
    AppModel::attach(engine, *f.model);
    QStringList ids;
    for (int i = 0; i < 30; ++i)
        ids << AppModel::idText(f.ids[i]);
    engine.rootContext()->setContextProperty(QStringLiteral("benchIds"), ids);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QiroDesign\nimport Qiro\n"
                      "Window { width: 640; height: 1300; color: Tokens.pageBg\n"
                      "  property bool made: false\n"
                      "  Column { width: 600\n"
                      "    Repeater { model: made ? benchIds : []\n"
                      "      TaskRow { required property string modelData; taskID: modelData; showProject: true;"
                      " width: 600 } } } }",
                      QUrl(QStringLiteral("qrc:/bench/TaskRows.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    window->show();
    window->grabWindow();
    for (auto _ : state) {
        window->setProperty("made", true);
        turnEventLoop();
        window->grabWindow();
        state.PauseTiming();
        window->setProperty("made", false);
        turnEventLoop();
        window->grabWindow();
        state.ResumeTiming();
    }
    state.counters["per_row_ms"] = benchmark::Counter(double(state.iterations()) * 30, benchmark::Counter::kIsRate
                                                                                        | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MakeSheetTaskRow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MoveTalkSelection(benchmark::State& state) {
    Fixture f(true);
    for (auto _ : state)
        TalkSheetActions::moveTalkSelection(*f.model, 1);
}
BENCHMARK(BM_MoveTalkSelection)->Unit(benchmark::kMillisecond);

// A store write with the sheet's transcript attached: the write itself and
// the rows the view has read presented again (only the changed ones are
// reported). Arg: how many rows the view has read (12: the sheet at its end;
// 1000: after a scroll through everything); 0 runs the write without a
// transcript, the baseline.
void BM_PresentRowsAfterStoreChange(benchmark::State& state) {
    Fixture f(true);
    std::optional<TalkTranscriptModel> transcript;
    const int read = int(state.range(0));
    if (read > 0) {
        transcript.emplace();
        transcript->setAppModel(f.model.get());
        for (int row = kMessages - read; row < kMessages; ++row)
            benchmark::DoNotOptimize(transcript->row(row).rowIDs.size());
    }
    int flip = 0;
    for (auto _ : state) {
        const int n = flip++;
        f.store->update(f.ids[n % kTasks], [n](TaskItem& t) { t.setPriority(n % 2 ? Priority::p2 : Priority::p3); });
    }
}
BENCHMARK(BM_PresentRowsAfterStoreChange)->Arg(0)->Arg(12)->Arg(kMessages)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_GUI_BENCHMARK_MAIN()
