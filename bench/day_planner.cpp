// The day planner on a store of 10,000 tasks holding 2,000 blocks (fixed
// seed), an in-memory store file and a pinned clock.
//
//   BM_GridPaint           painting 900 x 736 at device pixel ratio 2 with 50
//                          blocks and 30 events (target 8 ms).
//   BM_DragMove            one drag move: drop target, landing, repaint
//                          request (target 2 ms).
//   BM_HoverNoChange       a hover move inside the same block (target 0.1 ms).
//   BM_GridUpdate          update with 50 blocks once the checkboxes exist
//                          (target 1 ms).
//   BM_TodayUndated        the Today page's undated list (target 5 ms).
//   BM_IcsColdFolder       a cold folder of 5,000 events, 200 repeating
//                          (target 300 ms).
//   BM_IcsWarmDay          a day query on the warm folder (target 2 ms).
//   BM_DayBlockCommand     the block command without its saves (target 5 ms).

#include "app/support/doubles/ManualScheduler.h"
#include "GuiBenchmarkMain.h"
#include "Qiro/DayPlanner/DayBlockDragText.h"
#include "Qiro/DayPlanner/DayBlockReply.h"
#include "Qiro/DayPlanner/DayGridCanvas.h"
#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Platform/IcsCalendarSource.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/PageViews/PageViews.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <QVariant>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kTasks = 10'000;
constexpr int kBlockDays = 100;  // 20 blocks a day

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    CivilCalendar calendar{QStringLiteral("Europe/Berlin")};
    Instant now;
    Instant today;
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QList<QUuid> tasks;

    Fixture() {
        today = calendar.instant(CivilDate{2026, 5, 5});
        now = today.adding(10.5 * 3600);
        std::mt19937 rng(20261214);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        Snapshot s;
        s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
        QList<QUuid> projects;
        for (int p = 0; p < 40; ++p) {
            s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue,
                                      p + 1, false, false));
            projects.append(s.projects.last().id);
        }
        for (int i = 0; i < kTasks; ++i) {
            std::optional<Due> due;
            if (pick(3) == 0)
                due = Due(calendar.addingDays(today, pick(60) - 20), false, {}, false);
            TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1 with a title").arg(i), QString(),
                       *priorityFromRaw(1 + pick(4)), projects.at(pick(40)), std::nullopt, {}, due,
                       Instant{790'000'000}, i, i);
            s.tasks.append(t);
            tasks.append(t.id());
        }
        // 2,000 blocks: 20 on each of 100 days around today (every 30 minutes).
        int next = 0;
        for (int d = 0; d < kBlockDays; ++d) {
            const Instant day = calendar.addingDays(today, d - 50);
            for (int b = 0; b < 20; ++b) {
                const std::int64_t start = 480 + b * 30;
                s.dayBlocks.append(DayBlock(QUuid::createUuid(), day, {start, start + 30},
                                            b % 5 == 4 ? DayBlock::Kind::ghost(QStringLiteral("Focus"))
                                                       : DayBlock::Kind::task(tasks.at(next++))));
            }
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

    // 50 blocks (20 of the store's day plus 30 more) and 30 events, half-width overlaps allowed.
    QList<DayBlock> fiftyBlocks() const {
        QList<DayBlock> blocks = store->dayBlocks(today);
        for (int i = 0; blocks.size() < 50; ++i)
            blocks.append(DayBlock(QUuid::createUuid(), today, {480 + (i % 40) * 15, 495 + (i % 40) * 15},
                                   DayBlock::Kind::task(tasks.at(5000 + i))));
        return blocks;
    }
    QList<DayEvent> thirtyEvents() const {
        QList<DayEvent> events;
        for (int i = 0; i < 30; ++i)
            events.append(DayEvent(QStringLiteral("Meeting %1").arg(i), {480 + i * 20, 495 + i * 20}));
        return events;
    }
};

void BM_GridPaint(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    DayGridView grid;
    grid.setSize(QSizeF(900, 736));
    grid.update(f.model->pageViews(), f.today, f.fiftyBlocks(), f.thirtyEvents());
    QImage image(QSize(1800, 1472), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        QPainter painter(&image);
        PainterDayGridCanvas canvas(painter);
        grid.draw(canvas);
    }
}
BENCHMARK(BM_GridPaint)->Unit(benchmark::kMillisecond);

void BM_DragMove(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    DayGridView grid;
    grid.setSize(QSizeF(900, 736));
    grid.update(f.model->pageViews(), f.today, f.store->dayBlocks(f.today), f.thirtyEvents());
    const QString text = f.tasks.at(9000).toString(QUuid::WithoutBraces).toUpper();
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.dragMoved(text, QPointF(300, 20 + (n++ % 700))));
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMicrosecond);

void BM_HoverNoChange(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    DayGridView grid;
    grid.setSize(QSizeF(900, 736));
    grid.update(f.model->pageViews(), f.today, f.fiftyBlocks(), f.thirtyEvents());
    int n = 0;
    for (auto _ : state)
        grid.hoverTo(QPointF(300 + (n++ % 2), 100));
}
BENCHMARK(BM_HoverNoChange)->Unit(benchmark::kMicrosecond);

void BM_GridUpdate(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    DayGridView grid;
    grid.setSize(QSizeF(900, 736));
    const QList<DayBlock> blocks = f.fiftyBlocks();
    const QList<DayEvent> events = f.thirtyEvents();
    grid.update(f.model->pageViews(), f.today, blocks, events);
    for (auto _ : state)
        grid.update(f.model->pageViews(), f.today, blocks, events);
}
BENCHMARK(BM_GridUpdate)->Unit(benchmark::kMicrosecond);

void BM_TodayUndated(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    f.model->page()->setDestination(Destination::fixed(Destination::Kind::today));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.model->dayPlanner()->undatedToPlace(f.today));
}
BENCHMARK(BM_TodayUndated)->Unit(benchmark::kMillisecond);

QByteArray eventText(int i, bool repeating) {
    const int day = 1 + i % 28;
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:ev-"
        + QByteArray::number(i) + "\r\nSUMMARY:Event " + QByteArray::number(i)
        + "\r\nDTSTART;TZID=Europe/Berlin:202605" + QByteArray::number(day).rightJustified(2, '0') + "T"
        + QByteArray::number(8 + i % 9).rightJustified(2, '0') + "0000\r\nDURATION:PT45M\r\n";
    if (repeating)
        text += "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR\r\nEXDATE;TZID=Europe/Berlin:20260601T090000\r\n";
    return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

struct IcsFolder {
    QTemporaryDir dir;
    IcsFolder() {
        for (int i = 0; i < 5000; ++i) {
            const QString sub = dir.filePath(QStringLiteral("cal%1").arg(i % 5));
            QDir().mkpath(sub);
            QFile file(sub + QStringLiteral("/event-%1.ics").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(eventText(i, i < 200));
        }
    }
    static IcsFolder& shared() {
        static IcsFolder f;
        return f;
    }
};

void BM_IcsColdFolder(benchmark::State& state) {
    IcsFolder& folder = IcsFolder::shared();
    const CivilCalendar berlin(QStringLiteral("Europe/Berlin"));
    const Instant day = berlin.instant(CivilDate{2026, 5, 6});
    for (auto _ : state) {
        IcsCalendarSource source({folder.dir.path(), {}, {}});
        benchmark::DoNotOptimize(source.events(day, berlin.startOfNextDay(day), berlin));
    }
}
BENCHMARK(BM_IcsColdFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IcsWarmDay(benchmark::State& state) {
    IcsFolder& folder = IcsFolder::shared();
    const CivilCalendar berlin(QStringLiteral("Europe/Berlin"));
    IcsCalendarSource source({folder.dir.path(), {}, {}});
    Instant day = berlin.instant(CivilDate{2026, 5, 6});
    (void)source.events(day, berlin.startOfNextDay(day), berlin);
    for (auto _ : state)
        benchmark::DoNotOptimize(source.events(day, berlin.startOfNextDay(day), berlin));
}
BENCHMARK(BM_IcsWarmDay)->Unit(benchmark::kMillisecond);

void BM_DayBlockCommand(benchmark::State& state) {
    Fixture& f = Fixture::shared();
    int n = 0;
    for (auto _ : state) {
        DayBlockReply reply;
        // A name no task has: the scan of 10,000 titles, then the fit check refuses 07:00.
        benchmark::DoNotOptimize(
            f.model->dayPlanner()->dayBlockCommand(QStringLiteral("block 7am-8am for Task %1 missing task").arg(n++), &reply));
    }
}
BENCHMARK(BM_DayBlockCommand)->Unit(benchmark::kMillisecond);

}  // namespace

// The grid paints text, which needs a GUI application (offscreen).
QIRO_GUI_BENCHMARK_MAIN()
