// Boards and the roadmap on a store of 10,000 tasks (fixed seed), with an
// in-memory store file, a pinned clock and a manual scheduler.
//
//   BM_BoardAfterOneChange  one Store::update of a card's title, then the
//                           board's columns and every column's cards (a
//                           project of 8 sections with 250 cards each).
//   BM_DragUpdate           one drag update: landingIndex over 250 frames and
//                           the landing write flipping two marks.
//   BM_AutoscrollPass       one autoscroll pass of a column (C++ work only).
//   BM_CollectionGroups     CollectionBoard.groups of Upcoming (10,000 tasks).
//   BM_RoadmapUpdate        the timeline's reload: 10,000 dated tasks in 50 projects.
//   BM_RoadmapPaint         painting a 1600 x 760 slice with 500 visible bars
//                           into a QImage at device pixel ratio 2.
//   BM_RoadmapScrollFrame   one frame of the roadmap view in an offscreen window
//                           (software scene graph) after a scroll of 40 points
//                           through its Flickable (1), and the same frame without
//                           a scroll, the floor (0).
//   BM_RoadmapDragStep      one drag step without the paint.
// The timeline is always handed a real Flickable, so a scroll reaches it
// through contentXChanged as in the window.

#include "app/support/doubles/ManualScheduler.h"
#include "GuiBenchmarkMain.h"
#include "Qiro/Boards/Boards.h"
#include "Qiro/Boards/BoardColumnModel.h"
#include "Qiro/Boards/BoardDrop.h"
#include "Qiro/Boards/CollectionBoardModel.h"
#include "Qiro/Boards/ProjectBoardModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Roadmap/SimpleTimelineGrid.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/PageViews/PageViews.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <QHash>
#include <QRectF>
#include <QUrl>
#include <QVariant>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kSections = 8;
constexpr int kCards = 250;
constexpr int kProjects = 50;
constexpr int kTasks = 10'000;

QString text(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    Instant now{800'000'000};
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QUuid boardProject;
    QList<QUuid> sections;
    QList<QUuid> boardTasks;
    QList<QUuid> projects;

    Fixture() {
        std::mt19937 rng(20261214);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        Snapshot s;
        s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
        for (int p = 0; p < kProjects; ++p) {
            s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue,
                                      p + 1, false, false));
            projects.append(s.projects.last().id);
        }
        boardProject = projects.first();
        for (int i = 0; i < kSections; ++i) {
            s.sections.append(ProjectSection(QUuid::createUuid(), boardProject, QStringLiteral("Section %1").arg(i), i, false));
            sections.append(s.sections.last().id);
        }
        const CivilCalendar calendar(QStringLiteral("Europe/Berlin"));
        for (int i = 0; i < kTasks; ++i) {
            const bool onBoard = i < kSections * kCards;
            const QUuid project = onBoard ? boardProject : projects.at(1 + pick(kProjects - 1));
            const Instant due = calendar.addingDays(calendar.startOfDay(now), pick(120) - 20);
            TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1 with a title").arg(i), QString(),
                       *priorityFromRaw(1 + pick(4)), project, std::nullopt, {}, Due(due, false, {}, false),
                       Instant{790'000'000}, i, i);
            t.setStartDate(calendar.addingDays(due, -pick(6)));
            if (onBoard) {
                t.setSectionID(sections.at(i / kCards));
                boardTasks.append(t.id());
            }
            s.tasks.append(t);
        }
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, calendar, std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [this] { return now; });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
    }

    static Fixture& shared() {
        static Fixture f;
        return f;
    }
};

void BM_BoardAfterOneChange(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    f.model->page()->setDestination(Destination::project(f.boardProject));
    f.model->page()->setPageLayout(ProjectLayout::board);
    ProjectBoardModel board;
    board.setProjectID(text(f.boardProject));
    board.setViews(f.model->pageViews());
    std::vector<std::unique_ptr<BoardColumnModel>> columns;
    for (const QUuid& section : f.sections) {
        columns.push_back(std::make_unique<BoardColumnModel>());
        columns.back()->setProjectID(text(f.boardProject));
        columns.back()->setSectionID(text(section));
        columns.back()->setViews(f.model->pageViews());
    }
    int n = 0;
    for (auto _ : state) {
        const QUuid id = f.boardTasks.at(n++ % f.boardTasks.size());
        f.store->update(id, [&](TaskItem& t) { t.setContent(QStringLiteral("Edited %1").arg(n)); });
        board.refresh();
        for (auto& column : columns)
            column->refresh();
    }
    state.counters["cards"] = double(columns.front()->count());
}
BENCHMARK(BM_BoardAfterOneChange)->Unit(benchmark::kMillisecond);

void BM_DragUpdate(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    f.model->page()->setDestination(Destination::project(f.boardProject));
    f.model->page()->setPageLayout(ProjectLayout::board);
    const QList<ProjectSection> all = f.store->sections(f.boardProject, false);
    const ProjectSection section = all.first();
    const QList<TaskItem> shown = f.model->projector().boardColumn(section).shown();
    QHash<QUuid, QRectF> frames;
    for (qsizetype i = 0; i < shown.size(); ++i)
        frames.insert(shown.at(i).id(), QRectF(0, 48.0 * double(i), 200, 40));
    for (qsizetype i = 0; i <= shown.size(); ++i)
        f.model->boards()->landingMark(section.id, i);
    f.model->boards()->setDraggedBoardTask(f.boardTasks.last());
    int n = 0;
    for (auto _ : state) {
        const double y = 48.0 * double(n++ % 250) + 5;
        BoardDrop::land(*f.model->pageViews(), section, shown, frames, y);
    }
    f.model->boards()->setDraggedBoardTask(std::nullopt);
}
BENCHMARK(BM_DragUpdate)->Unit(benchmark::kMicrosecond);

void BM_AutoscrollPass(benchmark::State& state) {
    QQuickItem flickable;
    flickable.setHeight(600);
    flickable.setProperty("contentHeight", 1e9);
    flickable.setProperty("contentY", 1e8);
    BoardGeometry geometry;
    geometry.setFlickable(&flickable);
    geometry.startAutoscroll(1e8 + 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry.autoscrollPass());
}
BENCHMARK(BM_AutoscrollPass)->Unit(benchmark::kMicrosecond);

void BM_CollectionGroups(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    f.model->page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    f.model->page()->setPageLayout(ProjectLayout::board);
    qsizetype groups = 0;
    for (auto _ : state) {
        groups = CollectionBoardModel::groups(f.model->pageViews()->sources()).size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_CollectionGroups)->Unit(benchmark::kMillisecond);

// The timeline in its real scrolling area: a Qt Quick Flickable, made from
// QML as the roadmap view makes it, so a change of contentX reaches the grid
// through the same signal it does in the window.
struct Timeline {
    Fixture& f = Fixture::shared();
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> flickable;
    SimpleTimelineGrid grid;
    Timeline() {
        f.model->page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
        f.model->page()->setPageLayout(ProjectLayout::roadmap);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nFlickable { width: 1600; height: 760 }", QUrl());
        flickable.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!flickable)
            qFatal("No Flickable: %s", qPrintable(component.errorString()));
        grid.setSize(QSizeF(1600, 760));
        grid.setFlickable(flickable.get());
        grid.setViews(f.model->pageViews());
        grid.reload();  // the first update, which the window runs at the end of the turn
        flickable->setProperty("contentWidth", grid.frameSize().width());
        flickable->setProperty("contentHeight", grid.frameSize().height());
    }
};

void BM_RoadmapUpdate(benchmark::State& state) {
    Timeline t;
    for (auto _ : state)
        t.grid.reload();
    state.counters["bands"] = double(t.grid.groups().size());
}
BENCHMARK(BM_RoadmapUpdate)->Unit(benchmark::kMillisecond);

void BM_RoadmapPaint(benchmark::State& state) {
    Timeline t;
    // 500 bars fill the slice: 48 + 34 x 20 rows per band... scroll to where bars are dense.
    t.flickable->setProperty("contentX", t.grid.xForDay(QDateTime::currentDateTimeUtc()) - 600);
    QImage image(QSize(3200, 1520), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    qsizetype visible = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        t.grid.paintSlice(&painter, QRectF(t.grid.scrollPosition(), QSizeF(1600, 760)));
    }
    for (const TimelineBar& bar : t.grid.bars())
        visible += bar.rect.top() < 760 ? 1 : 0;
    state.counters["visibleBars"] = double(visible);
}
BENCHMARK(BM_RoadmapPaint)->Unit(benchmark::kMillisecond);

// One frame after a scroll of 40 points, as the roadmap view shows it: the
// Flickable's contentX moves, the grid follows it and asks for a polish and a
// paint, and the window renders (offscreen, software scene graph, the
// frame's read-back included). The frame without a scroll is its floor.
struct ScrolledWindow {
    Fixture& f = Fixture::shared();
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* flickable = nullptr;
    SimpleTimelineGrid* grid = nullptr;
    ScrolledWindow() {
        // The offscreen platform has no OpenGL: the software scene graph draws
        // (chosen once, before the first window).
        static const bool software = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        Q_UNUSED(software);
        f.model->page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
        f.model->page()->setPageLayout(ProjectLayout::roadmap);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Qiro
            Window {
                width: 1600; height: 760
                Flickable {
                    id: flick
                    objectName: "flick"
                    anchors.fill: parent
                    contentWidth: grid.frameSize.width
                    contentHeight: grid.frameSize.height
                    SimpleTimelineGrid {
                        id: grid
                        objectName: "grid"
                        x: flick.contentX; y: flick.contentY
                        width: flick.width; height: flick.height
                        flickable: flick
                    }
                }
            })",
                          QUrl(QStringLiteral("qrc:/bench/Roadmap.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window) {
            error = component.errorString();
            return;
        }
        flickable = window->findChild<QQuickItem*>(QStringLiteral("flick"));
        grid = window->findChild<SimpleTimelineGrid*>(QStringLiteral("grid"));
        if (!grid || !flickable)
            return;
        grid->setViews(f.model->pageViews());
        grid->reload();
        window->show();
        // The window takes its size, and the items theirs, from its first events.
        QElapsedTimer waited;
        waited.start();
        while (!window->isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        window->grabWindow();
    }
    QString error;
    QString problem() const {
        if (!window)
            return QStringLiteral("no window: ") + error;
        if (!grid || !flickable)
            return QStringLiteral("no grid or no Flickable in the window");
        return {};
    }
};

void BM_RoadmapScrollFrame(benchmark::State& state) {
    ScrolledWindow w;
    if (const QString problem = w.problem(); !problem.isEmpty()) {
        state.SkipWithError(qPrintable(problem));
        return;
    }
    const bool scroll = state.range(0) == 1;
    const double start = w.grid->xForDay(QDateTime::currentDateTimeUtc()) - 600;
    // A scroll must show another picture, or the loop would time a frame
    // that repaints nothing.
    w.flickable->setProperty("contentX", start - 40);
    const QImage before = w.window->grabWindow();
    w.flickable->setProperty("contentX", start);
    if (w.window->grabWindow() == before) {
        state.SkipWithError("a scroll did not repaint the timeline");
        return;
    }
    double x = start;
    qsizetype frames = 0;
    for (auto _ : state) {
        if (scroll) {
            x = x + 40 > start + 4000 ? start : x + 40;
            w.flickable->setProperty("contentX", x);
        }
        benchmark::DoNotOptimize(w.window->grabWindow());
        ++frames;
    }
    state.counters["frames"] = double(frames);
}
// 0: the same frame again (the floor), 1: a scroll of 40 points and its frame.
BENCHMARK(BM_RoadmapScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RoadmapDragStep(benchmark::State& state) {
    Timeline t;
    // From the axis's start, so the first bar is right of the gutter and the press takes it.
    t.flickable->setProperty("contentX", 0.0);
    QImage image(QSize(1600, 760), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        t.grid.paintSlice(&painter, QRectF(t.grid.scrollPosition(), QSizeF(1600, 760)));
    }
    const TimelineBar first = t.grid.bars().first();
    t.grid.press(first.rect.center(), 1);
    if (!t.grid.dragging()) {
        state.SkipWithError("the press took no bar");
        return;
    }
    int n = 0;
    for (auto _ : state)
        t.grid.dragTo(first.rect.center() + QPointF(double(n++ % 200), 0));
    t.grid.key(Qt::Key_Escape);
}
BENCHMARK(BM_RoadmapDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace

// The timeline paints text, which needs a GUI application (offscreen).
QIRO_GUI_BENCHMARK_MAIN()
