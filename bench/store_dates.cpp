// Store date, day-plan and reminder benchmarks over one generated store
// (fixed seed, Europe/Berlin, clock pinned at 2026-03-10 08:00): 10,000 tasks in
// 60 projects (one archived), half due between 30 days ago and 150 days ahead (a
// third of those at a time of day), a fifth completed; 2,000 day blocks of 15 to
// 90 minutes, about ten a day over 200 days; 1,000 stored reminders (relative,
// absolute and snoozes) and 200 tasks left out of the default reminder.
//
//   BM_MoveDueWithBlocks     moveDueWithBlocks of a task with a start date and
//                            blocks on three days, its due alternating between
//                            Thursday and Friday: plan the block moves against the
//                            2,000 blocks, two block changes and the task update.
//   BM_PlaceBatchOf20        placeBlocks of 20 blocks (20 tasks over 5 days, 4 a
//                            day, in December) checked against every stored block and each other,
//                            stored as one change; the store is put back between
//                            iterations outside the timing.
//   BM_RemindersNext7Days    scheduledReminders from now to 7 days ahead over the
//                            whole store (stored and default reminders, exclusions).
//   BM_RemindersAllUpcoming  the same without an end: every firing after now.
//   BM_DayBlocksOfOneDay     dayBlocks of one day (the filter over all blocks and
//                            the sort by start), what the day grid asks per redraw.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QtBenchmarkMain.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace qiro;

const QString kZone = QStringLiteral("Europe/Berlin");
const QString kFile = QStringLiteral("/bench/Qiro/store.json");
const CivilCalendar& calendar() {
    static const CivilCalendar c(kZone, 2);
    return c;
}
Instant dayAt(int year, int month, int day, int hour = 0, int minute = 0) {
    return calendar().instant(CivilDate{year, month, day}, hour, minute);
}
const Instant kNow = dayAt(2026, 3, 10, 8);

struct World {
    Snapshot document;
    QUuid mover;                // the task whose due moves
    QList<QUuid> batchTasks;    // open tasks without blocks, for the batch
};

World makeWorld() {
    std::mt19937 rng(20260310);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const CivilCalendar& cal = calendar();
    const Instant today = cal.startOfDay(kNow);
    World w;
    Snapshot& s = w.document;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int p = 0; p < 60; ++p) {
        Project project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue, p, false, false);
        if (p == 59)
            project.archived = true;
        s.projects.append(project);
    }
    s.tasks.reserve(10'000);
    for (int i = 0; i < 10'000; ++i) {
        TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), Priority::p4,
                   s.projects[pick(static_cast<int>(s.projects.size()))].id, std::nullopt, {}, std::nullopt, today, i,
                   i);
        if (pick(2) == 0) {
            const Instant day = cal.addingDays(today, pick(180) - 30);
            const bool timed = pick(3) == 0;
            t.setDue(Due(timed ? cal.instant(cal.date(day), 8 + pick(10), 15 * pick(4)) : day, timed,
                         QStringLiteral("words"), false));
        }
        if (pick(5) == 0)
            t.setCompletedAt(today);
        s.tasks.append(t);
    }

    // The task that moves: Monday 9 to Friday 13, with blocks on Mon, Wed and Fri.
    TaskItem mover(QUuid::createUuid(), QStringLiteral("Mover"), QString(), Priority::p2, s.projects[1].id,
                   std::nullopt, {}, Due(dayAt(2026, 3, 13, 16), true, QStringLiteral("friday 4pm"), false), today,
                   0, 0);
    mover.setStartDate(dayAt(2026, 3, 9));
    s.tasks.append(mover);
    w.mover = mover.id();
    const DayBlock::Kind moverKind = DayBlock::Kind::task(mover.id());
    s.dayBlocks.append(DayBlock(QUuid::createUuid(), dayAt(2026, 3, 9), DaySpan{480, 540}, moverKind));
    s.dayBlocks.append(DayBlock(QUuid::createUuid(), dayAt(2026, 3, 11), DaySpan{540, 600}, moverKind));
    s.dayBlocks.append(DayBlock(QUuid::createUuid(), dayAt(2026, 3, 13), DaySpan{600, 660}, moverKind));

    // About ten blocks a day over 200 days, placed where they fit.
    QHash<double, QList<DaySpan>> takenByDay;
    QSet<QPair<QUuid, double>> taskDays;
    for (const DayBlock& b : s.dayBlocks)
        takenByDay[b.day.secondsSince2001].append(b.span);
    while (s.dayBlocks.size() < 2'000) {
        const Instant day = cal.addingDays(today, pick(200) - 20);
        const TaskItem& t = s.tasks[pick(10'000)];
        if (t.isCompleted() || taskDays.contains({t.id(), day.secondsSince2001}))
            continue;
        QList<DaySpan>& taken = takenByDay[day.secondsSince2001];
        const std::optional<DaySpan> span =
            DayPlacement::nearestFreeSpan(15 * (1 + pick(6)), 480 + 15 * pick(40), taken);
        if (!span)
            continue;
        taken.append(*span);
        taskDays.insert({t.id(), day.secondsSince2001});
        const DayBlock::Kind kind =
            pick(10) == 0 ? DayBlock::Kind::ghost(QStringLiteral("Hold")) : DayBlock::Kind::task(t.id());
        s.dayBlocks.append(DayBlock(QUuid::createUuid(), day, *span, kind));
    }

    for (int i = 0; i < 1'000; ++i) {
        const TaskItem& t = s.tasks[pick(10'000)];
        const int kind = pick(3);
        if (kind == 0)
            s.reminders.append(Reminder(QUuid::createUuid(), t.id(), Reminder::Kind::relative(15 * pick(8))));
        else
            s.reminders.append(Reminder(QUuid::createUuid(), t.id(),
                                        Reminder::Kind::absolute(kNow.adding(3600.0 * pick(24 * 30))),
                                        kind == 2 ? std::optional<bool>(true) : std::nullopt));
    }
    for (int i = 0; i < 200; ++i)
        s.reminderSettings.excludedTaskIDs.insert(s.tasks[pick(10'000)].id());

    // Twenty open tasks in active projects with no blocks, for the batch (days far ahead are empty).
    for (const TaskItem& t : s.tasks) {
        if (w.batchTasks.size() == 20)
            break;
        if (!t.isCompleted() && t.projectID() != s.projects[60].id && !t.due())
            w.batchTasks.append(t.id());
    }
    return w;
}

const World& world() {
    static const World w = makeWorld();
    return w;
}

std::unique_ptr<Store> openStore() {
    auto disk = std::make_shared<InMemoryDisk>();
    disk->put(kFile, world().document);
    return std::make_unique<Store>(kFile, calendar(), std::make_shared<InMemoryOpener>(disk), nullptr,
                                   [] { return kNow; });
}

void BM_MoveDueWithBlocks(benchmark::State& state) {
    std::unique_ptr<Store> store = openStore();
    const QUuid mover = world().mover;
    const Instant thursday = dayAt(2026, 3, 12);
    const Instant friday = dayAt(2026, 3, 13);
    bool toThursday = true;
    for (auto _ : state) {
        const bool moved = store->moveDueWithBlocks(mover, toThursday ? thursday : friday, false,
                                                    toThursday ? QStringLiteral("thursday") : QStringLiteral("friday"));
        if (!moved) {
            state.SkipWithError("the move was refused");
            break;
        }
        toThursday = !toThursday;
    }
}
BENCHMARK(BM_MoveDueWithBlocks)->Unit(benchmark::kMicrosecond);

void BM_PlaceBatchOf20(benchmark::State& state) {
    std::unique_ptr<Store> store = openStore();
    QList<DayBlock> batch;
    for (int i = 0; i < 20; ++i) {
        const Instant day = dayAt(2026, 12, 1 + i / 4);  // after the generated blocks
        batch.append(DayBlock(QUuid::createUuid(), day, DaySpan{480 + 60 * (i % 4), 525 + 60 * (i % 4)},
                              DayBlock::Kind::task(world().batchTasks.at(i))));
    }
    const Snapshot before = store->snapshot();
    for (auto _ : state) {
        if (!store->placeBlocks(batch)) {
            state.SkipWithError("the batch was refused");
            break;
        }
        state.PauseTiming();
        store->setSnapshot(before);  // the tasks are unchanged, so the index still holds
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceBatchOf20)->Unit(benchmark::kMicrosecond);

void BM_RemindersNext7Days(benchmark::State& state) {
    std::unique_ptr<Store> store = openStore();
    std::size_t firings = 0;
    for (auto _ : state) {
        const QList<ScheduledReminder> list = store->scheduledReminders(kNow, kNow.adding(7 * 86400.0));
        firings = static_cast<std::size_t>(list.size());
        benchmark::DoNotOptimize(list.constData());
    }
    state.counters["firings"] = static_cast<double>(firings);
}
BENCHMARK(BM_RemindersNext7Days)->Unit(benchmark::kMicrosecond);

void BM_RemindersAllUpcoming(benchmark::State& state) {
    std::unique_ptr<Store> store = openStore();
    std::size_t firings = 0;
    for (auto _ : state) {
        const QList<ScheduledReminder> list = store->scheduledReminders(kNow);
        firings = static_cast<std::size_t>(list.size());
        benchmark::DoNotOptimize(list.constData());
    }
    state.counters["firings"] = static_cast<double>(firings);
}
BENCHMARK(BM_RemindersAllUpcoming)->Unit(benchmark::kMicrosecond);

void BM_DayBlocksOfOneDay(benchmark::State& state) {
    std::unique_ptr<Store> store = openStore();
    const Instant day = dayAt(2026, 3, 20);
    std::size_t count = 0;
    for (auto _ : state) {
        const QList<DayBlock> blocks = store->dayBlocks(day);
        count = static_cast<std::size_t>(blocks.size());
        benchmark::DoNotOptimize(blocks.constData());
    }
    state.counters["blocks"] = static_cast<double>(count);
}
BENCHMARK(BM_DayBlocksOfOneDay)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN()
