// Undo in the application model, on a store of 10,000 tasks (fixed seed: 50
// projects, three in ten tasks a subtask, comments and reminders on some),
// with an in-memory store file and a manual scheduler whose clock never moves.
// Saves requested by the edits never run (the event loop does not turn); the
// blocking save inside each Undo and Redo does, to the in-memory disk.
//
//   BM_UndoableEditWithToast   undoableEdit of a one-task title change with a
//                              toast: snapshot, change, delta, step, toast.
//   BM_UndoThenRedo            Undo and then Redo of such a step (each a
//                              restore of the store plus the inverse step);
//                              the counter gives the time of one of the two.
//   BM_DeleteFiftySubtasksAndUndo  deleteTasks of a task with 50 subtasks and
//                              their comments and reminders, then its Undo.
//   BM_MoveSelection           moving selectedTask between two rows while all
//                              10,000 rows hold a mark; the counter shows how
//                              many marks were told (two per move).

#include "app/support/doubles/ManualScheduler.h"
#include "BenchProjects.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Selection/RowMark.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Selection/Selection.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <QSet>
#include <QVariant>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kTasks = 10'000;

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QList<QUuid> tasks;
    QUuid family;  // a task with 50 subtasks

    Fixture() {
        std::mt19937 rng(20260509);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        Snapshot s;
        bench::addInboxAndFiftyProjects(s);
        const Instant created{790'000'000};
        for (int i = 0; i < kTasks; ++i) {
            const Project& project = s.projects.at(pick(s.projects.size()));
            std::optional<QUuid> parent;
            if (i > 0 && pick(10) < 3) {
                const TaskItem& candidate = s.tasks.at(pick(int(s.tasks.size())));
                if (candidate.projectID() == project.id)
                    parent = candidate.id();
            }
            TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), Priority::p4, project.id,
                       parent, {}, std::nullopt, created, i, i);
            s.tasks.append(t);
            tasks.append(t.id());
            if (pick(20) == 0)
                s.comments.append(Comment(QUuid::createUuid(), t.id(), QStringLiteral("note"), Comment::Author::user,
                                          created));
            if (pick(10) == 0)
                s.reminders.append(Reminder(QUuid::createUuid(), t.id(), Reminder::Kind::relative(10)));
        }
        const TaskItem head(QUuid::createUuid(), QStringLiteral("Plan the move"), QString(), Priority::p2,
                            Project::inboxID(), std::nullopt, {}, std::nullopt, created, -1, -1);
        s.tasks.append(head);
        family = head.id();
        for (int k = 0; k < 50; ++k) {
            const TaskItem sub(QUuid::createUuid(), QStringLiteral("Step %1").arg(k), QString(), Priority::p4,
                               Project::inboxID(), head.id(), {}, std::nullopt, created, k, k);
            s.tasks.append(sub);
            s.comments.append(Comment(QUuid::createUuid(), sub.id(), QStringLiteral("detail"), Comment::Author::user,
                                      created));
            s.reminders.append(Reminder(QUuid::createUuid(), sub.id(), Reminder::Kind::relative(30)));
        }
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<InMemoryOpener>(disk),
                                        nullptr, [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
    }

    void retitle(const QUuid& id, const QString& title) {
        model->undoToasts()->undoableEdit(QStringLiteral("Edit title"), QStringLiteral("Renamed"),
                                          [&] { store->update(id, [&](TaskItem& t) { t.setContent(title); }); });
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_UndoableEditWithToast(benchmark::State& state) {
    Fixture& f = fixture();
    int n = 0;
    for (auto _ : state) {
        ++n;
        f.retitle(f.tasks.at(n % kTasks), QStringLiteral("Edited %1").arg(n));
    }
    f.model->undoToasts()->undoManager()->removeAllActions();
}
BENCHMARK(BM_UndoableEditWithToast)->Unit(benchmark::kMicrosecond);

void BM_UndoThenRedo(benchmark::State& state) {
    Fixture& f = fixture();
    static int run = 0;  // the library calls this more than once
    f.retitle(f.tasks.at(kTasks / 2), QStringLiteral("To undo %1").arg(++run));
    if (!f.model->undoToasts()->undoManager()->canUndo())
        state.SkipWithError("no step to undo");
    for (auto _ : state) {
        f.model->undoToasts()->undo();
        f.model->undoToasts()->redo();
    }
    state.counters["per_undo_or_redo_us"] =
        benchmark::Counter(2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
    f.model->undoToasts()->undoManager()->removeAllActions();
}
BENCHMARK(BM_UndoThenRedo)->Unit(benchmark::kMillisecond);

void BM_DeleteFiftySubtasksAndUndo(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.model->deletion()->deleteTasks(QSet<QUuid>{f.family});
        f.model->undoToasts()->undo();
    }
    if (!f.store->task(f.family) || f.store->children(f.family).size() != 50)
        state.SkipWithError("the deletion was not undone");
    f.model->undoToasts()->undoManager()->removeAllActions();
}
BENCHMARK(BM_DeleteFiftySubtasksAndUndo)->Unit(benchmark::kMillisecond);

void BM_MoveSelection(benchmark::State& state) {
    Fixture& f = fixture();
    int told = 0;
    for (const QUuid& id : f.tasks)
        QObject::connect(f.model->selection()->rowMark(id), &RowMark::currentChanged, [&told] { ++told; });
    const QUuid a = f.tasks.at(10);
    const QUuid b = f.tasks.at(9000);
    bool toA = false;
    for (auto _ : state) {
        toA = !toA;
        f.model->selection()->setSelectedTask(toA ? a : b);
    }
    state.counters["marks_told_per_move"] = double(told) / double(state.iterations());
    for (const QUuid& id : f.tasks)
        QObject::disconnect(f.model->selection()->rowMark(id), &RowMark::currentChanged, nullptr, nullptr);
}
BENCHMARK(BM_MoveSelection)->Unit(benchmark::kNanosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN();
