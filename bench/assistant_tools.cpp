// The assistant tools' pure half on a 10,000-task store, on the paths every
// model step and every shown transcript takes.
//
//   BM_CompletePayload        payload checks of a new-task step against the
//                             owner's words (every title tested for fact A5);
//                             target < 1 ms.
//   BM_TaskNamedIn            the one task the owner's words name; < 1 ms.
//   BM_ResolveNamedTaskSet    a named task set (title, project narrowing); < 1 ms.
//   BM_ToolMatchingTasks      a needs-you query with the id sets it needs; < 2 ms.
//   BM_CompleteNamedFields    a move operation checked against the words; < 200 us.
//   BM_ReadOwnerRequest       the one reading of 200 characters that ask for no
//                             change, every phrase looked up among 10,000
//                             titles (each send reads its words once); < 5 ms.
//   BM_ReplyText              three applied changes worded; < 50 us.
//   BM_PresentOutcome         one plain list reply of 8 tasks and 4 chips; < 20 us.
//   BM_PresentTranscript      500 such replies; < 10 ms.
//   BM_PlanDay                the day schedule over 300 candidates; < 3 ms.
//   BM_FindTasks              "find_tasks" over every task, limit 100 (rows,
//                             byte budget, spend totals); < 5 ms.
//
// Data: fixed seed; titles of 2 to 6 words in 60 projects, a fifth completed,
// 300 tasks due today or earlier.

#include "QtBenchmarkMain.h"

#include "QiroCore/Assistant/TalkDaySchedule.h"
#include "QiroCore/Assistant/TalkNamedFields.h"
#include "QiroCore/Assistant/TalkPayloads.h"
#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkPresentation.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkReadTools.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace qiro;
using A = AppCommandRegistry::Action;

const QString kZone = QStringLiteral("Europe/Berlin");
const QString kFile = QStringLiteral("/bench/Qiro/store.json");

const QStringList kWords = {
    "call",    "email",   "review",  "plan",   "buy",     "milk",     "bread",   "meeting",  "report",
    "budget",  "garden",  "water",   "plants", "dentist", "book",     "flight",  "hotel",    "café",
    "résumé",  "invoice", "send",    "draft",  "project", "kitchen",  "clean",   "laundry",  "gym",
    "run",     "read",    "chapter", "pay",    "rent",    "schedule", "doctor",  "school",   "pick",
    "kids",    "grocery", "list",    "update", "website", "backup",   "photos",  "birthday", "gift",
};

QString sentence(std::mt19937& rng, int minWords, int maxWords) {
    std::uniform_int_distribution<int> count(minWords, maxWords);
    std::uniform_int_distribution<qsizetype> word(0, kWords.size() - 1);
    QStringList words;
    for (int i = count(rng); i > 0; --i)
        words.append(kWords.at(word(rng)));
    return words.join(QLatin1Char(' '));
}

CivilCalendar calendar() {
    return CivilCalendar(kZone, 2);
}

// Worked out once: the clock is read on every call, and a real clock costs
// nothing next to placing a date in a zone.
Instant benchNow() {
    static const Instant now = calendar().instant(CivilDate{2025, 3, 14}, 7, 0);
    return now;
}

Snapshot document() {
    std::mt19937 rng(20250314);
    Snapshot doc;
    doc.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int i = 0; i < 60; ++i)
        doc.projects.append(Project(QUuid::createUuid(), sentence(rng, 1, 2) + QString::number(i), ProjectColor::blue,
                                    i + 1, false, false));
    doc.projects.append(Project(QUuid::createUuid(), QStringLiteral("Garden"), ProjectColor::sage, 99, false, false));
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<qsizetype> projectOf(0, doc.projects.size() - 1);
    const CivilCalendar cal = calendar();
    for (int i = 0; i < 10000; ++i) {
        std::optional<Due> due;
        if (i < 300)
            due = Due(cal.instant(CivilDate{2025, 3, 1 + i % 14}), false, QString(), false);
        TaskItem t(QUuid::createUuid(), sentence(rng, 2, 6) + QString::number(i), QString(),
                   kAllPriorities[std::size_t(i % 4)], doc.projects.at(projectOf(rng)).id, std::nullopt, {}, due,
                   Instant{0}, i, i);
        if (i >= 300 && percent(rng) < 20)
            t.setCompletedAt(Instant{1000});
        if (i % 97 == 0)
            t.setUnread(true);
        doc.tasks.append(t);
    }
    return doc;
}

Store& store10k() {
    static std::unique_ptr<Store> store = [] {
        auto disk = std::make_shared<InMemoryDisk>();
        disk->put(kFile, document());
        return std::make_unique<Store>(kFile, calendar(), std::make_shared<InMemoryOpener>(disk), nullptr,
                                       [] { return benchNow(); });
    }();
    return *store;
}

void BM_CompletePayload(benchmark::State& state) {
    const TalkToolContext context(store10k());
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    TalkOperation create(A::taskCreate, TalkOperation::Scope::last, QString(), QStringLiteral("Plant tulips"));
    create.project = QStringLiteral("Garden");
    create.due = QStringLiteral("2025-03-20 p2");
    create.values = {QStringLiteral("garden")};
    intent.operations = {create};
    const QString words = QStringLiteral("please add plant tulips to the garden project next thursday, tag it garden");
    const OwnerRequest owner = OwnerRequestGrammar::read(words, OwnerRequestContext(store10k()));
    for (auto _ : state)
        benchmark::DoNotOptimize(TalkPayloads::completePayload(intent, owner, context));
}
BENCHMARK(BM_CompletePayload)->Unit(benchmark::kMicrosecond);

void BM_TaskNamedIn(benchmark::State& state) {
    const Store& store = store10k();
    const QString words = QStringLiteral("mark the invoice for the kitchen zebra done");
    for (auto _ : state)
        benchmark::DoNotOptimize(TalkQueries::taskNamedIn(words, A::taskComplete, store));
}
BENCHMARK(BM_TaskNamedIn)->Unit(benchmark::kMicrosecond);

void BM_ResolveNamedTaskSet(benchmark::State& state) {
    const TalkToolContext context(store10k());
    const QString title = store10k().snapshot().tasks.at(4321).content();
    const TalkOperation op(A::taskDue, TalkOperation::Scope::named, title, QStringLiteral("friday"));
    for (auto _ : state)
        benchmark::DoNotOptimize(TalkResolution::resolveTaskSet(op, TalkIntent(), std::nullopt, std::nullopt, context));
}
BENCHMARK(BM_ResolveNamedTaskSet)->Unit(benchmark::kMicrosecond);

void BM_ToolMatchingTasks(benchmark::State& state) {
    const TalkToolContext context(store10k());
    TalkIntent intent;
    intent.status = TalkIntent::Status::needsYou;
    for (auto _ : state)
        benchmark::DoNotOptimize(TalkQueries::matchingTasks(intent, context));
}
BENCHMARK(BM_ToolMatchingTasks)->Unit(benchmark::kMicrosecond);

void BM_CompleteNamedFields(benchmark::State& state) {
    TalkOperation move(A::taskProject, TalkOperation::Scope::last, QString(), QString());
    move.destination = QStringLiteral("Garden");
    const QString words = QStringLiteral("please move it to the garden project, thanks");
    for (auto _ : state)
        benchmark::DoNotOptimize(TalkNamedFields::completeNamedFields(move, words, store10k()));
}
BENCHMARK(BM_CompleteNamedFields)->Unit(benchmark::kMicrosecond);

// The one reading of a long message over a store of 10,000 tasks (what every send waits for).
void BM_ReadOwnerRequest(benchmark::State& state) {
    QString words = QStringLiteral("i was wondering about the quarterly numbers and whether the team");
    while (words.size() < 200)
        words += QStringLiteral(" and the report");
    words.truncate(200);
    const OwnerRequestContext context(store10k());
    for (auto _ : state)
        benchmark::DoNotOptimize(OwnerRequestGrammar::read(words, context));
}
BENCHMARK(BM_ReadOwnerRequest)->Unit(benchmark::kMicrosecond);

void BM_ReplyText(benchmark::State& state) {
    const Store& store = store10k();
    const Snapshot before = store.snapshot();
    const QList<TaskItem>& tasks = before.tasks;
    QList<TalkApplied> applied{
        makeTalkApplied(TalkOperation(A::taskDue, TalkOperation::Scope::last, {}, QStringLiteral("friday")),
                        {tasks[0].id()}, {}, before),
        makeTalkApplied(TalkOperation(A::taskLabelsAdd, TalkOperation::Scope::last, {}, QStringLiteral("home")),
                        {tasks[1].id(), tasks[2].id()}, {}, before),
        makeTalkApplied(TalkOperation(A::taskPriority, TalkOperation::Scope::last, {}, {}), {tasks[3].id()}, {}, before),
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(TalkReplies::replyText(applied, store));
}
BENCHMARK(BM_ReplyText)->Unit(benchmark::kMicrosecond);

TalkPresentation::Outcome listReply(int seed) {
    const QList<TaskItem>& tasks = store10k().snapshot().tasks;
    TalkPresentation::Outcome message;
    message.text = QStringLiteral("Here is what I found for the garden.");
    for (int i = 0; i < 8; ++i)
        message.tasks.append(tasks.at((seed * 13 + i * 7) % tasks.size()).id());
    for (int i = 0; i < 4; ++i)
        message.chips.append(tasks.at((seed * 17 + i * 11) % tasks.size()).id());
    return message;
}

void BM_PresentOutcome(benchmark::State& state) {
    const TalkToolContext context(store10k());
    const TalkPresentation::Outcome message = listReply(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(TalkPresentation::presentOutcome(message, context));
}
BENCHMARK(BM_PresentOutcome)->Unit(benchmark::kMicrosecond);

void BM_PresentTranscript(benchmark::State& state) {
    const TalkToolContext context(store10k());
    QList<TalkPresentation::Outcome> transcript;
    for (int i = 0; i < 500; ++i)
        transcript.append(listReply(i));
    for (auto _ : state)
        for (const TalkPresentation::Outcome& message : transcript)
            benchmark::DoNotOptimize(TalkPresentation::presentOutcome(message, context));
}
BENCHMARK(BM_PresentTranscript)->Unit(benchmark::kMillisecond);

void BM_PlanDay(benchmark::State& state) {
    const TalkToolContext context(store10k());
    std::size_t considered = 0;
    for (auto _ : state) {
        const TalkDaySchedule::Plan plan = TalkDaySchedule::plan({}, context, {});
        considered = std::size_t(plan.considered.size());
        benchmark::DoNotOptimize(plan);
    }
    state.counters["candidates"] = double(considered);
}
BENCHMARK(BM_PlanDay)->Unit(benchmark::kMicrosecond);

void BM_FindTasks(benchmark::State& state) {
    const TalkToolContext context(store10k());
    TalkIntent intent;
    intent.read = AppCommandRegistry::Read::find_tasks;
    intent.status = TalkIntent::Status::any;
    intent.limit = 100;
    std::size_t rows = 0;
    for (auto _ : state) {
        const TalkReadTools::ReadResult result = TalkReadTools::runReadTool(intent, context);
        rows = std::size_t(result.taskIDs.size());
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FindTasks)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN();
