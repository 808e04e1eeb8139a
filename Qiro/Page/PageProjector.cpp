// The page projection: the key of the current page, the cache of the last
// projection and six recent ones, the build, and the readers that fill the
// projection's caches (day plans, board columns) or pass any task list
// through the page's rules.

#include "Qiro/Page/PageProjector.h"

#include "Qiro/Roles/AgentRevision.h"
#include "Qiro/Roles/HeldCompletions.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Roles/DisplayChoices.h"
#include "QiroCore/Rules/BoardRules.h"
#include "QiroCore/Rules/PageSelection.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "QiroCore/Store/Store.h"

#include <QThread>

#include <algorithm>
#include <functional>
#include <variant>

namespace qiro {

namespace {

// Projections kept besides the last one returned: enough for quick returns
// to the pages of one working session.
constexpr qsizetype kRecentPageProjections = 6;

QSet<QUuid> projectedTaskIDs(const QList<TaskItem>& tasks) {
    QSet<QUuid> ids;
    ids.reserve(tasks.size());
    for (const TaskItem& task : tasks)
        ids.insert(task.id());
    return ids;
}

// Keys of one store state and minute: the rest of a key names a page.
bool sameProjectionMoment(const PageKey& a, const PageKey& b) {
    return a.revision == b.revision && a.agents == b.agents && a.pending == b.pending && a.minute == b.minute;
}

// The day's blocks a page shows: every placeholder and the blocks of tasks
// `shown` keeps (given the block's tasks, it answers which it shows). Their
// task ids go into `placed`.
QList<DayBlock> shownDayBlocks(const Store& store, Instant day,
                               const std::function<QSet<QUuid>(const QSet<QUuid>&)>& shownAmong, QSet<QUuid>& placed) {
    const QList<DayBlock> all = store.dayBlocks(day);
    QSet<QUuid> blockTasks;
    for (const DayBlock& block : all)
        if (const std::optional<QUuid> id = block.taskID())
            blockTasks.insert(*id);
    const QSet<QUuid> shown = shownAmong(blockTasks);
    QList<DayBlock> blocks;
    for (const DayBlock& block : all) {
        const std::optional<QUuid> id = block.taskID();
        if (id && !shown.contains(*id))
            continue;
        blocks.append(block);
        if (id)
            placed.insert(*id);
    }
    return blocks;
}

}  // namespace

PageProjector::PageProjector(Store& store, Page& page, const DisplayChoices& display, const HandoffInputs& handoffs,
                             QObject* parent)
    : QObject(parent), m_store(store), m_page(page), m_display(display), m_handoffInputs(handoffs) {
    // A change of the store's time zone moves the display calendar's days.
    connect(&m_store, &Store::dateParserChanged, this, &PageProjector::dropProjections);
}

// MARK: Calendar

const CivilCalendar& PageProjector::calendar() const {
    if (!m_calendar) {
        const CivilCalendar& store = m_store.calendar();
        const int firstDay = m_display.firstDayOfWeek();
        m_calendar.emplace(store.timeZoneId(), firstDay != 0 ? firstDay : store.firstWeekday());
    }
    return *m_calendar;
}

QSet<QUuid> PageProjector::pendingCompletions() const {
    return m_completions ? m_completions->pendingCompletions() : QSet<QUuid>();
}

void PageProjector::dropProjections() {
    m_calendar.reset();
    m_todayScope.clear();
    m_upcomingScope.clear();
    m_todayVisible.clear();
    m_upcomingVisible.clear();
    m_overduePass.clear();
    m_duePass.clear();
    m_projectionCache.reset();
    m_recentProjections.clear();
    m_takeOverFrom.clear();
}

// MARK: The projection of the current page

void PageProjector::noteClockMinute() {
    const std::int64_t minute = PageKey::minuteOf(m_store.now());
    if (m_clockMinute == minute)
        return;
    m_clockMinute = minute;
    Q_EMIT clockMinuteChanged();
}

PageKey PageProjector::currentPageKey(Instant now) const {
    const Page::Rules rules = m_page.rules();
    PageKey key;
    key.revision = m_store.revision();
    key.destination = m_page.destination();
    key.options = rules.effective;
    key.sorts = rules.allowsSorting;
    key.pending = pendingCompletions();
    key.retained = m_page.pageRetained();
    key.agents = m_agentRevision ? m_agentRevision->agentRevision() : 0;
    const ProjectLayout upcoming = m_page.upcomingLayout();
    key.roadmap = upcoming == ProjectLayout::roadmap || upcoming == ProjectLayout::calendar;
    key.minute = PageKey::minuteOf(now);
    return key;
}

std::shared_ptr<PageProjection> PageProjector::currentProjection() {
    Q_ASSERT(QThread::currentThread() == thread());
    const Instant now = m_store.now();
    const PageKey key = currentPageKey(now);
    if (m_projectionCache && m_projectionCache->key() == key)
        return m_projectionCache;

    // Projections of another moment are handed out no more; the last of
    // each page stays for the page's next projection to take over from.
    for (const std::shared_ptr<PageProjection>& p : std::as_const(m_recentProjections))
        if (!sameProjectionMoment(p->key(), key))
            keepToTakeOver(p);
    m_recentProjections.removeIf(
        [&](const std::shared_ptr<PageProjection>& p) { return !sameProjectionMoment(p->key(), key); });
    for (qsizetype i = 0; i < m_recentProjections.size(); ++i) {
        if (m_recentProjections.at(i)->key() == key) {
            std::shared_ptr<PageProjection> found = m_recentProjections.takeAt(i);
            m_recentProjections.append(found);
            m_projectionCache = found;
            return found;
        }
    }

    // The page's last projection, of this moment or an earlier one: what it
    // worked out from the same tasks is not worked out again.
    const auto samePage = [&](const std::shared_ptr<PageProjection>& p) {
        return p->key().destination == key.destination;
    };
    std::shared_ptr<PageProjection> earlier;
    if (m_projectionCache && samePage(m_projectionCache))
        earlier = m_projectionCache;
    for (const QList<std::shared_ptr<PageProjection>>* kept : {&m_recentProjections, &m_takeOverFrom})
        for (qsizetype i = kept->size() - 1; !earlier && i >= 0; --i)
            if (samePage(kept->at(i)))
                earlier = kept->at(i);

    std::shared_ptr<PageProjection> built = buildProjection(key, now);
    if (earlier)
        built->takeOver(*earlier);
    m_takeOverFrom.removeIf(samePage);
    m_projectionCache = built;
    m_recentProjections.removeIf(
        [&](const std::shared_ptr<PageProjection>& p) { return p->key().destination == key.destination; });
    m_recentProjections.append(built);
    if (m_recentProjections.size() > kRecentPageProjections)
        m_recentProjections.removeFirst();
    return built;
}

void PageProjector::keepToTakeOver(const std::shared_ptr<PageProjection>& projection) {
    m_takeOverFrom.removeIf(
        [&](const std::shared_ptr<PageProjection>& p) { return p->key().destination == projection->key().destination; });
    m_takeOverFrom.append(projection);
    if (m_takeOverFrom.size() > kRecentPageProjections)
        m_takeOverFrom.removeFirst();
}

bool PageProjector::currentProjectionMade() const {
    const PageKey key = currentPageKey(m_store.now());
    if (m_projectionCache && m_projectionCache->key() == key)
        return true;
    return std::any_of(m_recentProjections.cbegin(), m_recentProjections.cend(),
                       [&](const std::shared_ptr<PageProjection>& p) { return p->key() == key; });
}

PageProjector::PageScope PageProjector::pageScopeOf(const Destination& page, bool roadmap, Instant now,
                                                    const QSet<QUuid>& dots) const {
    PageScope result;
    switch (page.kind()) {
    case Destination::Kind::project:
        result.project = page.id();
        break;
    case Destination::Kind::inbox:
        result.project = m_store.inbox().id;
        break;
    case Destination::Kind::label:
        result.scope = PageTaskScope::label(page.label());
        break;
    case Destination::Kind::today: {
        QSet<QUuid> attention = dots;
        for (const DayBlock& block : m_store.dayBlocks(now)) {
            if (const std::optional<QUuid> id = block.taskID())
                attention.insert(*id);  // placeholders carry no task
        }
        result.scope = PageTaskScope::today(std::move(attention));
        break;
    }
    case Destination::Kind::upcoming:
        result.scope = PageTaskScope::upcoming(roadmap);
        break;
    case Destination::Kind::savedFilter:
        break;
    case Destination::Kind::labels:
    case Destination::Kind::completed:
    case Destination::Kind::search:
    case Destination::Kind::start:
        result.empty = true;
        break;
    }
    return result;
}

std::shared_ptr<PageProjection> PageProjector::buildProjection(const PageKey& key, Instant now) {
    const QSet<QUuid> dots = projectedTaskIDs(m_handoffInputs.needsYouTasks(m_store));
    const QSet<QUuid> asleep = m_handoffInputs.asleepTaskIDs();
    const CivilCalendar& cal = calendar();
    const Destination& page = key.destination;

    // The page's scope.
    const PageScope pageScope = pageScopeOf(page, key.roadmap, now, dots);
    const std::optional<QUuid>& scopeProject = pageScope.project;
    const PageTaskScope& scope = pageScope.scope;

    QSet<QUuid> archived;
    for (const Project& project : m_store.archivedProjects())
        archived.insert(project.id);

    QList<TaskItem> source;
    if (pageScope.empty) {
        // These pages list their own rows; only retained tasks reach the projection.
    } else if (scopeProject) {
        source = m_store.everyTaskInProject(*scopeProject);
    } else if (page.kind() == Destination::Kind::today || page.kind() == Destination::Kind::upcoming) {
        // Worked out again only for the tasks the store changed since.
        KeptScope& kept = page.kind() == Destination::Kind::today ? m_todayScope : m_upcomingScope;
        source = kept.tasks(m_store.snapshot().tasks, m_store.index(), scope, archived, now, cal);
    } else {
        const QList<TaskItem>& all = m_store.snapshot().tasks;
        QList<TaskItem> active;
        if (archived.isEmpty()) {
            active = all;
        } else {
            active.reserve(all.size());
            for (const TaskItem& task : all) {
                if (!archived.contains(task.projectID()))
                    active.append(task);
            }
        }
        source = PageViewRules::scopeTasks(active, scope, now, cal);
    }

    // Retained tasks stay at the end, where the page's rules let them through.
    if (!key.retained.isEmpty()) {
        // The retained tasks already there: a pass over the source, not a set of it.
        QSet<QUuid> inSource;
        for (const TaskItem& task : std::as_const(source))
            if (key.retained.contains(task.id()))
                inSource.insert(task.id());
        for (const TaskItem& task : m_store.tasksInPageOrder(key.retained.values())) {
            if (inSource.contains(task.id()))
                continue;
            const bool ownPage = page.kind() == Destination::Kind::project && page.id() == task.projectID();
            if (!archived.contains(task.projectID()) || ownPage)
                source.append(task);
        }
    }

    PageProjection::Build build;
    build.pending = key.pending;
    build.retained = key.retained;
    build.options = key.options;
    build.agentIDs = m_handoffInputs.agentTaskIDs();
    build.ownerIDs = m_handoffInputs.ownerTaskIDs();
    build.dots = dots;
    build.asleep = asleep;
    build.store = &m_store;
    build.now = now;
    build.calendar = cal;

    PageViewRules::TaskIDs ids;
    ids.markedIDs = key.options.mark == PageViewOptions::Mark::needsYou ? dots : asleep;
    ids.needsYouIDs = dots;
    ids.agentIDs = build.agentIDs;
    ids.pending = key.pending;
    ids.ownerIDs = build.ownerIDs;
    ids.retained = key.retained;
    // Today's and Upcoming's scopes change a few tasks at a time: their passes follow them.
    QList<TaskItem> visible;
    if (page.kind() == Destination::Kind::today)
        visible = m_todayVisible.tasks(source, key.options, ids, now, cal, key.sorts);
    else if (page.kind() == Destination::Kind::upcoming)
        visible = m_upcomingVisible.tasks(source, key.options, ids, now, cal, key.sorts);
    else
        visible = PageViewRules::tasks(source, key.options, ids, now, cal, key.sorts);
    return std::make_shared<PageProjection>(key, std::move(source), std::move(visible), std::move(build));
}

// MARK: Any list through the page's rules

QList<TaskItem> PageProjector::shownTasks(const QList<TaskItem>& tasks) {
    const Page::Rules rules = m_page.rules();
    return PageViewRules::tasks(tasks, rules.effective, shownTaskIDs(rules.effective), m_store.now(), calendar(),
                                rules.allowsSorting);
}

PageViewRules::TaskIDs PageProjector::shownTaskIDs(const PageViewOptions& options) {
    PageViewRules::TaskIDs ids;
    ids.markedIDs = m_page.markTaskIDs(options.mark);
    // Unlike the projection, the needs-you ids count only where the page shows Kiv's work.
    if (options.who == PageViewOptions::Who::work)
        ids.needsYouIDs = projectedTaskIDs(m_handoffInputs.needsYouTasks(m_store));
    ids.agentIDs = m_handoffInputs.agentTaskIDs();
    ids.pending = pendingCompletions();
    ids.ownerIDs = m_handoffInputs.ownerTaskIDs();
    ids.retained = m_page.pageRetained();
    return ids;
}

// MARK: Day plans

TodayPlan PageProjector::todayPlan(Instant day) {
    const std::shared_ptr<PageProjection> projection = currentProjection();
    // One plan per day asked: another day's blocks never show on this one.
    const Instant start = calendar().startOfDay(day);
    if (const auto it = projection->todayPlans().constFind(start); it != projection->todayPlans().cend())
        return *it;

    TodayPlan plan;
    QSet<QUuid> placed;
    plan.blocks = shownDayBlocks(
        m_store, day, [&](const QSet<QUuid>& few) { return projection->displayedAmong(few); }, placed);
    const QList<TaskItem> needsYou = m_handoffInputs.needsYouTasks(m_store);
    const QSet<QUuid> needsYouIDs = projectedTaskIDs(needsYou);
    const auto elsewhere = [&](const TaskItem& task) {
        return placed.contains(task.id()) || needsYouIDs.contains(task.id());
    };
    const Store::TodayPlan lists = m_store.todayPlanTasks();
    plan.waiting = shownTasks(needsYou);
    // The long lists change a few tasks at a time: their passes follow them.
    const Page::Rules rules = m_page.rules();
    const PageViewRules::TaskIDs ids = shownTaskIDs(rules.effective);
    const Instant now = m_store.now();
    plan.overdue = m_overduePass.tasks(lists.overdue, rules.effective, ids, now, calendar(), rules.allowsSorting);
    plan.overdue.removeIf(elsewhere);
    plan.due = m_duePass.tasks(lists.dueToday, rules.effective, ids, now, calendar(), rules.allowsSorting) +
               projection->completed();
    plan.due.removeIf(elsewhere);
    projection->todayPlans().insert(start, plan);
    return plan;
}

TodayPlan PageProjector::dayPlan(Instant day) {
    if (m_page.destination().kind() == Destination::Kind::today)
        return todayPlan(day);
    const std::shared_ptr<PageProjection> projection = currentProjection();
    const CivilCalendar& cal = calendar();
    const Instant start = cal.startOfDay(day);
    if (const auto it = projection->calendarPlans().constFind(start); it != projection->calendarPlans().cend())
        return *it;

    TodayPlan plan;
    const QSet<QUuid>& matches = projection->matches();
    QSet<QUuid> placed;
    plan.blocks = shownDayBlocks(
        m_store, day,
        [&](const QSet<QUuid>& few) {
            QSet<QUuid> shown;
            for (const QUuid& id : few)
                if (matches.contains(id))
                    shown.insert(id);
            return shown;
        },
        placed);
    QSet<QUuid> waitingIDs;
    for (const TaskItem& task : m_handoffInputs.needsYouTasks(m_store)) {
        if (matches.contains(task.id()) && !placed.contains(task.id())) {
            plan.waiting.append(task);
            waitingIDs.insert(task.id());
        }
    }
    for (const TaskItem& task : projection->visible()) {
        if (placed.contains(task.id()) || waitingIDs.contains(task.id()) || !task.due())
            continue;
        const Instant due = task.due()->date;
        if (due < start)
            plan.overdue.append(task);
        else if (cal.isSameDay(due, start))
            plan.due.append(task);
    }
    projection->calendarPlans().insert(start, plan);
    return plan;
}

// MARK: Board columns

BoardColumnTasks PageProjector::boardColumn(const ProjectSection& section) {
    const std::shared_ptr<PageProjection> projection = currentProjection();
    if (const auto it = projection->board().constFind(section.id); it != projection->board().cend())
        return *it;

    const QList<ProjectSection> sections =
        m_store.sectionsIncludingNone(section.projectID, m_page.effectiveViewOptions().completed);
    const bool ownPage =
        (m_page.destination().kind() == Destination::Kind::project &&
         m_page.destination().id() == section.projectID) ||
        (m_page.destination().kind() == Destination::Kind::inbox && section.projectID == m_store.inbox().id);
    const QList<TaskItem>& tasks = ownPage ? projection->source() : m_store.snapshot().tasks;
    // The whole board at once: later columns of this projection are lookups.
    const QHash<QUuid, QList<TaskItem>> columns = BoardRules::sectionColumns(sections, tasks);
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        projection->board().insert(it.key(), BoardColumnTasks(it.value(), shownTasks(it.value())));
    return projection->board().value(section.id);
}

// MARK: Whether a task belongs on the page

bool PageProjector::currentPageShows(const TaskItem& task) {
    // The projection's own scope, read for one task, with the options'
    // filters aside: a filtered page keeps such a task through retention.
    if (m_page.destination().kind() == Destination::Kind::savedFilter) {
        const QList<TaskItem> alone{task};
        return !shownTasks(alone).isEmpty();
    }
    const Instant now = m_store.now();
    const PageKey key = currentPageKey(now);
    const PageScope scope =
        pageScopeOf(m_page.destination(), key.roadmap, now, projectedTaskIDs(m_handoffInputs.needsYouTasks(m_store)));
    if (scope.empty)
        return false;
    if (scope.project) {
        if (task.projectID() != *scope.project)
            return false;
    } else {
        if (m_store.isProjectArchived(task.projectID()))
            return false;
        if (PageViewRules::scopeTasks(QList<TaskItem>{task}, scope.scope, now, calendar()).isEmpty())
            return false;
    }
    const bool completed = task.isCompleted() || pendingCompletions().contains(task.id());
    return !completed || key.options.completed;
}

}  // namespace qiro
