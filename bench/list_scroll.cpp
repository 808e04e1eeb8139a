// Scrolling a list page of 10,000 rows in a real window, one screen per
// frame for 600 frames. Run by hand under Xvfb with the default renderer:
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_list_scroll
//
// Reports the frame times between `frameSwapped` signals (median and 95th
// percentile; the target is 16.7 ms) and how many task rows exist at the end
// (pooled ones included) (reuse keeps it at the visible rows plus the cache buffer).

#include "DisplayCheck.h"
#include "app/support/doubles/ManualScheduler.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Design.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <QUrl>
#include <QVariant>

namespace {

using namespace qiro;

constexpr int kTasks = 10'000;
constexpr int kFrames = 600;

void collectRows(QQuickItem* item, QSet<QQuickItem*>& rows) {
    if (item->objectName() == QLatin1String("taskRow"))
        rows.insert(item);
    for (QQuickItem* child : item->childItems())
        collectRows(child, rows);
}

void BM_ScrollTenThousandRows(benchmark::State& state) {
    auto disk = std::make_shared<InMemoryDisk>();
    Snapshot s;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int i = 0; i < kTasks; ++i)
        s.tasks.append(TaskItem(QUuid::createUuid(), QStringLiteral("Task number %1 with a longer title").arg(i),
                                QString(), Priority::p4, Project::inboxID(), std::nullopt, {}, std::nullopt,
                                Instant{790'000'000}, i, i));
    const QString file = QStringLiteral("/bench/Qiro/store.json");
    disk->put(file, s);
    Store store(file, CivilCalendar(QStringLiteral("UTC")), std::make_shared<InMemoryOpener>(disk), nullptr,
                [] { return Instant{800'000'000}; });
    AppModel::Services services;
    services.scheduler = std::make_shared<ManualScheduler>();
    services.readSetting = [](const QString&) { return QVariant(); };
    AppModel model(store, std::nullopt, services);
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));

    QQmlEngine engine;
    installDesign(engine);
    AppModel::attach(engine, model);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QiroDesign\nimport Qiro\n"
                      "Window { width: 900; height: 800; color: Tokens.pageBg\n"
                      "  PageContent { anchors.fill: parent } }",
                      QUrl(QStringLiteral("qrc:/bench/ScrollWindow.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    window->show();
    QElapsedTimer wait;
    wait.start();
    QQuickItem* list = nullptr;
    while (!list && wait.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (QQuickItem* item : window->findChildren<QQuickItem*>()) {
            if (item->objectName() == QLatin1String("pageList") && item->property("count").toInt() > kTasks / 2)
                list = item;
        }
    }
    if (!list) {
        state.SkipWithError("the list did not come up");
        return;
    }

    QList<double> frames;
    QSet<QQuickItem*> rows;
    for (auto _ : state) {
        QElapsedTimer clock;
        int frame = 0;
        qint64 last = -1;
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [&] {
            const qint64 t = clock.nsecsElapsed();
            if (last >= 0)
                frames.append((t - last) / 1e6);
            last = t;
            if (++frame <= kFrames) {
                const qreal next = list->property("contentY").toReal() + list->height();
                list->setProperty("contentY", next);
                window->update();
            }
        });
        clock.start();
        window->update();
        while (frame <= kFrames && clock.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Reused rows stay in the tree (pooled ones hidden): every row made is there.
    collectRows(window->contentItem(), rows);
    std::sort(frames.begin(), frames.end());
    if (!frames.isEmpty()) {
        state.counters["frames"] = double(frames.size());
        state.counters["median_ms"] = frames.at(frames.size() / 2);
        state.counters["p95_ms"] = frames.at(std::min<qsizetype>(frames.size() - 1, frames.size() * 95 / 100));
    }
    state.counters["rows_created"] = double(rows.size());
    state.counters["list_rows"] = list->property("count").toDouble();
}
BENCHMARK(BM_ScrollTenThousandRows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qiro::bench::lacksDisplay("bench_list_scroll"))
        return 0;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
