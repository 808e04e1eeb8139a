// The conversation's own work around a model turn, on a store of 10,000 tasks
// (fixed seed) and a transcript of 2,000 messages.
//
//   BM_StepLocalWork          one agent step's local work with six tool results
//                             near 120 KB: build and serialise the request
//                             (sorted keys), the size guard, decode a reply.
//   BM_SendToTurnStart        TalkSession::sendTalk with 2,000 transcript messages,
//                             up to the turn's first request (the step ends the
//                             turn at once, as a cancellation).
//   BM_FinishSixDeltas        finishAgentTurn merging six change messages, each
//                             with a store delta of one task.
//   BM_TranscriptWriteRead    encoding and decoding the 2,000-message transcript
//                             (the file's direct writer and reader; target < 30 ms,
//                             its label says whether the mean meets it);
//                             BM_TranscriptWriteReadJsonTree the same through the
//                             general JSON tree, for comparison. The direct pair
//                             is several times faster than the tree (about 15 ms
//                             against 80 to 125 ms with the machine loaded): both
//                             walk the same 700 kB, but the tree allocates a node
//                             per value both ways.

#include "app/support/doubles/ManualScheduler.h"
#include "BenchProjects.h"
#include "QtBenchmarkMain.h"

#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/TalkAgentLoop/AgentLoop.h"
#include "QiroCore/Assistant/TalkAgentSteps.h"
#include "QiroCore/Assistant/TalkArchive.h"
#include "QiroCore/Assistant/TalkArchiveText.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
constexpr int kTasks = 10'000;
constexpr int kMessages = 2'000;

TalkArchive transcript(const QList<QUuid>& tasks) {
    TalkArchive archive(Instant{790'000'000});
    for (int i = 0; i < kMessages; ++i) {
        TalkMessage m = i % 2 ? TalkMessage::reply(QStringLiteral("Here are the tasks you asked about, %1.").arg(i))
                              : TalkMessage::fromOwner(QStringLiteral("what is due this week for the garden %1").arg(i));
        if (i % 2) {
            m.tasks = tasks.mid(i % 100, 5);
            m.chips = m.tasks;
            m.resultKind = QStringLiteral("query");
        }
        archive.messages.append(m);
    }
    return archive;
}

struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    QList<QUuid> tasks;

    Fixture() {
        std::mt19937 rng(20260509);
        Snapshot s;
        bench::addInboxAndFiftyProjects(s);
        const Instant created{790'000'000};
        for (int i = 0; i < kTasks; ++i) {
            const Project& project = s.projects.at(static_cast<qsizetype>(rng() % s.projects.size()));
            TaskItem t(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(), Priority::p4, project.id,
                       std::nullopt, {}, std::nullopt, created, i, i);
            s.tasks.append(t);
            tasks.append(t.id());
        }
        disk->put(kFile, s);
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("Europe/Berlin")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        services.talk.routerKey = [] { return std::optional<QString>(QStringLiteral("sk-or-bench")); };
        services.talk.routerOnline = [] { return true; };
        services.talk.stepHook = [](TalkStep, std::shared_ptr<TalkTurnSpend>) -> TalkStep {
            return [](QString, std::optional<QString>) -> QCoro::Task<QByteArray> { throw Cancelled(); };
        };
        model = std::make_unique<AppModel>(*store, std::nullopt, std::move(services));
        model->setTalkArchive(transcript(tasks));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_StepLocalWork(benchmark::State& state) {
    Fixture& f = fixture();
    Json base = Json::object();
    base["version"] = 2;
    base["message"] = "plan my week and move the overdue ones";
    base["history"] = Json::array();
    QList<Json> results;
    for (int r = 0; r < 6; ++r) {
        Json rows = Json::array();
        for (int i = 0; i < 100; ++i) {
            Json row = Json::object();
            row["id"] = uuidToJson(f.tasks[r * 100 + i]);
            row["title"] = "Task with a reasonably long title " + std::to_string(i);
            row["due"] = "2026-05-09";
            row["priority"] = 4;
            row["notes"] = std::string(80, 'n');
            rows.push_back(row);
        }
        Json payload = Json::object();
        payload["tool"] = "find_tasks";
        payload["rows"] = rows;
        payload["truncated"] = false;
        results.append(payload);
    }
    const QByteArray reply =
        R"({"kind":"chat","reply":"You have six overdue tasks; I moved none of them yet.","read":"none"})";
    const CivilCalendar calendar(QStringLiteral("Europe/Berlin"));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString request = TalkAgentSteps::stepRequest(base, results, 2);
        benchmark::DoNotOptimize(TalkAgentSteps::exceedsRequestLimit(request));
        bytes = request.toUtf8().size();
        benchmark::DoNotOptimize(TalkIntent::decodeReply(reply, Instant{800'000'000}, calendar));
    }
    state.counters["requestBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StepLocalWork)->Unit(benchmark::kMillisecond);

void BM_SendToTurnStart(benchmark::State& state) {
    Fixture& f = fixture();
    AppModel& model = *f.model;
    for (auto _ : state) {
        model.talkSession()->setCommandBarText(QStringLiteral("what should I move to next week"));
        model.talkSession()->sendTalk();
        state.PauseTiming();
        model.talk()->modifyArchive([](TalkArchive& a) { a.messages.resize(kMessages); });
        model.talk()->setReading(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SendToTurnStart)->Unit(benchmark::kMillisecond);

void BM_FinishSixDeltas(benchmark::State& state) {
    Fixture& f = fixture();
    AppModel& model = *f.model;
    Store& store = *f.store;
    QList<TalkMessage> changes;
    for (int i = 0; i < 6; ++i) {
        const Snapshot before = store.snapshot();
        store.update(f.tasks[i], [](TaskItem& t) { t.setPriority(Priority::p1); });
        TalkMessage m = TalkMessage::reply(QStringLiteral("Made it p1."));
        m.tasks = {f.tasks[i]};
        TalkEffect effect;
        effect.delta = TalkStoreDelta::between(before, store.snapshot());
        m.effect = effect;
        changes.append(m);
    }
    for (auto _ : state) {
        finishAgentTurn(QStringLiteral("Done."), {}, changes, {}, talkReach(model).record, std::nullopt);
        state.PauseTiming();
        model.talk()->modifyArchive([](TalkArchive& a) { a.messages.resize(kMessages); });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FinishSixDeltas)->Unit(benchmark::kMillisecond);

void BM_TranscriptWriteRead(benchmark::State& state) {
    Fixture& f = fixture();
    const TalkArchive& archive = f.model->talkArchive();
    qsizetype bytes = 0;
    double seconds = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray text = archive.encode();
        bytes = text.size();
        benchmark::DoNotOptimize(TalkArchiveText::read(std::string_view(text.constData(), std::size_t(text.size()))));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++rounds;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    const double meanMs = rounds ? seconds * 1000 / double(rounds) : 0;
    state.SetLabel(meanMs < 30 ? "target < 30 ms met" : "target < 30 ms MISSED");
    state.counters["met"] = meanMs < 30 ? 1 : 0;
}
BENCHMARK(BM_TranscriptWriteRead)->Unit(benchmark::kMillisecond);

// The same transcript through the general JSON tree both ways (the form the
// direct writer and reader must match), for comparison.
void BM_TranscriptWriteReadJsonTree(benchmark::State& state) {
    Fixture& f = fixture();
    const TalkArchive& archive = f.model->talkArchive();
    for (auto _ : state) {
        const std::string text = writeJson(archive.toJson());
        benchmark::DoNotOptimize(TalkArchive::fromJson(parseJson(text)));
    }
}
BENCHMARK(BM_TranscriptWriteReadJsonTree)->Unit(benchmark::kMillisecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN()
