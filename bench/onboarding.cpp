// The onboarding's hot paths: the Ollama program search without a cached
// path (a few stat calls, no process), one key press through the start
// page's filter, the sidebar's Start row and the three stones at 10,000
// tasks, and the start page's first frame offscreen: cold (a fresh engine
// importing the modules, then the page) and in a running window.

#include "app/support/doubles/ManualScheduler.h"
#include "GuiBenchmarkMain.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/Onboarding/StartDetector.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Design.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/WindowState/WindowState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <memory>
#include <QUrl>
#include <QVariant>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    Instant now{800'000'000};
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;

    explicit Fixture(int tasks) {
        Snapshot s;
        s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
        for (int i = 0; i < tasks; ++i)
            s.tasks.append(TaskItem(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), Priority::p4,
                                    Project::inboxID(), std::nullopt, {}, std::nullopt, Instant{790'000'000}, i, i));
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("Europe/Berlin")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr, [this] { return now; });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
        model->onboarding()->setStartProgress(StartProgress{{}, true, {}});
    }
};

void BM_OllamaSearchUncached(benchmark::State& state) {
    const QStringList folders = StandardStartDetector::ollamaBinaryFolders();
    for (auto _ : state)
        benchmark::DoNotOptimize(StandardStartDetector::searchOllamaBinary(folders));
}
BENCHMARK(BM_OllamaSearchUncached)->Unit(benchmark::kMicrosecond);

void BM_KeyThroughTheFilter(benchmark::State& state) {
    Fixture f(0);
    QWindow window;
    f.model->windowState()->setMainWindow(&window);
    f.model->page()->setDestination(Destination::fixed(Destination::Kind::start));
    f.model->onboarding()->flow()->setStep(StartFlow::Step::doors);
    f.model->onboarding()->installStartKeyMonitor();
    int i = 0;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, (++i % 2) ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &key);
    }
    f.model->onboarding()->removeStartKeyMonitor();
    f.model->windowState()->setMainWindow(nullptr);
}
BENCHMARK(BM_KeyThroughTheFilter)->Unit(benchmark::kMicrosecond);

void BM_StartRowAndStones(benchmark::State& state) {
    static Fixture f(10'000);
    f.model->page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.model->onboarding()->showsStartInSidebar());
        benchmark::DoNotOptimize(f.model->onboarding()->startSolidStones());
    }
}
BENCHMARK(BM_StartRowAndStones)->Unit(benchmark::kMicrosecond);

void BM_StartPageFirstFrame(benchmark::State& state) {
    Fixture f(0);
    f.model->page()->setDestination(Destination::fixed(Destination::Kind::start));
    for (auto _ : state) {
        // The engine is made inside the timing (a cold start of the page) but
        // torn down outside it: its teardown comes after the frame.
        auto engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, *f.model);
        auto component = std::make_unique<QQmlComponent>(engine.get());
        component->setData(R"(
            import QtQuick
            import QiroDesign
            import Qiro
            Window { width: 900; height: 800; visible: true; StartPage { anchors.fill: parent } })",
                          QUrl(QStringLiteral("qrc:/bench/StartPage.qml")));
        std::unique_ptr<QObject> root(component->create());
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            state.SkipWithError(qPrintable(component->errorString()));
            return;
        }
        window->grabWindow();
        state.PauseTiming();
        root.reset();
        f.model->onboarding()->removeStartKeyMonitor();
        component.reset();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartPageFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The start page as the running application shows it: the engine, its modules
// and the window already exist; from making the page to its first frame.
void BM_StartPageFirstFrameInWindow(benchmark::State& state) {
    Fixture f(0);
    f.model->page()->setDestination(Destination::fixed(Destination::Kind::start));
    QQmlEngine engine;
    installDesign(engine);
    AppModel::attach(engine, *f.model);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QiroDesign
        import Qiro
        Window {
            id: window
            width: 900; height: 800; visible: true
            property bool shown: false
            Loader { objectName: "slot"; anchors.fill: parent; active: window.shown; sourceComponent: StartPage {} }
        })",
                      QUrl(QStringLiteral("qrc:/bench/StartWindow.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    window->grabWindow();
    auto* slot = window->findChild<QQuickItem*>(QStringLiteral("slot"));
    for (auto _ : state) {
        window->setProperty("shown", true);
        if (!slot || !slot->property("item").value<QQuickItem*>()) {
            state.SkipWithError("the start page was not made");
            return;
        }
        window->grabWindow();
        state.PauseTiming();
        window->setProperty("shown", false);
        f.model->onboarding()->removeStartKeyMonitor();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartPageFirstFrameInWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

QIRO_GUI_BENCHMARK_MAIN()
