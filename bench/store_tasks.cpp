// Task operation benchmarks on a store of 10,000 tasks, generated with a fixed
// seed: 20 projects with 4 sections each, every fourth task a subtask, half the
// tasks due within a year, a tenth completed, a comment per twenty tasks and a
// reminder per ten. The calendar is Europe/Berlin; the clock is pinned. Saves
// are requested but never run (the event loop does not turn), so each figure
// excludes the save.
//
//   BM_QuickAdd               one quick add of "Call Dad tomorrow 6pm p2 #Project 3
//                             @errand remind 1h before": parse, project and label
//                             lookups, the appended task, its reminder, index insert.
//   BM_CompleteOneOff         completing one open top-level task (record, kept
//                             changes, index patch); a fresh task each iteration.
//   BM_CompleteRepeating      completing one "every day" task, which moves on to its
//                             next date and stays open, so the same task serves
//                             every iteration.
//   BM_MoveTask               moving one task between two siblings of a 20-task list
//                             (a key between its neighbours).
//   BM_Indent                 indenting a task under the sibling above (setParent,
//                             the parent's expansion, the subtree walk); the outdent
//                             that resets it runs outside the timing.
//   BM_DeltaRecordAndApply    TalkStoreDelta::between of the documents before and
//                             after one task edit, then apply of that delta onto the
//                             later document (the undo of the edit); the restored
//                             documents are dropped outside the timing.
//   BM_DeltaRecord            the record half alone.
//   BM_DeltaApply             the apply half alone, dropping each restored document
//                             inside the timing (10,000 reference counts down).
//   BM_DeltaUndoCheck/I       whether the undo of one added task still fits the
//                             later document (a chat line's Undo, checked as the
//                             transcript shows it): I = 0 walks the tasks, I = 1
//                             looks the touched ones up in the store's index.

#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QtBenchmarkMain.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace qiro;

const QString kZone = QStringLiteral("Europe/Berlin");
const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kTasks = 10'000;

CivilCalendar calendar() {
    return CivilCalendar(kZone, 2);
}

Instant pinnedNow() {
    return calendar().instant(CivilDate{2025, 3, 14}, 9, 0);
}

struct Document {
    Snapshot snapshot;
    QList<QUuid> openTopLevel;   // open tasks without parent or due, for completing
    QList<QUuid> sectionList;    // 20 open top-level tasks of one section, by key
    QUuid repeating;
};

Document makeDocument() {
    std::mt19937 rng(20250314);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const CivilCalendar cal = calendar();
    const Instant base = cal.instant(CivilDate{2025, 1, 1});
    Document d;
    Snapshot& s = d.snapshot;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    QList<QList<QUuid>> sectionsOf;
    for (int p = 0; p < 20; ++p) {
        const Project project(QUuid::createUuid(), QStringLiteral("Project %1").arg(p), ProjectColor::blue, p, false,
                              false);
        s.projects.append(project);
        QList<QUuid> ids;
        for (int k = 0; k < 4; ++k) {
            const ProjectSection section(QUuid::createUuid(), project.id, QStringLiteral("Section %1").arg(k), k,
                                         false);
            s.sections.append(section);
            ids.append(section.id);
        }
        sectionsOf.append(ids);
    }
    s.labels = {QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("errand")};
    s.tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        const int p = 1 + pick(20);
        QUuid projectID = s.projects[p].id;
        std::optional<QUuid> parent;
        std::optional<QUuid> section = sectionsOf[p - 1][pick(4)];
        if (i > 0 && i % 4 == 0) {
            const TaskItem& up = s.tasks[pick(static_cast<int>(s.tasks.size()))];
            parent = up.id();
            projectID = up.projectID();
            section = up.sectionID();
        }
        TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), Priority::p4, projectID, parent,
                   {}, std::nullopt, base, i, i);
        t.setSectionID(section);
        if (pick(2) == 0)
            t.setDue(Due(cal.addingDays(base, pick(365)), false, QStringLiteral("words"), false));
        if (pick(10) == 0) {
            t.setCompletedAt(base);
            t.setStatus(TaskStatus::done);
        }
        if (pick(10) < 3)
            t.setLabels({s.labels[pick(3)]});
        s.tasks.append(t);
        if (i % 20 == 0)
            s.comments.append(
                Comment(QUuid::createUuid(), t.id(), QStringLiteral("note"), Comment::Author::user, base));
        if (i % 10 == 0)
            s.reminders.append(Reminder(QUuid::createUuid(), t.id(), Reminder::Kind::relative(15)));
        if (!parent && !t.isCompleted() && !t.due())
            d.openTopLevel.append(t.id());
    }
    // One section list of 20 siblings for moving and indenting.
    const QUuid listProject = s.projects[1].id;
    const QUuid listSection = QUuid::createUuid();
    s.sections.append(ProjectSection(listSection, listProject, QStringLiteral("List"), 9, false));
    for (int i = 0; i < 20; ++i) {
        TaskItem t(QUuid::createUuid(), QStringLiteral("Sibling %1").arg(i), QString(), Priority::p4, listProject,
                   std::nullopt, {}, std::nullopt, base, i, i);
        t.setSectionID(listSection);
        s.tasks.append(t);
        d.sectionList.append(t.id());
    }
    TaskItem daily(QUuid::createUuid(), QStringLiteral("Stretch"), QString(), Priority::p4, listProject, std::nullopt,
                   {}, Due(cal.instant(CivilDate{2025, 3, 14}), false, QStringLiteral("every day"), true), base, 0, 0);
    d.repeating = daily.id();
    s.tasks.append(daily);
    return d;
}

const Document& document() {
    static const Document d = makeDocument();
    return d;
}

std::unique_ptr<Store> openStore(const std::shared_ptr<InMemoryDisk>& disk) {
    disk->put(kFile, document().snapshot);
    return std::make_unique<Store>(kFile, calendar(), std::make_shared<InMemoryOpener>(disk), nullptr,
                                   [] { return pinnedNow(); });
}

void finish(std::unique_ptr<Store>& store) {
    store.reset();
    storeWriterQueue().sync();
}

void BM_QuickAdd(benchmark::State& state) {
    auto disk = std::make_shared<InMemoryDisk>();
    auto store = openStore(disk);
    const QString line = QStringLiteral("Call Dad tomorrow 6pm p2 #Project 3 @errand remind 1h before");
    for (auto _ : state) {
        std::optional<TaskItem> added = store->quickAdd(line);
        benchmark::DoNotOptimize(added);
    }
    finish(store);
}
BENCHMARK(BM_QuickAdd)->Unit(benchmark::kMicrosecond);

void BM_CompleteOneOff(benchmark::State& state) {
    auto disk = std::make_shared<InMemoryDisk>();
    auto store = openStore(disk);
    const QList<QUuid>& ids = document().openTopLevel;
    qsizetype next = 0;
    for (auto _ : state) {
        if (next == ids.size()) {
            state.PauseTiming();
            for (const QUuid& id : ids)
                store->uncomplete(id);
            next = 0;
            state.ResumeTiming();
        }
        store->complete(ids[next++]);
    }
    finish(store);
}
BENCHMARK(BM_CompleteOneOff)->Unit(benchmark::kMicrosecond);

void BM_CompleteRepeating(benchmark::State& state) {
    auto disk = std::make_shared<InMemoryDisk>();
    auto store = openStore(disk);
    for (auto _ : state)
        store->complete(document().repeating);
    finish(store);
}
BENCHMARK(BM_CompleteRepeating)->Unit(benchmark::kMicrosecond);

void BM_MoveTask(benchmark::State& state) {
    auto disk = std::make_shared<InMemoryDisk>();
    auto store = openStore(disk);
    const QList<QUuid>& ids = document().sectionList;
    qsizetype n = 0;
    for (auto _ : state) {
        // The caller's shown list, as a page builds it from the store.
        QList<TaskItem> shown = store->tasksInPageOrder(ids);
        std::sort(shown.begin(), shown.end(),
                  [](const TaskItem& a, const TaskItem& b) { return a.childOrder() < b.childOrder(); });
        const QUuid mover = shown[(n * 7) % shown.size()].id();
        store->moveTask({mover}, shown, (n * 11) % (shown.size() + 1), &TaskFields::childOrder);
        ++n;
    }
    finish(store);
}
BENCHMARK(BM_MoveTask)->Unit(benchmark::kMicrosecond);

void BM_Indent(benchmark::State& state) {
    auto disk = std::make_shared<InMemoryDisk>();
    auto store = openStore(disk);
    const QUuid second = document().sectionList[1];
    for (auto _ : state) {
        if (!store->indent(second))
            state.SkipWithError("indent refused");
        state.PauseTiming();
        store->outdent(second);
        state.ResumeTiming();
    }
    finish(store);
}
BENCHMARK(BM_Indent)->Unit(benchmark::kMicrosecond);

void BM_DeltaRecordAndApply(benchmark::State& state) {
    const Snapshot& before = document().snapshot;
    Snapshot after = before;
    after.tasks[kTasks / 2].setContent(QStringLiteral("Edited"));
    // Dropping a restored document is the business of whoever replaces it (the
    // store drops its old one either way), so results are dropped untimed.
    std::vector<std::optional<Snapshot>> kept;
    kept.reserve(64);
    for (auto _ : state) {
        const TalkStoreDelta delta = TalkStoreDelta::between(before, after);
        kept.push_back(delta.apply(after));
        if (!kept.back())
            state.SkipWithError("apply refused");
        if (kept.size() == 64) {
            state.PauseTiming();
            kept.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DeltaRecordAndApply)->Unit(benchmark::kMicrosecond);

void BM_DeltaRecord(benchmark::State& state) {
    const Snapshot& before = document().snapshot;
    Snapshot after = before;
    after.tasks[kTasks / 2].setContent(QStringLiteral("Edited"));
    for (auto _ : state) {
        TalkStoreDelta delta = TalkStoreDelta::between(before, after);
        benchmark::DoNotOptimize(delta);
    }
}
BENCHMARK(BM_DeltaRecord)->Unit(benchmark::kMicrosecond);

void BM_DeltaApply(benchmark::State& state) {
    const Snapshot& before = document().snapshot;
    Snapshot after = before;
    after.tasks[kTasks / 2].setContent(QStringLiteral("Edited"));
    const TalkStoreDelta delta = TalkStoreDelta::between(before, after);
    for (auto _ : state) {
        std::optional<Snapshot> undone = delta.apply(after);
        benchmark::DoNotOptimize(undone);
    }
}
BENCHMARK(BM_DeltaApply)->Unit(benchmark::kMicrosecond);

void BM_DeltaUndoCheck(benchmark::State& state) {
    const Snapshot& before = document().snapshot;
    Snapshot after = before;
    after.tasks.append(TaskItem(QUuid::createUuid(), QStringLiteral("Milk"), QString(), Priority::p4,
                                before.projects[1].id, std::nullopt, {}, std::nullopt, pinnedNow(), 0, 0));
    const TalkStoreDelta delta = TalkStoreDelta::between(before, after);
    const StoreIndex index = StoreIndex::build(after, calendar());
    const StoreIndex* lookup = state.range(0) ? &index : nullptr;
    for (auto _ : state) {
        if (!delta.fits(after, lookup))
            state.SkipWithError("the undo no longer fits");
    }
}
BENCHMARK(BM_DeltaUndoCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN()
