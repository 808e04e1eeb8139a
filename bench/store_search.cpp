// Task search over a realistic store, as the Search page runs it on every
// keystroke.
//
//   BM_Search/<tasks>/<letters>   one search (open tasks only) over <tasks>
//                                 tasks (10,000 or 100,000) plus 60 projects,
//                                 for a query of 1, 3 or 10 letters ("r",
//                                 "res", "restaurant"); the target is under
//                                 2 ms at 10,000 tasks.
//   BM_SearchWithCompleted/...    the same with completed tasks included
//                                 (adds the whole-word test of completed tasks).
//   BM_Build/<tasks>              building the search from the tasks, projects
//                                 and comments (folding every text once).
//
// Data: fixed seed; titles of 2 to 6 words, notes on half the tasks (up to 40
// words), 0 to 2 labels, a comment on one task in ten, a fifth completed.

#include "QiroCore/Store/TaskSearch.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>

namespace {

using namespace qiro;

const QStringList kWords = {
    "call",     "email",    "review",   "plan",       "buy",      "milk",     "bread",    "meeting",
    "report",   "budget",   "garden",   "water",      "plants",   "dentist",  "book",     "flight",
    "hotel",    "café",     "résumé",   "invoice",    "send",     "draft",    "project",  "kitchen",
    "clean",    "laundry",  "gym",      "run",        "read",     "chapter",  "pay",      "rent",
    "schedule", "doctor",   "school",   "pick",       "up",       "kids",     "grocery",  "list",
    "update",   "website",  "backup",   "photos",     "birthday", "gift",     "mom",      "dad",
    "car",      "service",  "insurance", "tax",       "forms",    "renew",    "passport", "visa",
    "team",     "sync",     "notes",    "prepare",    "slides",   "present",  "quarterly", "goals",
    "fix",      "bike",     "order",    "parts",      "weekend",  "trip",     "pack",     "restaurant",
};
const QStringList kLabels = {"errand", "work", "home", "deep_work", "waiting", "phone", "health"};

struct Corpus {
    QList<TaskItem> tasks;
    QList<Project> projects;
    QList<Comment> comments;
};

QString sentence(std::mt19937& rng, int minWords, int maxWords) {
    std::uniform_int_distribution<int> count(minWords, maxWords);
    std::uniform_int_distribution<qsizetype> word(0, kWords.size() - 1);
    QStringList words;
    const int n = count(rng);
    for (int i = 0; i < n; ++i)
        words.append(kWords.at(word(rng)));
    return words.join(QLatin1Char(' '));
}

const Corpus& corpus(int taskCount) {
    static QHash<int, Corpus> cache;
    auto found = cache.find(taskCount);
    if (found != cache.end())
        return *found;
    std::mt19937 rng(20250314);
    Corpus c;
    for (int i = 0; i < 60; ++i)
        c.projects.append(Project(QUuid::createUuid(), sentence(rng, 1, 3), ProjectColor::blue, i, false, false));
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<qsizetype> projectOf(0, c.projects.size() - 1);
    std::uniform_int_distribution<qsizetype> labelOf(0, kLabels.size() - 1);
    for (int i = 0; i < taskCount; ++i) {
        TaskItem t(QUuid::createUuid(), sentence(rng, 2, 6), percent(rng) < 50 ? sentence(rng, 5, 40) : QString(),
                   Priority::p4, c.projects.at(projectOf(rng)).id, std::nullopt, {}, std::nullopt, Instant{0}, i, i);
        QStringList labels;
        for (int l = percent(rng) % 3; l > 0; --l)
            labels.append(kLabels.at(labelOf(rng)));
        t.setLabels(labels);
        if (percent(rng) < 20)
            t.setCompletedAt(Instant{1});
        if (percent(rng) < 10)
            c.comments.append(Comment(QUuid::createUuid(), t.id(), sentence(rng, 3, 15), Comment::Author::user,
                                      Instant{2}));
        c.tasks.append(t);
    }
    return *cache.insert(taskCount, std::move(c));
}

const TaskSearch& search(int taskCount) {
    static QHash<int, TaskSearch> cache;
    auto found = cache.find(taskCount);
    if (found == cache.end()) {
        const Corpus& c = corpus(taskCount);
        found = cache.insert(taskCount, TaskSearch::build(c.tasks, c.projects, c.comments));
    }
    return *found;
}

QString query(int letters) {
    return QStringLiteral("restaurant").left(letters);
}

void runSearch(benchmark::State& state, bool includeCompleted) {
    const TaskSearch& s = search(static_cast<int>(state.range(0)));
    const QString q = query(static_cast<int>(state.range(1)));
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<TaskSearch::Result> results = s.search(q, includeCompleted);
        found = results.size();
        benchmark::DoNotOptimize(results.constData());
    }
    state.counters["results"] = static_cast<double>(found);
}

void BM_Search(benchmark::State& state) {
    runSearch(state, false);
}
void BM_SearchWithCompleted(benchmark::State& state) {
    runSearch(state, true);
}

void BM_Build(benchmark::State& state) {
    const Corpus& c = corpus(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TaskSearch s = TaskSearch::build(c.tasks, c.projects, c.comments);
        benchmark::DoNotOptimize(s.entries.constData());
    }
}

void searchArgs(benchmark::internal::Benchmark* b) {
    for (int tasks : {10000, 100000}) {
        for (int letters : {1, 3, 10})
            b->Args({tasks, letters});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Search)->Apply(searchArgs);
BENCHMARK(BM_SearchWithCompleted)->Apply(searchArgs);
BENCHMARK(BM_Build)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
