#include "QiroCore/Store/StoreIndex.h"

#include "QiroCore/Store/Snapshot.h"

#include <cmath>

namespace qiro {

namespace {

// 15 minutes: every zone offset in use is a multiple of it, so a bucket normally
// lies inside one day.
constexpr double kBucketSeconds = 900;

const StoreIndex::Positions& emptyPositions() {
    static const StoreIndex::Positions empty;
    return empty;
}

template <typename Key>
void removeFrom(QHash<Key, StoreIndex::Positions>& map, const Key& key, qsizetype pos) {
    auto it = map.find(key);
    if (it == map.end())
        return;
    it->remove(pos);
    if (it->isEmpty())
        map.erase(it);
}

}  // namespace

DayKeys::DayKeys(const CivilCalendar& calendar, bool caching) : m_calendar(calendar), m_caching(caching) {}

std::optional<Instant> DayKeys::key(Instant t) {
    const double s = t.secondsSince2001;
    if (!std::isfinite(s))
        return std::nullopt;
    if (!m_caching)
        return m_calendar.startOfDay(t);
    const double bucketD = std::floor(s / kBucketSeconds);
    if (std::fabs(bucketD) > 9e15)
        return m_calendar.startOfDay(t);
    const auto bucket = static_cast<qint64>(bucketD);
    auto it = m_cache.constFind(bucket);
    if (it != m_cache.constEnd() && s >= it->start && s < it->end)
        return Instant{it->start};
    const Instant start = m_calendar.startOfDay(t);
    const Instant end = m_calendar.startOfNextDay(t);
    if (it == m_cache.constEnd())
        m_cache.insert(bucket, Day{start.secondsSince2001, end.secondsSince2001});
    return start;
}

StoreIndex StoreIndex::build(const Snapshot& snapshot, const CivilCalendar& calendar) {
    StoreIndex index;
    for (const Project& p : snapshot.projects) {
        if (p.isArchived())
            index.archivedProjects.insert(p.id);
    }
    const qsizetype count = snapshot.tasks.size();
    index.position.reserve(count);
    index.everyInProject.reserve(snapshot.projects.size());
    index.filed.assign(static_cast<std::size_t>(count), std::nullopt);
    DayKeys days(calendar, true);
    for (qsizetype p = 0; p < count; ++p) {
        const TaskItem& task = snapshot.tasks.at(p);
        index.position.insert(task.id(), p);
        index.file(task, days);
    }
    index.indexComments(snapshot.comments);
    return index;
}

void StoreIndex::file(const TaskItem& task, DayKeys& days) {
    const auto found = position.constFind(task.id());
    if (found == position.constEnd())
        return;
    const qsizetype pos = found.value();
    Keys keys;
    keys.parent = task.parentID();
    keys.owner = task.projectID();
    everyInProject[task.projectID()].insert(pos);
    if (!task.isCompleted()) {
        if (const std::optional<Due>& due = task.due(); due && !archivedProjects.contains(task.projectID())) {
            if (std::optional<Instant> day = days.key(due->date)) {
                byDay[day->secondsSince2001].insert(pos);
                keys.day = day;
            }
        }
        if (!task.parentID()) {
            byProject[task.projectID()].insert(pos);
            keys.project = task.projectID();
        }
        if (task.needsYou()) {
            awaitingAnswer.insert(pos);
            awaitingInOrder.reset();
        }
    }
    if (const std::optional<QUuid>& parent = task.parentID())
        children[*parent].insert(pos);
    if (static_cast<std::size_t>(pos) >= filed.size())
        filed.resize(static_cast<std::size_t>(pos) + 1);
    filed[static_cast<std::size_t>(pos)] = std::move(keys);
    if (task.childOrder() > maxChildOrder)
        maxChildOrder = task.childOrder();
    if (task.dayOrder() > maxDayOrder)
        maxDayOrder = task.dayOrder();
}

void StoreIndex::unfile(const QUuid& taskID) {
    const auto found = position.constFind(taskID);
    if (found == position.constEnd())
        return;
    const qsizetype pos = found.value();
    if (pos < 0 || static_cast<std::size_t>(pos) >= filed.size())
        return;
    std::optional<Keys>& slot = filed[static_cast<std::size_t>(pos)];
    if (!slot)
        return;
    const Keys keys = std::move(*slot);
    slot.reset();
    if (awaitingAnswer.remove(pos))
        awaitingInOrder.reset();
    if (keys.owner)
        removeFrom(everyInProject, *keys.owner, pos);
    if (keys.day)
        removeFrom(byDay, keys.day->secondsSince2001, pos);
    if (keys.project)
        removeFrom(byProject, *keys.project, pos);
    if (keys.parent)
        removeFrom(children, *keys.parent, pos);
}

void StoreIndex::refresh(const TaskItem& task, const CivilCalendar& calendar) {
    unfile(task.id());
    DayKeys days(calendar, false);
    file(task, days);
}

void StoreIndex::insert(const TaskItem& task, qsizetype pos, const CivilCalendar& calendar) {
    position.insert(task.id(), pos);
    if (filed.size() <= static_cast<std::size_t>(pos))
        filed.resize(static_cast<std::size_t>(pos) + 1);
    DayKeys days(calendar, false);
    file(task, days);
}

void StoreIndex::indexComments(const QList<Comment>& all) {
    comments.clear();
    for (qsizetype i = 0; i < all.size(); ++i)
        comments[all.at(i).taskID].append(i);
}

void StoreIndex::addComment(const Comment& comment, qsizetype pos) {
    comments[comment.taskID].append(pos);
}

bool StoreIndex::sameLookups(const StoreIndex& o) const {
    return position == o.position && byDay == o.byDay && byProject == o.byProject && children == o.children &&
           everyInProject == o.everyInProject && awaitingAnswer == o.awaitingAnswer && comments == o.comments &&
           archivedProjects == o.archivedProjects && filed == o.filed;
}

std::optional<qsizetype> StoreIndex::positionOf(const QUuid& taskID) const {
    const auto it = position.constFind(taskID);
    if (it == position.constEnd())
        return std::nullopt;
    return it.value();
}

const StoreIndex::Positions& StoreIndex::dueOn(Instant dayStart) const {
    const auto it = byDay.constFind(dayStart.secondsSince2001);
    return it == byDay.constEnd() ? emptyPositions() : it.value();
}

const StoreIndex::Positions& StoreIndex::topLevelOpen(const QUuid& projectID) const {
    const auto it = byProject.constFind(projectID);
    return it == byProject.constEnd() ? emptyPositions() : it.value();
}

const StoreIndex::Positions& StoreIndex::childrenOf(const QUuid& taskID) const {
    const auto it = children.constFind(taskID);
    return it == children.constEnd() ? emptyPositions() : it.value();
}

const StoreIndex::Positions& StoreIndex::inProject(const QUuid& projectID) const {
    const auto it = everyInProject.constFind(projectID);
    return it == everyInProject.constEnd() ? emptyPositions() : it.value();
}

}  // namespace qiro
