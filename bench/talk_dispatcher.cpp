// The tool-call dispatcher on a store of 10,000 tasks (fixed seed).
//
//   BM_PlanApplyTenOperations   a ten-operation step (ten priority changes by
//                               title): planning asks first, the owner's yes
//                               re-checks and applies it and records it; the
//                               store's writes go to memory.
//   BM_RestoreTenRowEffect      canRestore + restore of an effect of ten task
//                               rows, back and forth.
//   BM_PendingWholeStore        encode and decode a waiting change whose
//                               expectedStore is the whole store, as the
//                               transcript file holds it (…JsonTree: the same
//                               record through the general JSON tree).
//
// Named task sets and the owner-word tests are measured in
// bench_assistant_tools (BM_ResolveNamedTaskSet, BM_ReadOwnerRequest).

#include "app/support/doubles/ManualScheduler.h"
#include "BenchProjects.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/Talk/TalkToolUndo.h"
#include "QiroCore/Assistant/TalkArchiveText.h"
#include "QiroCore/Assistant/TalkPending.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <QHash>

namespace {

using namespace qiro;
using Action = AppCommandRegistry::Action;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kTasks = 10'000;

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<TalkTools> tools;
    QList<QUuid> tasks;

    Fixture() {
        Snapshot s;
        bench::addInboxAndFiftyProjects(s);
        tasks = bench::addErrands(s, kTasks);
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("Europe/Berlin")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        model = std::make_unique<AppModel>(*store, std::nullopt, std::move(services));
        tools = std::make_unique<TalkTools>(talkReach(*model).dispatcher);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

TalkIntent priorities(int priority) {
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.origin = TalkIntent::Origin::modelReply;
    for (int i = 0; i < 10; ++i) {
        TalkOperation operation(Action::taskPriority, TalkOperation::Scope::named,
                                QStringLiteral("Errand number %1").arg(1000 + i), QString());
        operation.number = priority;
        intent.operations.append(operation);
    }
    return intent;
}

// A change's reply comes once its write has ended.
void replyArrives() {
    storeWriterQueue().sync();
    QCoreApplication::processEvents();
}

void BM_PlanApplyTenOperations(benchmark::State& state) {
    Fixture& f = fixture();
    // The owner's words, read as the send reads them (part of what the owner waits for).
    const auto words = [&f](int priority) {
        return readOwnerRequest(talkReach(*f.model).reading,
                                QStringLiteral("set errands 1000 to 1009 to p%1").arg(priority), std::nullopt,
                                f.model->talkSession()->talkToolContext());
    };
    int priority = 1;
    for (auto _ : state) {
        // Ten tasks ask first; the owner's yes applies them.
        f.tools->applyToolCalls(priorities(priority), words(priority), false, std::nullopt, false, nullptr, std::nullopt);
        f.tools->confirmPending(std::nullopt, nullptr);
        state.PauseTiming();
        replyArrives();
        priority = priority == 1 ? 2 : 1;
        f.model->talk()->modifyArchive([](TalkArchive& a) { a.messages.clear(); });
        state.ResumeTiming();
    }
    // The step really applies: its reply says what changed.
    f.tools->applyToolCalls(priorities(priority), words(priority), false, std::nullopt, false, nullptr, std::nullopt);
    f.tools->confirmPending(std::nullopt, nullptr);
    replyArrives();
    const TalkArchive& archive = f.model->talk()->archive();
    if (archive.messages.isEmpty() || !archive.messages.last().effect) {
        static std::string why;
        why = "the step changed nothing: " +
              (archive.messages.isEmpty() ? std::string() : archive.messages.last().text.toStdString());
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_PlanApplyTenOperations)->Unit(benchmark::kMillisecond);

void BM_RestoreTenRowEffect(benchmark::State& state) {
    Fixture& f = fixture();
    const Snapshot before = f.store->snapshot();
    for (int i = 0; i < 10; ++i)
        f.store->update(f.tasks[2000 + i], [](TaskItem& t) { t.setPriority(Priority::p3); });
    TalkEffect effect;
    effect.delta = TalkStoreDelta::between(before, f.store->snapshot());
    QHash<QUuid, TalkAgentRestore> restores;
    const TalkReach reach = talkReach(*f.model);
    const TalkUndoContext context{reach.undo, *reach.handoffRoute, restores, {}};
    for (auto _ : state) {
        if (!TalkToolUndo::canRestore(effect, context) ||
            TalkToolUndo::restore(effect, context) == TalkToolUndo::Restore::refused) {
            state.SkipWithError("the effect did not restore");
            break;
        }
        effect = *effect.reversed();
    }
}
BENCHMARK(BM_RestoreTenRowEffect)->Unit(benchmark::kMillisecond);

TalkPending wholeStorePending(Fixture& f) {
    TalkPending pending;
    pending.intent = priorities(1);
    pending.ids = f.tasks.mid(0, 10);
    for (const QUuid& id : pending.ids)
        pending.expected.append(*f.store->task(id));
    pending.expectedStore = f.store->snapshot();
    return pending;
}

// As it is stored: the waiting change of the conversation's transcript file.
void BM_PendingWholeStore(benchmark::State& state) {
    Fixture& f = fixture();
    TalkArchive archive(Instant{790'000'000});
    archive.setPending(wholeStorePending(f));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray text = TalkArchiveText::write(archive);
        bytes = text.size();
        benchmark::DoNotOptimize(TalkArchiveText::read(std::string_view(text.constData(), std::size_t(text.size()))));
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PendingWholeStore)->Unit(benchmark::kMillisecond);

// The same record through the general JSON tree both ways, for comparison.
void BM_PendingWholeStoreJsonTree(benchmark::State& state) {
    Fixture& f = fixture();
    const TalkPending pending = wholeStorePending(f);
    for (auto _ : state) {
        const std::string text = pending.toJson().dump();
        benchmark::DoNotOptimize(TalkPending::fromJson(parseJson(text)));
    }
}
BENCHMARK(BM_PendingWholeStoreJsonTree)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN()
