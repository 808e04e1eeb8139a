// For seeded random stores, pages, options and hand-off sets, the projection's
// `visible` equals the page rules applied by hand to the page's scope: the
// store's tasks outside archived projects narrowed by `scopeTasks` (a project
// page's tasks whatever their project's state), retained tasks appended.

#include "ProjectionTestSupport.h"
#include "app/support/ModelRig.h"

#include "QiroCore/Rules/PageSelection.h"

#include <gmock/gmock.h>

#include <random>

namespace qiro {
namespace {

using test::ModelRig;
using projectiontest::idsOf;
using Kind = Destination::Kind;

const QStringList kLabels{QStringLiteral("home"), QStringLiteral("Work"), QStringLiteral("errand")};

struct RandomStore {
    Snapshot document;
    QList<QUuid> projects;  // the Inbox first
    QUuid archived;
};

template <typename T>
const T& pick(std::mt19937& rng, const QList<T>& list) {
    return list.at(std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(rng));
}

bool chance(std::mt19937& rng, double p) {
    return std::bernoulli_distribution(p)(rng);
}

RandomStore randomStore(std::mt19937& rng, Instant now) {
    RandomStore out;
    Project inbox(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
    out.document.projects << inbox;
    out.projects << inbox.id;
    for (int i = 0; i < 4; ++i) {
        Project p(QUuid::createUuid(), QStringLiteral("Project %1").arg(i), ProjectColor::blue, i + 1, false, false);
        if (i == 3) {
            p.archived = true;
            out.archived = p.id;
        }
        out.document.projects << p;
        out.projects << p.id;
    }
    out.document.labels = kLabels;
    const int count = std::uniform_int_distribution<int>(20, 120)(rng);
    for (int i = 0; i < count; ++i) {
        const QUuid project = pick(rng, out.projects);
        std::optional<QUuid> parent;
        if (i > 0 && chance(rng, 0.3)) {
            const TaskItem& candidate = out.document.tasks.at(std::uniform_int_distribution<int>(0, i - 1)(rng));
            if (candidate.projectID() == project)
                parent = candidate.id();
        }
        std::optional<Due> due;
        if (chance(rng, 0.6)) {
            const double offset = std::uniform_real_distribution<double>(-20, 30)(rng) * 86400;
            const bool timed = chance(rng, 0.4);
            const double at = timed ? now.secondsSince2001 + offset
                                    : std::floor((now.secondsSince2001 + offset) / 86400) * 86400;
            due = Due(Instant{at}, timed, QStringLiteral("some day"), false);
        }
        QStringList labels;
        for (const QString& label : kLabels) {
            if (chance(rng, 0.25))
                labels << label;
        }
        TaskItem task(QUuid::createUuid(), QStringLiteral("Task %1").arg(i), QString(),
                      *priorityFromRaw(std::uniform_int_distribution<int>(1, 4)(rng)), project, parent, labels, due,
                      Instant{now.secondsSince2001 - 86400.0 * i}, i, i);
        if (chance(rng, 0.2))
            task.setCompletedAt(Instant{now.secondsSince2001 - 3600.0 * i});
        if (chance(rng, 0.1))
            task.setStatus(TaskStatus::working);
        if (chance(rng, 0.1))
            task.setUnread(true);
        out.document.tasks << task;
    }
    return out;
}

PageViewOptions randomOptions(std::mt19937& rng, const RandomStore& store) {
    PageViewOptions o;
    o.grouping = PageViewOptions::allGroupings[std::uniform_int_distribution<std::size_t>(0, 5)(rng)];
    o.layout = static_cast<ProjectLayout>(std::uniform_int_distribution<int>(0, 3)(rng));
    o.completed = chance(rng, 0.4);
    o.sort = PageViewOptions::allSorts[std::uniform_int_distribution<std::size_t>(0, 4)(rng)];
    o.descending = chance(rng, 0.5);
    o.date = PageViewOptions::allDateFilters[std::uniform_int_distribution<std::size_t>(0, 4)(rng)];
    if (chance(rng, 0.3))
        o.priorities = {*priorityFromRaw(std::uniform_int_distribution<int>(1, 4)(rng))};
    if (chance(rng, 0.3))
        o.labels = {pick(rng, kLabels)};
    if (chance(rng, 0.3))
        o.projects = {pick(rng, store.projects)};
    o.who = static_cast<PageViewOptions::Who>(std::uniform_int_distribution<int>(0, 3)(rng));
    o.mark = static_cast<PageViewOptions::Mark>(std::uniform_int_distribution<int>(0, 2)(rng));
    return o;
}

QSet<QUuid> randomIDs(std::mt19937& rng, const QList<TaskItem>& tasks, double p) {
    QSet<QUuid> ids;
    for (const TaskItem& t : tasks) {
        if (chance(rng, p))
            ids.insert(t.id());
    }
    return ids;
}

// The page's visible tasks, worked out by hand from the rules.
QList<TaskItem> expectedVisible(const ModelRig& rig, const PageKey& key) {
    const Store& store = *rig.store;
    const Instant now = store.now();
    const CivilCalendar& cal = rig.model->calendar();
    QSet<QUuid> dots;
    for (const QUuid& id : rig.inputs->needsYou)
        dots.insert(id);
    QSet<QUuid> archived;
    for (const Project& p : store.archivedProjects())
        archived.insert(p.id);

    const QList<TaskItem>& all = store.snapshot().tasks;
    QList<TaskItem> active;
    for (const TaskItem& t : all) {
        if (!archived.contains(t.projectID()))
            active << t;
    }
    QList<TaskItem> source;
    switch (key.destination.kind()) {
    case Kind::project:
        source = PageViewRules::scopeTasks(all, PageTaskScope::project(key.destination.id()), now, cal);
        break;
    case Kind::inbox:
        source = PageViewRules::scopeTasks(all, PageTaskScope::project(store.inbox().id), now, cal);
        break;
    case Kind::label:
        source = PageViewRules::scopeTasks(active, PageTaskScope::label(key.destination.label()), now, cal);
        break;
    case Kind::today:
        source = PageViewRules::scopeTasks(active, PageTaskScope::today(dots), now, cal);
        break;
    case Kind::upcoming:
        source = PageViewRules::scopeTasks(active, PageTaskScope::upcoming(key.roadmap), now, cal);
        break;
    case Kind::savedFilter:
        source = active;
        break;
    default:
        break;
    }
    QSet<QUuid> inSource;
    for (const TaskItem& t : source)
        inSource.insert(t.id());
    for (const TaskItem& t : all) {
        const bool own = key.destination.kind() == Kind::project && key.destination.id() == t.projectID();
        if (key.retained.contains(t.id()) && !inSource.contains(t.id()) && (!archived.contains(t.projectID()) || own))
            source << t;
    }
    PageViewRules::TaskIDs ids;
    ids.markedIDs = key.options.mark == PageViewOptions::Mark::needsYou ? dots : rig.inputs->asleep;
    ids.needsYouIDs = dots;
    ids.agentIDs = rig.inputs->agents;
    ids.pending = key.pending;
    ids.ownerIDs = rig.inputs->owners;
    ids.retained = key.retained;
    return PageViewRules::tasks(source, key.options, ids, now, cal, key.sorts);
}

TEST(ProjectionProperty, VisibleIsThePageRulesOverTheScope) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        ModelRig::Options options;
        const Instant now{800'000'000};
        RandomStore random = randomStore(rng, now);
        options.document = random.document;
        ModelRig rig(options);
        const QList<TaskItem>& tasks = rig.store->snapshot().tasks;
        ASSERT_EQ(tasks.size(), random.document.tasks.size());

        SavedFilter filter;
        filter.id = QUuid::createUuid();
        filter.name = QStringLiteral("Mine");
        filter.options = randomOptions(rng, random);
        rig.model->setSavedFilters({filter});

        const QList<Destination> pages{
            Destination::fixed(Kind::inbox),
            Destination::fixed(Kind::today),
            Destination::fixed(Kind::upcoming),
            Destination::fixed(Kind::completed),
            Destination::labelPage(pick(rng, kLabels)),
            Destination::project(pick(rng, random.projects)),
            Destination::project(random.archived),
            Destination::savedFilter(filter.id),
            Destination::savedFilter(SavedFilter::kivWork().id),
        };
        for (const Destination& page : pages) {
            rig.inputs->needsYou = randomIDs(rng, tasks, 0.1).values();
            rig.inputs->agents = randomIDs(rng, tasks, 0.15);
            rig.inputs->owners = randomIDs(rng, tasks, 0.1);
            rig.inputs->asleep = randomIDs(rng, tasks, 0.1);
            rig.model->raiseAgentRevision();  // the hand-off state changed
            rig.model->setDestination(page);
            rig.model->setPageRetained(randomIDs(rng, tasks, 0.05));
            const PageViewOptions stored = randomOptions(rng, random);
            rig.model->updatePageOptions([&](PageViewOptions& o) { o = stored; });
            if (chance(rng, 0.5))
                rig.model->setPageLayout(stored.layout);

            const auto projection = rig.model->currentProjection();
            EXPECT_EQ(idsOf(projection->visible()), idsOf(expectedVisible(rig, projection->key())))
                << "seed " << seed << " page " << page.kindName().toStdString();
            EXPECT_EQ(projection->key().options, rig.model->effectiveViewOptions());
            EXPECT_EQ(projection->key().sorts, rig.model->pageAllowsSorting());
        }
    }
}

}  // namespace
}  // namespace qiro
