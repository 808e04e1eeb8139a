// The Talk sheet over a transcript of 1,000 messages (chips, task rows and
// entity rows) on a store of 2,000 tasks, offscreen:
//  - opening the command bar to its first frame, with and without the
//    transcript (the target: within 50 ms of the bar without one);
//  - scrolling the sheet from its end to its top and back, a third of the
//    sheet a frame (counters: the 95th percentile and the slowest frame in
//    wall time, the same in the main thread's CPU time, which the machine's
//    load does not inflate, and the frames of 16 ms or more in each; target
//    16 ms);
//  - what a reply's block costs to make, by its parts, and one task row;
//  - the arrow keys' walk over every chip and row (target 2 ms);
//  - presenting the rows in view again after a store change (target 5 ms):
//    the store write with the transcript attached, against the write alone.

#include "app/support/doubles/ManualScheduler.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Talk/TalkSheetActions.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TalkSheet/TalkTranscriptModel.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Design.h"

#include "GuiBenchmarkMain.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"
#include "app/support/ViewModelFeatures.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <QHash>
#include <QUrl>
#include <QVariant>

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
        model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        model->capture()->makeCapturePalette();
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
        f.model->capture()->openPalette();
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
        f.model->capture()->closePalette();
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

// With QIRO_SHEET_FRAME_LOG set to a file, the scroll writes a line a frame:
// its wall time split into the scroll (the list makes or reuses the blocks
// coming into view), the event loop's turn (dropped blocks deleted, blocks
// made ahead finished), the layout (polish, where the list may place more),
// the scene graph's sync and the drawing with its read-back; the message
// blocks that came into view in the scroll and after it (o: the owner's,
// r<rows>c<chips>e<entities>: a reply); and the milliseconds the script heap
// spent collecting its garbage, if it did.
class FrameLog {
public:
    FrameLog(QQuickWindow& window, QQuickItem& list) : m_list(list) {
        const QString path = qEnvironmentVariable("QIRO_SHEET_FRAME_LOG");
        if (path.isEmpty())
            return;
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return;
        m_out.setDevice(&m_file);
        m_out << "frame\tms\tscroll\tloop\tpolish\tsync\trender\tmade_scroll\tmade_polish\tgc\n";
        QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [this] { m_polished = m_clock.nsecsElapsed(); },
                         Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window,
                         [this] { m_synced = m_clock.nsecsElapsed(); }, Qt::DirectConnection);
        s_previous = qInstallMessageHandler(&FrameLog::onMessage);
        m_known = blocks();
    }
    ~FrameLog() {
        if (m_file.isOpen())
            qInstallMessageHandler(s_previous);
    }
    bool on() const { return m_file.isOpen(); }
    // Before the engine is made: the heap reads the rule once.
    static void reportCollections() {
        if (!qEnvironmentVariableIsEmpty("QIRO_SHEET_FRAME_LOG"))
            QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.gc.allocatorStats=true"));
    }

    void begin() {
        m_clock.start();
        s_collecting = 0;
    }
    void scrolled() {
        m_scrolled = m_clock.nsecsElapsed();
        m_madeScrolling = made();
    }
    void turned() { m_turned = m_clock.nsecsElapsed(); }
    void end() {
        const qint64 total = m_clock.nsecsElapsed();
        const auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 2); };
        m_out << m_frame++ << '\t' << ms(total) << '\t' << ms(m_scrolled) << '\t' << ms(m_turned - m_scrolled) << '\t'
              << ms(m_polished - m_turned) << '\t' << ms(m_synced - m_polished) << '\t' << ms(total - m_synced) << '\t'
              << m_madeScrolling.join(u',') << '\t' << made().join(u',') << '\t'
              << (s_collecting > 0 ? ms(qint64(s_collecting * 1e6)) : QString()) << '\n';
    }

private:
    QHash<QQuickItem*, QString> blocks() const {
        QHash<QQuickItem*, QString> found;
        QQuickItem* content = qvariant_cast<QQuickItem*>(m_list.property("contentItem"));
        for (QQuickItem* item : content ? content->childItems() : QList<QQuickItem*>())
            if (item->objectName().startsWith(QLatin1String("talkMessage-")))
                found.insert(item, item->objectName());
        return found;
    }
    // The blocks that were not there before, or showed another message.
    QStringList made() {
        QStringList shapes;
        const QHash<QQuickItem*, QString> now = blocks();
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (m_known.value(it.key()) == it.value())
                continue;
            QQuickItem* b = it.key();
            shapes << (b->property("owner").toBool()
                           ? QStringLiteral("o")
                           : QStringLiteral("r%1c%2e%3")
                                 .arg(b->property("rowIds").toStringList().size())
                                 .arg(b->property("chipIds").toStringList().size())
                                 .arg(b->property("entities").toList().size()));
        }
        m_known = now;
        return shapes;
    }
    static void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (context.category && QByteArray(context.category).startsWith("qt.qml.gc")) {
            // "Marked object in 853 us.", "Sweeped object in 223 us."
            static const QRegularExpression took(QStringLiteral("object in (\\d+) us"));
            const QRegularExpressionMatch m = took.match(text);
            if (m.hasMatch())
                s_collecting += m.captured(1).toDouble() / 1e3;
            return;
        }
        if (s_previous)
            s_previous(type, context, text);
    }

    QQuickItem& m_list;
    QFile m_file;
    QTextStream m_out;
    QElapsedTimer m_clock;
    qint64 m_scrolled = 0, m_turned = 0, m_polished = 0, m_synced = 0;
    QStringList m_madeScrolling;
    QHash<QQuickItem*, QString> m_known;
    int m_frame = 0;
    static inline double s_collecting = 0;  // ms the heap spent marking and sweeping
    static inline QtMessageHandler s_previous = nullptr;
};

void BM_ScrollSheetEndToEnd(benchmark::State& state) {
    Fixture f(true);
    FrameLog::reportCollections();
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = makeWindow(engine, *f.model);
    f.model->capture()->openPalette();
    turnEventLoop();
    window->grabWindow();
    QQuickItem* list = window ? findNamed(*window, "talkList") : nullptr;
    if (!list) {
        state.SkipWithError("the sheet did not come up");
        return;
    }
    FrameLog log(*window, *list);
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
                log.begin();
                list->setProperty("contentY", before + step);
                log.scrolled();
                turnEventLoop();
                log.turned();
                window->grabWindow();
                frames.append(clock.nsecsElapsed() / 1e6);
                cpuFrames.append(threadCpuMs() - cpuBefore);
                if (log.on())
                    log.end();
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

// Times making the window's "made" content and drawing it; taking it down
// again is not timed.
void timeMaking(benchmark::State& state, QQuickWindow& window) {
    for (auto _ : state) {
        window.setProperty("made", true);
        turnEventLoop();
        window.grabWindow();
        state.PauseTiming();
        window.setProperty("made", false);
        turnEventLoop();
        window.grabWindow();
        state.ResumeTiming();
    }
}

// What one task row of a message costs to make and lay out (the bulk of a
// reply's block): 30 rows made at once in a column, per row.
void BM_MakeSheetTaskRow(benchmark::State& state) {
    Fixture f(false);
    QQmlEngine engine;
    installDesign(engine);
    AppModel::attach(engine, *f.model);
    QStringList ids;
    for (int i = 0; i < 30; ++i)
        ids << idText(f.ids[i]);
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
    timeMaking(state, *window);
    state.counters["per_row_ms"] = benchmark::Counter(double(state.iterations()) * 30, benchmark::Counter::kIsRate
                                                                                        | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MakeSheetTaskRow)->Unit(benchmark::kMillisecond)->Iterations(20);

// What a reply's block costs to make, by its parts (arg: a mask of 1 the
// words, 2 two chips, 4 three task rows, 8 an entity row): 20 blocks made at
// once in a column, per block; and the script heap's collections meanwhile.
int s_collections = 0;
int s_bindingLoops = 0;  // a block bound to itself measures nothing real
QtMessageHandler s_previousHandler = nullptr;
void countCollections(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("Binding loop")))
        ++s_bindingLoops;
    if (context.category && QByteArray(context.category).startsWith("qt.qml.gc")) {
        if (text.contains(QLatin1String("== GC ==")))
            ++s_collections;
        return;
    }
    if (s_previousHandler)
        s_previousHandler(type, context, text);
}

void BM_MakeReplyBlock(benchmark::State& state) {
    Fixture f(false);
    const int parts = int(state.range(0));
    TalkArchive archive;
    for (int i = 0; i < 20; ++i) {
        TalkMessage m = TalkMessage::reply(parts & 1 ? QStringLiteral("Here are the errands I found for you, %1.").arg(i)
                                                     : QString());
        if (parts & 2)
            m.chips = {f.ids[i], f.ids[i + 1]};
        if (parts & 4)
            m.tasks = {f.ids[i + 2], f.ids[i + 3], f.ids[i + 4]};
        m.resultKind = QStringLiteral("action");
        if (parts & 8)
            m.entities = QList<TalkEntityRow>{TalkEntityRow::fresh("Section", "Later", "In Inbox")};
        archive.messages.append(m);
    }
    f.model->talk()->setArchive(archive);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.gc.allocatorStats=true"));
    s_previousHandler = qInstallMessageHandler(&countCollections);
    QQmlEngine engine;
    installDesign(engine);
    AppModel::attach(engine, *f.model);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QiroDesign\nimport Qiro\n"
                      "Window { width: 640; height: 1300; color: Tokens.pageBg\n"
                      "  property bool made: false\n"
                      "  TalkTranscriptModel { id: transcriptModel; talk: AppModel.talkState; talkSession: AppModel.talkSession\n"
                      "    rows: AppModel.rowInputs; store: AppModel.store }\n"
                      "  Column { width: 600\n"
                      "    Repeater { model: made ? transcriptModel : null\n"
                      "      TalkMessageView { width: 600; transcript: transcriptModel } } } }",
                      QUrl(QStringLiteral("qrc:/bench/ReplyBlocks.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        qInstallMessageHandler(s_previousHandler);
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    window->show();
    window->grabWindow();
    s_collections = 0;
    s_bindingLoops = 0;
    timeMaking(state, *window);
    state.counters["per_block_ms"] = benchmark::Counter(double(state.iterations()) * 20, benchmark::Counter::kIsRate
                                                                                          | benchmark::Counter::kInvert);
    state.counters["collections_per_100"] = double(s_collections) * 100 / (double(state.iterations()) * 20);
    window.reset();
    qInstallMessageHandler(s_previousHandler);
    QLoggingCategory::setFilterRules(QString());
    if (s_bindingLoops > 0)
        state.SkipWithError("the blocks bound a property to itself (binding loops)");
}
BENCHMARK(BM_MakeReplyBlock)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_MoveTalkSelection(benchmark::State& state) {
    Fixture f(true);
    for (auto _ : state) TalkSheetActions::moveTalkSelection(talkReach(*f.model).sheet, 1);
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
        test::handFeatures(*transcript, *f.model);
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
