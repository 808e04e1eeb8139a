// For seeded random stores, pages, options and hand-off sets, the projection's
// `visible` equals the rows worked out by hand, task by task, from the store's
// list and the page's rules as a person states them.

#include "ProjectionTestSupport.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Rows/RowInputs.h"
#include "app/support/ModelRig.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "QiroCore/Store/Snapshot.h"


#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <random>
#include <QSet>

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

// Options that narrow nothing but completion: the page's own scope decides
// every row, so a fault in a scope rule cannot hide behind a filter.
PageViewOptions plainOptions(std::mt19937& rng) {
    PageViewOptions o;
    o.layout = static_cast<ProjectLayout>(std::uniform_int_distribution<int>(0, 3)(rng));
    o.completed = chance(rng, 0.5);
    o.sort = PageViewOptions::allSorts[std::uniform_int_distribution<std::size_t>(0, 4)(rng)];
    o.descending = chance(rng, 0.5);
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

// The rows a page shows, worked out task by task from the store's list and
// the page's rules as a person states them, in days of the page's calendar;
// no part of the page rules is asked. What the random store holds keeps the
// statements short: titles are "Task <n>", there is no day plan, and no task
// carries a result, a question, a hand-off or Kiv's completion.
class PageRowsByHand {
public:
    PageRowsByHand(const ModelRig& rig, const Destination& page, const QSet<QUuid>& retained)
        : m_store(*rig.store), m_calendar(rig.model->projector().calendar()), m_inputs(*rig.inputs), m_page(page),
          m_retained(retained), m_options(rig.model->page()->effectiveViewOptions()),
          m_sorts(rig.model->page()->pageAllowsSorting()),
          m_upcomingShowsAll(rig.model->page()->upcomingLayout() == ProjectLayout::roadmap
                             || rig.model->page()->upcomingLayout() == ProjectLayout::calendar),
          m_today(day(m_store.now())) {
        for (const Project& p : m_store.archivedProjects())
            m_archived.insert(p.id);
        for (const QUuid& id : m_inputs.needsYou)
            m_needsYou.insert(id);
    }

    QList<QUuid> rows() const {
        // The page's own tasks in the store's order, then the retained ones it
        // keeps although they left it (none of an archived project, but on
        // that project's own page).
        QList<TaskItem> listed;
        for (const TaskItem& t : m_store.snapshot().tasks)
            if (onPage(t))
                listed << t;
        for (const TaskItem& t : m_store.snapshot().tasks) {
            const bool ownProjectPage = m_page.kind() == Kind::project && m_page.id() == t.projectID();
            if (m_retained.contains(t.id()) && !onPage(t) && (!m_archived.contains(t.projectID()) || ownProjectPage))
                listed << t;
        }
        QList<TaskItem> shown;
        for (const TaskItem& t : listed)
            if (m_retained.contains(t.id()) || passesOptions(t))
                shown << t;
        if (m_sorts && m_options.sort != PageViewOptions::Sort::manual) {
            // Equal keys keep the listed order, whichever the direction.
            std::stable_sort(shown.begin(), shown.end(), [&](const TaskItem& a, const TaskItem& b) {
                return m_options.descending ? key(b) < key(a) : key(a) < key(b);
            });
        }
        QList<QUuid> ids;
        for (const TaskItem& t : shown)
            ids << t.id();
        return ids;
    }

private:
    long long day(Instant t) const { return m_calendar.date(t).dayNumber(); }
    std::optional<long long> dueDay(const TaskItem& t) const {
        return t.due() ? std::optional<long long>(day(t.due()->date)) : std::nullopt;
    }
    bool sameLabel(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) == 0; }
    bool hasLabel(const TaskItem& t, const QString& label) const {
        return std::any_of(t.labels().cbegin(), t.labels().cend(), [&](const QString& l) { return sameLabel(l, label); });
    }

    // Whether the page covers the task at all.
    bool onPage(const TaskItem& t) const {
        const bool archived = m_archived.contains(t.projectID());
        switch (m_page.kind()) {
        case Kind::project:  // its own tasks, archived or not
            return t.projectID() == m_page.id();
        case Kind::inbox:
            return t.projectID() == m_store.inbox().id;
        case Kind::label:
            return !archived && hasLabel(t, m_page.label());
        case Kind::today: {
            // What needs the owner; open tasks due today or earlier; tasks
            // completed today, or due today and completed.
            if (archived)
                return false;
            if (m_needsYou.contains(t.id()))
                return true;
            if (!t.completedAt())
                return dueDay(t) && *dueDay(t) <= m_today;
            return dueDay(t) == m_today || day(*t.completedAt()) == m_today;
        }
        case Kind::upcoming:  // from tomorrow on; every task when laid out in time
            return !archived && (m_upcomingShowsAll || (dueDay(t) && *dueDay(t) > m_today));
        case Kind::savedFilter:
            return !archived;
        default:
            return false;
        }
    }

    // Kiv's work: what the agent holds and the owner does not, or what is
    // marked working, unless it came back to the owner unread.
    bool kivsWork(const TaskItem& t) const {
        if (t.isCompleted() || m_inputs.owners.contains(t.id()))
            return false;
        if (m_inputs.agents.contains(t.id()))
            return true;
        return !t.unread().value_or(false) && t.status() == TaskStatus::working;
    }

    bool passesOptions(const TaskItem& t) const {
        using Who = PageViewOptions::Who;
        using Mark = PageViewOptions::Mark;
        using Date = PageViewOptions::DateFilter;
        if (m_options.mark == Mark::needsYou && !m_needsYou.contains(t.id()))
            return false;
        if (m_options.mark == Mark::waiting && !m_inputs.asleep.contains(t.id()))
            return false;
        if (t.isCompleted() && !m_options.completed)
            return false;
        if ((m_options.who == Who::mine && kivsWork(t)) || (m_options.who == Who::kiv && !kivsWork(t))
            || (m_options.who == Who::work && !kivsWork(t) && !m_needsYou.contains(t.id())))
            return false;
        if (!m_options.projects.empty() && !m_options.projects.contains(t.projectID()))
            return false;
        if (!m_options.priorities.empty() && !m_options.priorities.contains(t.priority()))
            return false;
        if (!m_options.labels.empty()
            && std::none_of(m_options.labels.cbegin(), m_options.labels.cend(),
                            [&](const QString& label) { return hasLabel(t, label); }))
            return false;
        const std::optional<long long> due = dueDay(t);
        switch (m_options.date) {
        case Date::all:
            return true;
        case Date::overdue:  // open, and past: its time, or for a day alone the day
            if (t.isCompleted() || !t.due())
                return false;
            return t.due()->hasTime ? t.due()->date < m_store.now() : *due < m_today;
        case Date::today:  // due today or earlier; a completed one only today
            return due && (t.isCompleted() ? *due == m_today : *due <= m_today);
        case Date::week: {  // from today to the last day of the calendar's week
            const int weekday = m_calendar.weekday(m_store.now());
            const int daysLeft = (m_calendar.firstWeekday() + 6 - weekday) % 7;
            return due && *due >= m_today && *due <= m_today + daysLeft;
        }
        case Date::undated:
            return !due;
        }
        return true;
    }

    // The sort's key: the number in the title for names (the collator reads
    // digits by value), the due moment with undated tasks last, the priority's
    // number (1 first), the moment added.
    double key(const TaskItem& t) const {
        switch (m_options.sort) {
        case PageViewOptions::Sort::name:
            return t.content().mid(QStringLiteral("Task ").size()).toDouble();
        case PageViewOptions::Sort::date:
            return t.due() ? t.due()->date.secondsSince2001 : std::numeric_limits<double>::infinity();
        case PageViewOptions::Sort::priority:
            return double(rawValue(t.priority()));
        case PageViewOptions::Sort::added:
            return t.createdAt().secondsSince2001;
        case PageViewOptions::Sort::manual:
            break;
        }
        return 0;
    }

    const Store& m_store;
    const CivilCalendar& m_calendar;
    const test::FakeHandoffInputs& m_inputs;
    Destination m_page;
    QSet<QUuid> m_retained;
    PageViewOptions m_options;
    bool m_sorts;
    bool m_upcomingShowsAll;
    long long m_today;
    QSet<QUuid> m_archived;
    QSet<QUuid> m_needsYou;
};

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
        rig.model->page()->setSavedFilters({filter});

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
        // Each page three times: with plain options, then with random ones.
        for (int round = 0; round < 3 * int(pages.size()); ++round) {
            const Destination& page = pages.at(round / 3);
            rig.inputs->needsYou = randomIDs(rng, tasks, 0.1).values();
            rig.inputs->agents = randomIDs(rng, tasks, 0.15);
            rig.inputs->owners = randomIDs(rng, tasks, 0.1);
            rig.inputs->asleep = randomIDs(rng, tasks, 0.1);
            rig.model->rows()->raiseAgentRevision();  // the hand-off state changed
            rig.model->page()->setDestination(page);
            const QSet<QUuid> retained = randomIDs(rng, tasks, 0.05);
            rig.model->page()->setPageRetained(retained);
            const PageViewOptions stored = round % 3 == 0 ? plainOptions(rng) : randomOptions(rng, random);
            rig.model->page()->updatePageOptions([&](PageViewOptions& o) { o = stored; });
            if (chance(rng, 0.5))
                rig.model->page()->setPageLayout(stored.layout);

            const auto projection = rig.model->projector().currentProjection();
            EXPECT_EQ(idsOf(projection->visible()), PageRowsByHand(rig, page, retained).rows())
                << "seed " << seed << " page " << page.kindName().toStdString() << " round " << round % 3;
            EXPECT_EQ(projection->key().options, rig.model->page()->effectiveViewOptions());
            EXPECT_EQ(projection->key().sorts, rig.model->page()->pageAllowsSorting());
        }
    }
}

}  // namespace
}  // namespace qiro
