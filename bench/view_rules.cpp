// Page rules over large task lists (fixed seed, random-looking v4 ids, Europe/Berlin,
// Monday weeks, en_US).
//
// Benchmarks, each at 10,000 and 100,000 tasks (about 70% dated over -30..+120
// days, 10% completed, 50 projects of 6 sections, 0-2 labels):
//   BM_TodayPage      scope to Today, filter and sort by date, group by priority
//   BM_UpcomingPage   scope to Upcoming, filter and sort by date, group by day
//                     (one date heading per distinct day)
//   BM_ProjectPage    scope to one project, filter in manual order, and build its
//                     section columns (the project page's section groups)
//   BM_SortByName     filter everything and sort by title through the shared
//                     collator (the most expensive sort key)
//   BM_ProjectTreeChain  rows, validate and descendants of one chain of projects
//                     as deep as the argument (linear, no recursion)
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Rules/BoardRules.h"
#include "QiroCore/Rules/PageViewRules.h"
#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Rules/RoadmapLayout.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

using namespace qiro;

namespace {

std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Random-looking version-4 ids, the same on every run, like the ones the app makes.
QUuid idFor(std::uint64_t n, std::uint16_t kind) {
    const std::uint64_t a = splitmix(n * 8 + kind);
    const std::uint64_t b = splitmix(a);
    return QUuid(static_cast<uint>(a >> 32), static_cast<ushort>(a >> 16), static_cast<ushort>((a & 0x0FFF) | 0x4000),
                 static_cast<uchar>(0x80 | ((b >> 56) & 0x3F)), static_cast<uchar>(b >> 48), static_cast<uchar>(b >> 40),
                 static_cast<uchar>(b >> 32), static_cast<uchar>(b >> 24), static_cast<uchar>(b >> 16),
                 static_cast<uchar>(b >> 8), static_cast<uchar>(b));
}

struct World {
    CivilCalendar calendar{QStringLiteral("Europe/Berlin"), 2};
    Instant now;
    QList<Project> projects;
    QList<ProjectSection> sections;  // of the first project, placeholder first
    QList<TaskItem> tasks;
    QSet<QUuid> attention;
};

World makeWorld(int count) {
    text::setCollationLocale(QStringLiteral("en_US"));
    World w;
    w.now = w.calendar.instant(CivilDate{2025, 3, 28}, 10, 30);
    const Instant today = w.calendar.startOfDay(w.now);
    std::mt19937_64 rng(20250328);
    constexpr int kProjects = 50;
    for (int p = 0; p < kProjects; ++p)
        w.projects.append(Project(idFor(p, 0x4001), QStringLiteral("Project %1").arg(p), ProjectColor::blue, p, false,
                                  false));
    const QUuid firstProject = w.projects.first().id;
    w.sections.append(ProjectSection::noSectionPlaceholder(firstProject));
    for (int s = 0; s < 6; ++s)
        w.sections.append(ProjectSection(idFor(s, 0x4002), firstProject, QStringLiteral("S%1").arg(s), s, false));

    const QStringList labels{QStringLiteral("home"), QStringLiteral("Deep Work"), QStringLiteral("errand"),
                             QStringLiteral("calls")};
    std::uniform_int_distribution<int> percent(0, 99), day(-30, 120), minute(0, 24 * 60 - 1), pick(0, 1 << 30);
    w.tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        TaskFields f;
        f.id = idFor(static_cast<std::uint64_t>(i), 0x4003);
        f.content = QStringLiteral("Task %1 %2").arg(pick(rng) % 997).arg(i);
        f.projectID = w.projects[pick(rng) % kProjects].id;
        f.priority = static_cast<Priority>(1 + pick(rng) % 4);
        f.createdAt = today.adding(-static_cast<double>(pick(rng) % 5000000));
        f.childOrder = pick(rng) % 1000;
        if (percent(rng) < 70) {
            const bool timed = percent(rng) < 30;
            const Instant d = RoadmapDate::addingDays(day(rng), today, w.calendar);
            f.due = Due(timed ? d.adding(minute(rng) * 60.0) : d, timed, QString(), false);
        }
        if (percent(rng) < 10)
            f.completedAt = w.now.adding(-static_cast<double>(pick(rng) % 2000000));
        for (int l = pick(rng) % 3; l > 0; --l)
            f.labels.append(labels[pick(rng) % labels.size()]);
        if (f.projectID == firstProject && percent(rng) < 80)
            f.sectionID = w.sections[1 + pick(rng) % 6].id;
        if (i % 500 == 0)
            w.attention.insert(f.id);
        w.tasks.append(TaskItem(std::move(f)));
    }
    return w;
}

const World& world(int count) {
    static std::map<int, World> worlds;
    auto it = worlds.find(count);
    if (it == worlds.end())
        it = worlds.emplace(count, makeWorld(count)).first;
    return it->second;
}

Holder yours(const TaskItem&) { return Holder::yours; }

void BM_TodayPage(benchmark::State& state) {
    const World& w = world(static_cast<int>(state.range(0)));
    PageViewOptions options;
    options.sort = PageViewOptions::Sort::date;
    for (auto _ : state) {
        const auto scoped = PageViewRules::scopeTasks(w.tasks, PageTaskScope::today(w.attention), w.now, w.calendar);
        const auto shown = PageViewRules::tasks(scoped, options, {}, w.now, w.calendar);
        auto groups = PageViewRules::groups(shown, PageViewOptions::Grouping::priority, w.projects, w.now, w.calendar, yours);
        benchmark::DoNotOptimize(groups);
    }
    state.SetComplexityN(state.range(0));
}

void BM_UpcomingPage(benchmark::State& state) {
    const World& w = world(static_cast<int>(state.range(0)));
    PageViewOptions options;
    options.sort = PageViewOptions::Sort::date;
    std::size_t shownCount = 0;
    for (auto _ : state) {
        const auto scoped = PageViewRules::scopeTasks(w.tasks, PageTaskScope::upcoming(false), w.now, w.calendar);
        const auto shown = PageViewRules::tasks(scoped, options, {}, w.now, w.calendar);
        auto groups = PageViewRules::groups(shown, PageViewOptions::Grouping::date, w.projects, w.now, w.calendar, yours);
        shownCount = static_cast<std::size_t>(shown.size());
        benchmark::DoNotOptimize(groups);
    }
    state.counters["shown"] = static_cast<double>(shownCount);
    state.SetComplexityN(state.range(0));
}

void BM_ProjectPage(benchmark::State& state) {
    const World& w = world(static_cast<int>(state.range(0)));
    const PageViewOptions options;
    for (auto _ : state) {
        const auto scoped =
            PageViewRules::scopeTasks(w.tasks, PageTaskScope::project(w.projects.first().id), w.now, w.calendar);
        const auto shown = PageViewRules::tasks(scoped, options, {}, w.now, w.calendar);
        auto columns = BoardRules::sectionColumns(w.sections, shown);
        benchmark::DoNotOptimize(columns);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SortByName(benchmark::State& state) {
    const World& w = world(static_cast<int>(state.range(0)));
    PageViewOptions options;
    options.sort = PageViewOptions::Sort::name;
    options.completed = true;
    for (auto _ : state) {
        auto shown = PageViewRules::tasks(w.tasks, options, {}, w.now, w.calendar);
        benchmark::DoNotOptimize(shown);
    }
    state.SetComplexityN(state.range(0));
}

void BM_ProjectTreeChain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    QList<Project> chain;
    chain.reserve(depth);
    for (int i = depth - 1; i >= 0; --i)
        chain.append(Project(idFor(i, 0x4004), QStringLiteral("P"), ProjectColor::sage, 0, false, false,
                             i == 0 ? std::nullopt : std::optional(idFor(i - 1, 0x4004))));
    for (auto _ : state) {
        ProjectTree tree(chain, false);
        ProjectTree::validate(chain);
        auto below = ProjectTree::descendantIDs(idFor(0, 0x4004), chain);
        benchmark::DoNotOptimize(tree);
        benchmark::DoNotOptimize(below);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_TodayPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_UpcomingPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ProjectPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_SortByName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_ProjectTreeChain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
