// Talk without a model: the owner's line answered by the app itself, on the
// main thread, with stores of 10,000 and 100,000 tasks (titles of 2 to 6
// words, 61 projects). Every name is compared folded, directly, with word
// edges tested in place: no pattern is built for a title or a project.
//
//   BM_LocalReply/N            "add milk to Home" sent from the command bar
//                              and answered (the phrase check, the add, the
//                              owner's request read and the task stored, each
//                              line a new task, so each one's store is new);
//                              target within a frame (< 16 ms) at 100,000.
//                              The model alone, with no window and no page
//                              shown: what the owner waits for in the window
//                              (Today shown, from Return to the frame with the
//                              reply) is bench_window_pages' BM_WindowLocalReply.
//   BM_LocalReplyFirstCall/N   the same on a model just opened, nothing
//                              warm: the first line a new owner types;
//                              target within a frame at 100,000.
//   BM_AddEditPhrase/N         the phrase check alone ("add milk to Home":
//                              does it edit tasks that exist?), each the first
//                              after the store changed; target < 8 ms at 100,000.
//   BM_GroundedFirstMessage    grounding the first decoded message of a
//                              conversation ("show my Home tasks due today")
//                              among 61 project names, on a fresh thread so
//                              no per-thread cache is warm (the process's
//                              first use, its start-up, runs once untimed);
//                              target < 2 ms on average. It reads the project
//                              names alone, so it takes no store size.
//
// Data: fixed seed.

#include "app/support/doubles/ManualScheduler.h"
#include "QtBenchmarkMain.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkLocalPhrases.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

namespace {

using namespace qiro;

const QString kFile = QStringLiteral("/bench/Qiro/store.json");
const QString kLine = QStringLiteral("add milk to Home");

const QStringList kWords = {
    "call",    "email",   "review",  "plan",    "buy",     "bread",    "meeting", "report",  "budget",
    "garden",  "water",   "plants",  "dentist", "book",    "flight",   "hotel",   "café",    "résumé",
    "invoice", "send",    "draft",   "project", "kitchen", "clean",    "laundry", "gym",     "run",
    "read",    "chapter", "pay",     "rent",    "doctor",  "school",   "pick",    "kids",    "grocery",
    "update",  "website", "backup",  "photos",  "gift",    "car",      "service", "tax",     "forms",
    "renew",   "passport", "team",   "sync",    "notes",   "prepare",  "slides",  "goals",   "fix",
};

Snapshot document(int tasks) {
    std::mt19937 rng(20260509);
    Snapshot s;
    s.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Home"), ProjectColor::sage, 1, false, false));
    for (int p = 0; p < 59; ++p)
        s.projects.append(Project(QUuid::createUuid(), QStringLiteral("Area %1").arg(p), ProjectColor::blue, p + 2,
                                  false, false));
    std::uniform_int_distribution<int> count(2, 6);
    std::uniform_int_distribution<qsizetype> word(0, kWords.size() - 1);
    const Instant created{790'000'000};
    for (int i = 0; i < tasks; ++i) {
        QStringList title;
        for (int w = count(rng); w > 0; --w)
            title.append(kWords.at(word(rng)));
        const Project& project = s.projects.at(static_cast<qsizetype>(rng() % s.projects.size()));
        s.tasks.append(TaskItem(QUuid::createUuid(), title.join(u' '), QString(), Priority::p4, project.id,
                                std::nullopt, {}, std::nullopt, created, i, i));
    }
    return s;
}

// A model with no connection, its command bar open.
struct Fixture {
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;

    explicit Fixture(int tasks) {
        disk->put(kFile, document(tasks));
        store = std::make_unique<Store>(kFile, CivilCalendar(QStringLiteral("Europe/Berlin")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        AppModel::Services services;
        services.scheduler = std::make_shared<ManualScheduler>();
        services.talk.routerKey = [] { return std::optional<QString>(); };
        services.talk.routerOnline = [] { return false; };
        model = std::make_unique<AppModel>(*store, std::nullopt, std::move(services));
        model->capture()->makeCapturePalette();
        model->capture()->openPalette();
    }

    // One line sent ("add milk to Home", then "add milk 2 to Home", ...: each
    // a new task); false when the app did not answer it itself.
    bool send() {
        const qsizetype before = store->snapshot().tasks.size();
        model->talkSession()->setCommandBarText(sent == 0 ? kLine : QStringLiteral("add milk %1 to Home").arg(sent + 1));
        ++sent;
        model->talkSession()->sendTalk();
        // The reply arrives once the line's write has ended: part of what the owner waits for.
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
        return store->snapshot().tasks.size() == before + 1 && !model->talk()->failure();
    }
    int sent = 0;
};

void BM_LocalReply(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        if (!f.send()) {
            state.SkipWithError("the line was not answered locally");
            return;
        }
    }
}
BENCHMARK(BM_LocalReply)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_LocalReplyFirstCall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>(int(state.range(0)));
        state.ResumeTiming();
        if (!f->send()) {
            state.SkipWithError("the line was not answered locally");
            return;
        }
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LocalReplyFirstCall)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The call's time on a thread of its own, whose per-thread caches start cold.
template <typename Call>
double onFreshThread(Call call) {
    double seconds = 0;
    std::thread worker([&] {
        const auto start = std::chrono::steady_clock::now();
        call();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    worker.join();
    return seconds;
}

// The first check after the store changed: nothing kept for its tasks is
// current then (the store is changed outside the timing before each one).
void BM_AddEditPhrase(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    Store& store = *f.store;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.quickAdd(QStringLiteral("Errand %1").arg(++added));
        state.ResumeTiming();
        if (TalkLocalPhrases::isAddEditPhrase(kLine, store)) {
            state.SkipWithError("a new task was read as an edit");
            return;
        }
    }
}
BENCHMARK(BM_AddEditPhrase)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GroundedFirstMessage(benchmark::State& state) {
    Fixture f(0);
    QStringList projects;
    for (const Project& p : f.store->snapshot().projects)
        projects.append(p.name);
    const QString message = QStringLiteral("show my Home tasks due today");
    TalkIntent decoded;
    decoded.kind = TalkIntent::Kind::query;
    // The process's own first use (loading the locale and pattern data
    // every thread shares) is start-up, not the first message: once, untimed.
    decoded.grounded(message, f.store->now(), f.store->calendar(), projects, {});
    double longest = 0;
    double total = 0;
    for (auto _ : state) {
        TalkIntent grounded;
        const double seconds = onFreshThread([&] {
            grounded = decoded.grounded(message, f.store->now(), f.store->calendar(), projects, {});
        });
        longest = std::max(longest, seconds);
        total += seconds;
        state.SetIterationTime(seconds);
        if (grounded.project != QStringLiteral("Home")) {
            state.SkipWithError("the message's project was not found");
            return;
        }
    }
    const double mean = state.iterations() ? total / double(state.iterations()) : 0;
    const bool met = mean * 1000 < 2;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["met"] = met ? 1 : 0;
    state.SetLabel(met ? "target < 2 ms met" : "target < 2 ms MISSED");
}
BENCHMARK(BM_GroundedFirstMessage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace


QIRO_QT_BENCHMARK_MAIN()
