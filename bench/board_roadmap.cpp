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
//   BM_RoadmapDragStep      one drag step without the paint.

#include "GuiBenchmarkMain.h"
#include "Qiro/Boards/BoardColumnModel.h"
#include "Qiro/Boards/BoardDrop.h"
#include "Qiro/Boards/CollectionBoardModel.h"
#include "Qiro/Boards/ProjectBoardModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Roadmap/SimpleTimelineGrid.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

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
    f.model->setDestination(Destination::project(f.boardProject));
    f.model->setPageLayout(ProjectLayout::board);
    ProjectBoardModel board;
    board.setProjectID(text(f.boardProject));
    board.setModel(f.model.get());
    std::vector<std::unique_ptr<BoardColumnModel>> columns;
    for (const QUuid& section : f.sections) {
        columns.push_back(std::make_unique<BoardColumnModel>());
        columns.back()->setProjectID(text(f.boardProject));
        columns.back()->setSectionID(text(section));
        columns.back()->setModel(f.model.get());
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
    f.model->setDestination(Destination::project(f.boardProject));
    f.model->setPageLayout(ProjectLayout::board);
    const QList<ProjectSection> all = f.store->sections(f.boardProject, false);
    const ProjectSection section = all.first();
    const QList<TaskItem> shown = f.model->boardColumn(section).shown();
    QHash<QUuid, QRectF> frames;
    for (qsizetype i = 0; i < shown.size(); ++i)
        frames.insert(shown.at(i).id(), QRectF(0, 48.0 * double(i), 200, 40));
    for (qsizetype i = 0; i <= shown.size(); ++i)
        f.model->landingMark(section.id, i);
    f.model->setDraggedBoardTask(f.boardTasks.last());
    int n = 0;
    for (auto _ : state) {
        const double y = 48.0 * double(n++ % 250) + 5;
        BoardDrop::land(*f.model, section, shown, frames, y);
    }
    f.model->setDraggedBoardTask(std::nullopt);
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
    f.model->setDestination(Destination::fixed(Destination::Kind::upcoming));
    f.model->setPageLayout(ProjectLayout::board);
    qsizetype groups = 0;
    for (auto _ : state) {
        groups = CollectionBoardModel::groups(*f.model).size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_CollectionGroups)->Unit(benchmark::kMillisecond);

struct Timeline {
    Fixture& f = Fixture::shared();
    QQuickItem flickable;
    SimpleTimelineGrid grid;
    Timeline() {
        f.model->setDestination(Destination::fixed(Destination::Kind::upcoming));
        f.model->setPageLayout(ProjectLayout::roadmap);
        flickable.setSize(QSizeF(1600, 760));
        flickable.setProperty("contentX", 0.0);
        flickable.setProperty("contentY", 0.0);
        grid.setSize(QSizeF(1600, 760));
        grid.setFlickable(&flickable);
        grid.setModel(f.model.get());
        grid.reload();  // the first update, which the window runs at the end of the turn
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
    t.flickable.setProperty("contentX", t.grid.xForDay(QDateTime::currentDateTimeUtc()) - 600);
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

void BM_RoadmapDragStep(benchmark::State& state) {
    Timeline t;
    // From the axis's start, so the first bar is right of the gutter and the press takes it.
    t.flickable.setProperty("contentX", 0.0);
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
