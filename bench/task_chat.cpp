// The task conversation on a store of 10,000 tasks (fixed seed).
//
//   BM_RowState                the face of one task's row
//   BM_ShownResult             the hand-off state one task shows
//   BM_MoveSelection           one arrow key through a 10,000-task page
//   BM_LocalRoad               the local grammar and the quick answers of one message
//   BM_ContextAndInstructions  the context object of a task with 500 comments
//   BM_CompileTaskContext      what Kiv reads of a task: About me, a brief, an 8,000-byte description
//                              and 30 subtasks, written as JSON
//
// The page order is the list page's (the fake page here hands the list over
// as it is), so BM_MoveSelection measures the move itself.

#include "app/support/doubles/ManualScheduler.h"
#include "BenchProjects.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatContext.h"
#include "Qiro/TaskChat/TaskChatGrammar.h"
#include "Qiro/TaskChat/TaskChatReplies.h"
#include "Qiro/TaskDetail/TaskContext.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kTasks = 10'000;

class BenchPage final : public CurrentPageTasks {
public:
    QList<QUuid> order;
    bool shows(const QUuid& id) const override { return order.contains(id); }
    QList<QUuid> taskOrder() const override { return order; }
    void updatePageMark(const QUuid&) override {}
};

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::shared_ptr<BenchPage> page = std::make_shared<BenchPage>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QList<QUuid> tasks;
    QUuid busy;  // 500 comments and 30 subtasks

    Fixture() {
        Snapshot s;
        bench::addInboxAndFiftyProjects(s);
        tasks = bench::addErrands(s, kTasks);
        busy = tasks.at(42);
        for (int i = 0; i < 30; ++i) {
            TaskItem t(QUuid::createUuid(), QStringLiteral("Step %1").arg(i), QString(), Priority::p4,
                       s.tasks.at(42).projectID(), busy, {}, std::nullopt, Instant{790'000'000}, i, i);
            s.tasks.append(t);
        }
        for (int i = 0; i < 500; ++i)
            s.comments.append(Comment(QUuid::createUuid(), busy, QStringLiteral("Comment %1 ").arg(i).repeated(20),
                                      i % 2 ? Comment::Author::agent : Comment::Author::user, Instant{790'000'000.0 + i}));
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("Europe/Berlin")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        services.page = page;
        model = std::make_unique<AppModel>(*store, std::nullopt, std::move(services));
        page->order = tasks;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_RowState(benchmark::State& state) {
    Fixture& f = fixture();
    const TaskItem task = *f.store->task(f.tasks.at(77));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.model->rows()->rowState(task));
}
BENCHMARK(BM_RowState);

void BM_ShownResult(benchmark::State& state) {
    Fixture& f = fixture();
    const QUuid id = f.tasks.at(77);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.model->handoffs()->shownResult(id));
}
BENCHMARK(BM_ShownResult);

void BM_MoveSelection(benchmark::State& state) {
    Fixture& f = fixture();
    f.model->selection()->setSelectedTask(f.tasks.at(5'000));
    int step = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.model->sidePane()->moveSelection(step));
        step = -step;
    }
}
BENCHMARK(BM_MoveSelection);

void BM_LocalRoad(benchmark::State& state) {
    Fixture& f = fixture();
    const QStringList words{QStringLiteral("Please move it to friday, thanks!"), QStringLiteral("what's left?"),
                            QStringLiteral("called the plumber, waiting"), QStringLiteral("add subtasks: eggs, milk and bread")};
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& text = words.at(i++ % words.size());
        benchmark::DoNotOptimize(TaskChatGrammar::localIntent(text, *f.store));
        benchmark::DoNotOptimize(TaskChatReplies::quickAnswer(text, f.busy, *f.store));
    }
}
BENCHMARK(BM_LocalRoad);

void BM_ContextAndInstructions(benchmark::State& state) {
    Fixture& f = fixture();
    const TaskItem task = *f.store->task(f.busy);
    for (auto _ : state) {
        const Json context = taskChatContextObject(QStringLiteral("what's next?"), task, false, *f.store, {});
        benchmark::DoNotOptimize(writeJson(context));
        benchmark::DoNotOptimize(taskChatText().size());
    }
}
BENCHMARK(BM_ContextAndInstructions);

void BM_CompileTaskContext(benchmark::State& state) {
    Fixture& f = fixture();
    const QUuid id = f.tasks.at(99);
    const QUuid project = f.store->task(id)->projectID();
    f.store->setAboutMe(QStringLiteral("I work mornings from home and keep evenings free. ").repeated(9));
    f.store->setBrief(QStringLiteral("Short calls, plain words.\n").repeated(200), project);
    // 8,000 bytes with a line break every 80, so the cut and the count do real work.
    f.store->update(id, [](TaskItem& t) {
        t.setDescription(QStringLiteral("Bring the ladder, check the gutter, note what is broken and say so.\r\n")
                             .repeated(120)
                             .left(8'000));
    });
    const TaskItem task = *f.store->task(id);
    for (auto _ : state)
        benchmark::DoNotOptimize(compileTaskContext(f.model->store(), task));
}
BENCHMARK(BM_CompileTaskContext);

}  // namespace

QIRO_QT_BENCHMARK_MAIN()
