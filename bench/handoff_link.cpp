// Server hand-offs in the application and on the link.
//
//   BM_ApplyAgentRuns   ServerHandoffs::applyAgentRuns with a batch of 50 runs
//                       (half working, half an open question already shown) on a
//                       10,000-task store (target: at most 2 ms).
//   BM_MakeAgentEnvelope the envelope of a task with 30 comments of 2,000
//                       characters, a 30,000-byte project brief and About me:
//                       the worst case of the fitting (target: at most 1 ms).
//   BM_CatchUpPage      one pass of the link's job over a 50-event page (runs
//                       this device handed off) from a transport in memory:
//                       the page checked and folded, the runs handed over,
//                       the journal encoded and written to /dev/shm, where
//                       fsync costs nothing (target: at most 2 ms).
//   BM_EditPass         the edit pass over 200 running server hand-offs whose
//                       words did not change (target: at most 0.5 ms).

#include "app/support/doubles/ManualScheduler.h"
#include "QtBenchmarkMain.h"
#include "RealisticStore.h"

#include "Qiro/Handoffs/ServerHandoffRuns.h"
#include "Qiro/Model/HandoffRunWiring.h"
#include "Qiro/Handoffs/ServerHandoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Foundation/ThreadScheduler.h"
#include "QiroCore/Handoff/AgentJournal.h"
#include "QiroCore/Handoff/AgentLink.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <QVariant>

namespace {

using namespace qiro;

// The runs this device handed off in the catch-up benchmark: the link takes
// events only for runs its journal queued.
// A finished run stays in the journal until the application has shown it, so
// every page can close the same runs again.
AgentRun pageRun(std::int64_t i) {
    AgentReply reply;
    reply.kind = QStringLiteral("done");
    reply.text = QStringLiteral("Signed the form and sent it back; nothing else is needed.");
    return AgentRun{QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')),
                    QStringLiteral("10000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')),
                    QStringLiteral("done"), reply, std::nullopt};
}

// A transport that knows nothing: every other event page is the next 50 events,
// each closing one of 50 runs this device handed off ("done"), and the page
// after it is empty, so one pass of the job reads one full page and ends.
class PageTransport final : public AgentTransport {
public:
    QCoro::Task<void> enroll(QString, CancelToken) override { co_return; }
    QCoro::Task<void> send(AgentCommand, CancelToken) override { co_return; }
    QCoro::Task<QByteArray> talk(QString, CancelToken) override { co_return {}; }
    QCoro::Task<QList<AgentListItem>> list(AgentListRequest, CancelToken) override { co_return {}; }
    QCoro::Task<BriefEdit> briefEdit(QString, QString, QString, CancelToken) override { co_return BriefEdit{}; }
    QCoro::Task<AgentEventPage> events(std::int64_t after, CancelToken) override {
        AgentEventPage page;
        m_full = !m_full;
        if (!m_full)
            co_return page;
        for (std::int64_t i = 1; i <= 50; ++i)
            page.events.append(AgentEvent{after + i, pageRun(i), {}});
        co_return page;
    }
    QCoro::Task<void> listen(AgentPushAction, CancelToken) override { co_return; }

private:
    bool m_full = false;
};

// The model over a 10,000-task store, with the server route and no key.
struct Rig {
    explicit Rig(Snapshot snapshot = bench::makeRealisticStore(10'000)) {
        disk->put(file, snapshot);
        store = std::make_unique<Store>(file, CivilCalendar(QStringLiteral("Europe/Berlin")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{763'300'800}; });
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        services.readSetting = [](const QString&) { return QVariant(); };
        services.runs = runs;
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
        runs->attach(serverHandoffInputs(*model));
        runs->setServerConnected(true);
    }
    ServerHandoffs& server() { return *runs->server(); }
    // Open tasks of the store, `count` of them.
    QList<QUuid> openTasks(int count) const {
        QList<QUuid> ids;
        for (const TaskItem& task : store->snapshot().tasks)
            if (!task.isCompleted() && ids.size() < count)
                ids << task.id();
        return ids;
    }
    // A server run for each task: working, or an open question.
    QList<AgentRun> runsFor(const QList<QUuid>& ids, bool questions) const {
        QList<AgentRun> list;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            std::optional<AgentReply> reply;
            QString status = QStringLiteral("working");
            if (questions && i % 2 == 1) {
                AgentReply q;
                q.kind = status = QStringLiteral("question");
                q.text = QStringLiteral("Which date works best for the appointment?");
                q.options = QStringList{QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Friday")};
                q.suggested = 1;
                reply = q;
            }
            list.append(AgentRun{QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')),
                                 ids[i].toString(QUuid::WithoutBraces), status, reply, std::nullopt});
        }
        return list;
    }

    const QString file = QStringLiteral("/bench/Qiro/store.json");
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    std::shared_ptr<ServerHandoffRuns> runs = std::make_shared<ServerHandoffRuns>(std::make_shared<HandoffRuns>());
    std::unique_ptr<AppModel> model;
};

void BM_ApplyAgentRuns(benchmark::State& state) {
    Rig rig;
    const QList<AgentRun> batch = rig.runsFor(rig.openTasks(50), true);
    // The first batch makes the drafts, comments and results; the timed ones
    // are what every later batch of the same runs costs (the replay checks).
    rig.server().applyAgentRuns(batch);
    for (auto _ : state)
        rig.server().applyAgentRuns(batch);
    state.counters["runs"] = double(rig.server().agentRuns().size());
}
BENCHMARK(BM_ApplyAgentRuns)->Unit(benchmark::kMicrosecond);

void BM_MakeAgentEnvelope(benchmark::State& state) {
    Snapshot snapshot = bench::makeRealisticStore(1'000);
    Rig rig(std::move(snapshot));
    const QUuid id = rig.openTasks(1).first();
    const TaskItem task = *rig.store->task(id);
    QString brief;
    while (brief.toUtf8().size() < 30'000)
        brief += QStringLiteral("- Keep every reply short and plain; prefer mornings — never weekends. ");
    rig.store->updateProject(task.projectID(), [&brief](Project& p) { p.brief = brief; });
    rig.store->setAboutMe(QStringLiteral("I live in Berlin, work from home and like short answers. ").repeated(8));
    const QString comment = QStringLiteral("Ä long note with umlauts and more — ").repeated(60).left(2000);
    for (int i = 0; i < 30; ++i)
        rig.store->addComment(comment, id, std::nullopt, i % 2 ? Comment::Author::agent : Comment::Author::user,
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const TaskItem current = *rig.store->task(id);
    qsizetype bytes = 0;
    for (auto _ : state) {
        auto made = rig.server().makeAgentEnvelope(current, QStringLiteral("00000000-0000-4000-8000-000000000001"));
        benchmark::DoNotOptimize(made);
        bytes = AgentCommand::run(made.first).encoded().size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_MakeAgentEnvelope)->Unit(benchmark::kMicrosecond);

void BM_CatchUpPage(benchmark::State& state) {
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir folder(QDir(shm).exists() ? shm + QStringLiteral("/qiro-bench-XXXXXX") : QString());
    auto scheduler = std::make_shared<ManualThreadScheduler>();
    AgentLink::Services services;
    services.scheduler = scheduler;
    qsizetype applied = 0;
    AgentJournal handed;
    for (std::int64_t i = 1; i <= 50; ++i)
        handed.runs.insert(pageRun(i).runId, pageRun(i));
    QFile journal(folder.filePath(QStringLiteral("runs-v2.json")));
    if (!journal.open(QIODevice::WriteOnly) || journal.write(handed.encoded()) < 0)
        state.SkipWithError("the journal could not be written");
    journal.close();
    std::shared_ptr<AgentLink> link = AgentLink::create(
        folder.filePath(QStringLiteral("runs-v2.json")), std::nullopt, std::nullopt,
        std::make_shared<PageTransport>(),
        [&applied](QList<AgentRun> runs) -> QCoro::Task<void> {
            applied += runs.size();
            co_return;
        },
        {}, services);
    bool restored = false;
    [](std::shared_ptr<AgentLink> l, bool& done) -> QCoro::Task<void> {
        co_await l->restore();
        co_await l->enroll(QStringLiteral("bench"));
        done = true;
    }(link, restored);
    while (!restored || link->runningJobs() > 0)
        QCoreApplication::processEvents();
    for (auto _ : state) {
        scheduler->advance(AgentLink::kPageGap);  // the pacing between batches
        link->restart();
        while (link->runningJobs() > 0)
            QCoreApplication::processEvents();
    }
    state.counters["events"] = double(applied) / double(state.iterations() + 1);
    state.counters["cursor"] = double(link->journal().cursor);
}
BENCHMARK(BM_CatchUpPage)->Unit(benchmark::kMicrosecond);

void BM_EditPass(benchmark::State& state) {
    Rig rig;
    rig.server().applyAgentRuns(rig.runsFor(rig.openTasks(200), false));
    QTemporaryDir folder;
    // A link is needed for the pass to look; nothing reaches it.
    rig.server().setAgentLink(AgentLink::create(folder.filePath(QStringLiteral("runs-v2.json")), std::nullopt,
                                                std::nullopt, std::make_shared<PageTransport>(),
                                                [](QList<AgentRun>) -> QCoro::Task<void> { co_return; }));
    for (auto _ : state)
        rig.server().sendHandoffEdit(true, std::nullopt);
    state.counters["runs"] = double(rig.server().agentRuns().size());
    state.counters["idle"] = rig.server().agentJob().isIdle() ? 1 : 0;
}
BENCHMARK(BM_EditPass)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN();
