// The derived members of a page projection. Each is computed on its first
// read from the projection's lists and its build, and then kept.

#include "Qiro/Page/PageProjection.h"

#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/Store.h"

#include <QHash>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace qiro {

namespace {

// Computes `slot` once with `make`.
template <typename T, typename Make>
const T& lazily(std::optional<T>& slot, Make&& make) {
    if (!slot)
        slot.emplace(make());
    return *slot;
}

// The length of a due-time bucket: due times within one share one start-of-day
// computation. Every zone's day starts on a quarter hour.
constexpr double kBucketSeconds = 900;
// Bounds every due lies within.
const std::pair<Instant, Instant> kEver{Instant{-std::numeric_limits<double>::infinity()},
                                        Instant{std::numeric_limits<double>::infinity()}};

// The tasks of `tasks` due in [from, to), each put by `add` into the entry of
// the start of its due day. One start-of-day computation a bucket; floor
// division, so a due just before 2001 never shares a bucket with one just
// after it. Each bucket remembers its day's entry (map nodes stay put while
// others are added), and a run of tasks in one bucket looks it up once.
template <typename Day, typename Add>
QMap<Instant, Day> byDueDay(const QList<TaskItem>& tasks, Instant from, Instant to, const CivilCalendar& calendar,
                            Add add) {
    QMap<Instant, Day> days;
    QHash<std::int64_t, Day*> dayOfBucket;
    std::int64_t lastBucket = 0;
    Day* lastDay = nullptr;
    for (const TaskItem& task : tasks) {
        if (!task.due())
            continue;
        const Instant due = task.due()->date;
        if (due < from || !(due < to))
            continue;
        const auto bucket = static_cast<std::int64_t>(std::floor(due.secondsSince2001 / kBucketSeconds));
        if (!lastDay || bucket != lastBucket) {
            Day*& day = dayOfBucket[bucket];
            if (!day)
                day = &days[calendar.startOfDay(due)];
            lastBucket = bucket;
            lastDay = day;
        }
        add(*lastDay, task);
    }
    return days;
}

// Whether two lists hold the same tasks, each as written the same time
// (tasks share their fields until one is written): no field is compared.
bool sameTasks(const QList<TaskItem>& a, const QList<TaskItem>& b) {
    if (a.isSharedWith(b))
        return true;
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!a.at(i).sharesFieldsWith(b.at(i)))
            return false;
    return true;
}

// Copies `from` into `to` when it is made and `to` is not.
template <typename T>
void adopt(std::optional<T>& to, const std::optional<T>& from) {
    if (from && !to)
        to = from;
}

}  // namespace

PageProjection::PageProjection(PageKey key, QList<TaskItem> source, QList<TaskItem> visible, Build build)
    : m_key(std::move(key)), m_source(std::move(source)), m_visible(std::move(visible)), m_build(std::move(build)) {}

// MARK: Rows

const QSet<QUuid>& PageProjection::matches() const {
    return lazily(m_matches, [this] {
        QSet<QUuid> ids;
        ids.reserve(m_visible.size());
        for (const TaskItem& task : m_visible)
            ids.insert(task.id());
        return ids;
    });
}

const QList<TaskItem>& PageProjection::subtasks() const {
    return lazily(m_subtasks, [this] {
        QList<TaskItem> out;
        for (const TaskItem& task : m_visible) {
            if (task.parentID())
                out.append(task);
        }
        return out;
    });
}

const QHash<QUuid, QUuid>& PageProjection::subtaskParents() const {
    return lazily(m_subtaskParents, [this] {
        QHash<QUuid, QUuid> parents;
        parents.reserve(subtasks().size());
        for (const TaskItem& task : subtasks())
            parents.insert(task.id(), *task.parentID());
        return parents;
    });
}

QSet<QUuid> PageProjection::displaySet(const QSet<QUuid>& ids) const {
    QSet<QUuid> result = ids;
    // The visible subtasks among `ids`, found from the smaller side: a
    // day's few among thousands, or every match among a few subtasks.
    QList<QUuid> parents;
    if (ids.size() < subtasks().size()) {
        const QHash<QUuid, QUuid>& of = subtaskParents();
        for (const QUuid& id : ids) {
            if (const auto it = of.constFind(id); it != of.cend())
                parents.append(*it);
        }
    } else {
        for (const TaskItem& task : subtasks()) {
            if (ids.contains(task.id()))
                parents.append(*task.parentID());
        }
    }
    for (const QUuid& first : std::as_const(parents)) {
        std::optional<QUuid> parent = first;
        while (parent) {
            if (result.contains(*parent))
                break;  // the rest of the chain is in already
            result.insert(*parent);
            const std::optional<TaskItem> up = m_build.store ? m_build.store->task(*parent) : std::nullopt;
            if (!up)
                break;
            parent = up->parentID();
        }
    }
    return result;
}

const QSet<QUuid>& PageProjection::display() const {
    return lazily(m_display, [this] { return displaySet(matches()); });
}

QSet<QUuid> PageProjection::displayedAmong(const QSet<QUuid>& few) const {
    QSet<QUuid> result;
    if (few.isEmpty())
        return result;
    if (m_display) {
        for (const QUuid& id : few)
            if (m_display->contains(id))
                result.insert(id);
        return result;
    }
    for (const TaskItem& task : m_visible)
        if (few.contains(task.id()))
            result.insert(task.id());
    // The ancestors displaySet adds: the chain above each visible subtask.
    for (const TaskItem& task : subtasks()) {
        std::optional<QUuid> parent = task.parentID();
        while (parent) {
            if (few.contains(*parent))
                result.insert(*parent);
            const std::optional<TaskItem> up = m_build.store ? m_build.store->task(*parent) : std::nullopt;
            if (!up)
                break;
            parent = up->parentID();
        }
    }
    return result;
}

// MARK: Taking over an earlier projection

void PageProjection::takeOver(const PageProjection& earlier) {
    const Build& was = earlier.m_build;
    if (!(m_key.destination == earlier.m_key.destination) || m_build.store != was.store ||
        m_build.calendar.timeZoneId() != was.calendar.timeZoneId() ||
        m_build.calendar.firstWeekday() != was.calendar.firstWeekday())
        return;
    const bool sameVisible = sameTasks(m_visible, earlier.m_visible);
    if (sameVisible) {
        adopt(m_matches, earlier.m_matches);
        adopt(m_subtasks, earlier.m_subtasks);
        adopt(m_subtaskParents, earlier.m_subtaskParents);
        adopt(m_matchesByDay, earlier.m_matchesByDay);
        // The ancestor walk read the store: only the same store state gives the same answer.
        if (m_key.revision == earlier.m_key.revision)
            adopt(m_display, earlier.m_display);
    }
    if (!sameTasks(m_source, earlier.m_source))
        return;
    adopt(m_completed, earlier.m_completed);
    adopt(m_completedByDay, earlier.m_completedByDay);
    const bool sameRules = m_build.options == was.options && m_build.pending == was.pending;
    if (!sameRules)
        return;
    if (sameVisible && m_build.retained == was.retained)
        adopt(m_countText, earlier.m_countText);
    // The scope reads the clock only through a saved filter's date filter;
    // the counts and the tally read the scope and the hand-off ids.
    if (m_build.options.date != PageViewOptions::DateFilter::all && m_build.now != was.now)
        return;
    adopt(m_scope, earlier.m_scope);
    if (m_build.agentIDs != was.agentIDs || m_build.ownerIDs != was.ownerIDs || m_build.dots != was.dots ||
        m_build.asleep != was.asleep)
        return;
    adopt(m_agentCount, earlier.m_agentCount);
    adopt(m_needsYouCount, earlier.m_needsYouCount);
    adopt(m_waitingCount, earlier.m_waitingCount);
    adopt(m_hasAgents, earlier.m_hasAgents);
    adopt(m_tally, earlier.m_tally);
}

// MARK: Count line

QString PageProjection::countWords(qsizetype shown, qsizetype total, bool filtered) {
    if (shown == 0 && !(filtered && total > 0))
        return {};
    // Numbers are grouped by the locale ("10,000 tasks").
    const auto number = [](qsizetype n) { return plural::number(n); };
    const auto noun = [](qsizetype n) { return u' ' + plural::form(n, u"task", u"tasks"); };
    if (filtered)
        return number(shown) + QStringLiteral(" of ") + number(total) + noun(total);
    return number(shown) + noun(shown);
}

const QString& PageProjection::countText() const {
    return lazily(m_countText, [this] {
        qsizetype total = 0;
        if (m_build.options.completed) {
            total = m_source.size();
        } else {
            for (const TaskItem& task : m_source) {
                const bool open = !task.isCompleted() && !m_build.pending.contains(task.id());
                if (open || m_build.retained.contains(task.id()))
                    ++total;
            }
        }
        return countWords(m_visible.size(), total, m_build.options.hasActiveFilters());
    });
}

// MARK: Scope, counts and tally

const QList<TaskItem>& PageProjection::scope() const {
    return lazily(m_scope, [this] {
        PageViewOptions options;
        const PageViewOptions& own = m_build.options;
        if (m_key.destination.kind() == Destination::Kind::savedFilter && own.who != PageViewOptions::Who::work) {
            // A saved filter's own criteria, without its grouping, Completed
            // switch, who and mark.
            options = own;
            options.grouping = PageViewOptions::Grouping::none;
            options.completed = false;
            options.who = PageViewOptions::Who::all;
            options.mark = PageViewOptions::Mark::any;
        }
        PageViewRules::TaskIDs ids;
        ids.pending = m_build.pending;
        return PageViewRules::tasks(m_source, options, ids, m_build.now, m_build.calendar, false);
    });
}

int PageProjection::markCount(PageViewOptions::Mark mark) const {
    PageViewOptions options;
    options.who = m_build.options.who;
    options.mark = mark;
    PageViewRules::TaskIDs ids;
    ids.markedIDs = mark == PageViewOptions::Mark::needsYou ? m_build.dots : m_build.asleep;
    ids.agentIDs = m_build.agentIDs;
    ids.pending = m_build.pending;
    ids.ownerIDs = m_build.ownerIDs;
    return static_cast<int>(PageViewRules::tasks(scope(), options, ids, m_build.now, m_build.calendar, false).size());
}

int PageProjection::needsYouCount() const {
    return lazily(m_needsYouCount, [this] { return markCount(PageViewOptions::Mark::needsYou); });
}

int PageProjection::waitingCount() const {
    return lazily(m_waitingCount, [this] { return markCount(PageViewOptions::Mark::waiting); });
}

int PageProjection::agentCount() const {
    return lazily(m_agentCount, [this] {
        int count = 0;
        for (const TaskItem& task : scope()) {
            if (PageViewRules::isKivWork(task, m_build.agentIDs, m_build.pending, m_build.ownerIDs))
                ++count;
        }
        return count;
    });
}

bool PageProjection::hasAgents() const {
    return lazily(m_hasAgents, [this] {
        if (agentCount() > 0)
            return true;
        for (const TaskItem& task : scope()) {
            if (m_build.dots.contains(task.id()))
                return true;
        }
        return false;
    });
}

Holder PageProjection::holder(const TaskItem& task) const {
    if (m_build.dots.contains(task.id()))
        return Holder::needsYou;
    if (task.isCompleted() || !PageViewRules::isKivWork(task, m_build.agentIDs, m_build.pending, m_build.ownerIDs))
        return Holder::yours;
    if (m_build.asleep.contains(task.id()))
        return Holder::waiting;
    return Holder::working;
}

const PageTally& PageProjection::tally() const {
    return lazily(m_tally, [this] {
        PageTally tally;
        for (const TaskItem& task : scope())
            tally.add(holder(task),
                      PageViewRules::isKivWork(task, m_build.agentIDs, m_build.pending, m_build.ownerIDs));
        return tally;
    });
}

// MARK: Completed tasks and days

const QList<TaskItem>& PageProjection::completed() const {
    return lazily(m_completed, [this] {
        QList<TaskItem> out;
        for (const TaskItem& task : m_source) {
            if (task.isCompleted())
                out.append(task);
        }
        return out;
    });
}

const QMap<Instant, QList<TaskItem>>& PageProjection::completedByDay() const {
    return lazily(m_completedByDay, [this] { return completedByDayIn(kEver.first, kEver.second); });
}

const QMap<Instant, QSet<QUuid>>& PageProjection::matchesByDay() const {
    return lazily(m_matchesByDay, [this] { return matchesByDayIn(kEver.first, kEver.second); });
}

QMap<Instant, QList<TaskItem>> PageProjection::completedByDayIn(Instant from, Instant to) const {
    return byDueDay<QList<TaskItem>>(completed(), from, to, m_build.calendar,
                                     [](QList<TaskItem>& day, const TaskItem& task) { day.append(task); });
}

QMap<Instant, QSet<QUuid>> PageProjection::matchesByDayIn(Instant from, Instant to) const {
    return byDueDay<QSet<QUuid>>(m_visible, from, to, m_build.calendar,
                                 [](QSet<QUuid>& day, const TaskItem& task) { day.insert(task.id()); });
}

}  // namespace qiro
