// The assistant's value layer on the paths every model step and every talk
// request takes.
//
//   BM_DecodeReply/2KB            one model reply of about 2 KB (a query with
//                                 filters and two operations); target < 100 us.
//   BM_DecodeReply/64KB           a reply of 64,000 bytes with 20 operations
//                                 carrying long notes; target < 2 ms.
//   BM_MatchingTasks              an intent with a text filter over 10,000
//                                 tasks in 60 projects; target < 10 ms.
//   BM_TalkMatchTasks             TalkMatch::tasks over 10,000 titles with words
//                                 no title or description holds, so every pass
//                                 runs up to the place pass; target < 30 ms.
//   BM_Grounded                   grounding a decoded intent in a message with a
//                                 label, a priority and a project among 60
//                                 names; target < 200 us.
//   BM_ContextCompile             compiling About me, an 8,000-character brief
//                                 and an 8,000-character description (mixed
//                                 ASCII and accented text); target < 200 us.
//
// Data: fixed seed; titles of 2 to 6 words, notes on half the tasks, dues on a
// third, a fifth completed.

#include "QtBenchmarkMain.h"

#include "QiroCore/Assistant/ContextCompiler.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace qiro;

const QString kZone = QStringLiteral("Europe/Berlin");
const QString kFile = QStringLiteral("/bench/Qiro/store.json");

const QStringList kWords = {
    "call",    "email",   "review",  "plan",   "buy",     "milk",     "bread",   "meeting",  "report",
    "budget",  "garden",  "water",   "plants", "dentist", "book",     "flight",  "hotel",    "café",
    "résumé",  "invoice", "send",    "draft",  "project", "kitchen",  "clean",   "laundry",  "gym",
    "run",     "read",    "chapter", "pay",    "rent",    "schedule", "doctor",  "school",   "pick",
    "kids",    "grocery", "list",    "update", "website", "backup",   "photos",  "birthday", "gift",
    "car",     "service", "tax",     "forms",  "renew",   "passport", "team",    "sync",     "notes",
    "prepare", "slides",  "goals",   "fix",    "bike",    "order",    "weekend", "trip",     "restaurant",
};

QString sentence(std::mt19937& rng, int minWords, int maxWords) {
    std::uniform_int_distribution<int> count(minWords, maxWords);
    std::uniform_int_distribution<qsizetype> word(0, kWords.size() - 1);
    QStringList words;
    for (int i = count(rng); i > 0; --i) words.append(kWords.at(word(rng)));
    return words.join(QLatin1Char(' '));
}

CivilCalendar calendar() {
    return CivilCalendar(kZone, 2);
}

Instant benchNow() {
    return calendar().instant(CivilDate{2025, 3, 14}, 10, 0);
}

Snapshot document(int taskCount) {
    std::mt19937 rng(20250314);
    Snapshot doc;
    doc.projects.append(Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    for (int i = 0; i < 60; ++i)
        doc.projects.append(Project(QUuid::createUuid(), sentence(rng, 1, 2) + QString::number(i), ProjectColor::blue,
                                    i + 1, false, false));
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<qsizetype> projectOf(0, doc.projects.size() - 1);
    const CivilCalendar cal = calendar();
    for (int i = 0; i < taskCount; ++i) {
        std::optional<Due> due;
        if (percent(rng) < 33)
            due = Due(cal.instant(CivilDate{2025, 3, 1 + percent(rng) % 28}), false, QString(), false);
        TaskItem t(QUuid::createUuid(), sentence(rng, 2, 6), percent(rng) < 50 ? sentence(rng, 5, 40) : QString(),
                   Priority::p4, doc.projects.at(projectOf(rng)).id, std::nullopt, {}, due, Instant{0}, i, i);
        if (percent(rng) < 20) t.setCompletedAt(benchNow().adding(-86400));
        doc.tasks.append(t);
    }
    return doc;
}

Store& store10k() {
    static std::unique_ptr<Store> store = [] {
        auto disk = std::make_shared<InMemoryDisk>();
        disk->put(kFile, document(10000));
        return std::make_unique<Store>(kFile, calendar(), std::make_shared<InMemoryOpener>(disk), nullptr,
                                       [] { return benchNow(); });
    }();
    return *store;
}

QByteArray operationJson(const QString& notes) {
    TalkOperation op(AppCommandRegistry::Action::taskCreate, TalkOperation::Scope::last, QString(),
                     QStringLiteral("Plan the garden party"));
    op.project = QStringLiteral("Garden");
    op.notes = notes;
    op.due = QStringLiteral("next friday 6pm");
    op.values = {QStringLiteral("errand"), QStringLiteral("home")};
    op.reminderOffset = 30;
    return QByteArray::fromStdString(writeJson(op.toJson()));
}

QByteArray smallReply() {
    QByteArray reply = R"({"kind": "Query", "status": "Needs you", "due": "tomorrow", "project": "Garden",
        "label": "errand", "priority": "2", "limit": "20", "hasReminder": "yes", "text": "water the plants",
        "operations": [)";
    reply += operationJson(QStringLiteral("Bring chairs, lights and the speaker. Ask Sam about the grill.")) + ",";
    reply += operationJson(QStringLiteral("Order flowers from the market; confirm by Thursday.")) + "]";
    reply += R"(, "reply": "Here are the tasks that need you.")";
    while (reply.size() < 2000) reply += ' ';
    return reply + "}";
}

QByteArray largeReply() {
    // 20 operations whose notes fill the reply up to 64,000 bytes.
    QByteArray head = R"({"kind": "tools", "operations": [)";
    const QByteArray probe = operationJson(QString());
    const int perNote = (64000 - int(head.size()) - 2 - 20 * (int(probe.size()) + 1)) / 20;
    QString note;
    std::mt19937 rng(7);
    while (note.toUtf8().size() < perNote - 40) note += sentence(rng, 4, 8) + QStringLiteral(". ");
    while (note.toUtf8().size() < perNote) note += QLatin1Char('x');
    QByteArray reply = head;
    for (int i = 0; i < 20; ++i) reply += (i ? "," : "") + operationJson(note);
    reply += "]";
    while (reply.size() < 63999) reply += ' ';
    return reply + "}";
}

void BM_DecodeReply(benchmark::State& state, const QByteArray& reply) {
    const CivilCalendar cal = calendar();
    const Instant now = benchNow();
    if (reply.size() > 64000) state.SkipWithError("reply too large");
    TalkIntent::decodeReply(reply, now, cal);  // fails loudly before timing when the reply is refused
    for (auto _ : state) benchmark::DoNotOptimize(TalkIntent::decodeReply(reply, now, cal));
    state.counters["bytes"] = double(reply.size());
}
BENCHMARK_CAPTURE(BM_DecodeReply, 2KB, smallReply())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeReply, 64KB, largeReply())->Unit(benchmark::kMicrosecond);

void BM_MatchingTasks(benchmark::State& state) {
    Store& store = store10k();
    TalkIntent intent;
    intent.text = QStringLiteral("review the budget");
    intent.status = TalkIntent::Status::any;
    std::size_t found = 0;
    for (auto _ : state) {
        const QList<TaskItem> tasks = intent.matchingTasks(store, {}, {}, {});
        found = std::size_t(tasks.size());
        benchmark::DoNotOptimize(tasks);
    }
    state.counters["matches"] = double(found);
}
BENCHMARK(BM_MatchingTasks)->Unit(benchmark::kMillisecond);

void BM_TalkMatchTasks(benchmark::State& state) {
    Store& store = store10k();
    const QList<TaskItem> candidates = store.snapshot().tasks;
    for (auto _ : state) benchmark::DoNotOptimize(TalkMatch::tasks(QStringLiteral("zebra quokka"), candidates, store));
}
BENCHMARK(BM_TalkMatchTasks)->Unit(benchmark::kMillisecond);

void BM_Grounded(benchmark::State& state) {
    const CivilCalendar cal = calendar();
    QStringList projects;
    for (const Project& p : store10k().snapshot().projects) projects.append(p.name);
    projects.append(QStringLiteral("Garden"));
    const QStringList labels{QStringLiteral("errand"), QStringLiteral("home"), QStringLiteral("work")};
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::action;
    intent.action = TalkIntent::Action::complete;
    const QString message = QStringLiteral("Please show my p2 Garden tasks tagged @errand due tomorrow");
    for (auto _ : state) benchmark::DoNotOptimize(intent.grounded(message, benchNow(), cal, projects, labels));
}
BENCHMARK(BM_Grounded)->Unit(benchmark::kMicrosecond);

void BM_ContextCompile(benchmark::State& state) {
    std::mt19937 rng(11);
    QString brief;
    while (brief.size() < 8000) brief += QStringLiteral("- ") + sentence(rng, 4, 12) + QLatin1Char('\n');
    brief.truncate(8000);
    QString notes;
    while (notes.size() < 8000) notes += sentence(rng, 6, 14) + QStringLiteral(".\r\n");
    notes.truncate(8000);
    Project project(QUuid::createUuid(), QStringLiteral("Garden"), ProjectColor::sage, 1, false, false);
    project.brief = brief;
    const QString about = QStringLiteral("I prefer short answers in the morning. ") + sentence(rng, 40, 60);
    for (auto _ : state) benchmark::DoNotOptimize(ContextCompiler::compile(about, project, notes));
}
BENCHMARK(BM_ContextCompile)->Unit(benchmark::kMicrosecond);

}  // namespace

QIRO_QT_BENCHMARK_MAIN();
