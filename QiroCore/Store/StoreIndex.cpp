#include "QiroCore/Store/StoreIndex.h"

#include "QiroCore/Store/Snapshot.h"

#include <algorithm>
#include <cmath>

namespace qiro {

namespace {

// 15 minutes: every zone offset in use is a multiple of it, so a bucket normally
// lies inside one day.
constexpr double kBucketSeconds = 900;

static_assert(sizeof(StoreIndex::Slot) == 16, "a slot stays small: one per task");

enum : std::uint8_t { kFiled = 1, kHasDay = 2, kTopLevel = 4, kHasParent = 8, kOpen = 16 };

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

// The number a slot names `key` by, given it the first time.
template <typename Key>
std::uint32_t numbered(const Key& key, std::vector<Key>& keys, QHash<Key, std::uint32_t>& numbers) {
    const auto found = numbers.constFind(key);
    if (found != numbers.constEnd())
        return found.value();
    const auto number = static_cast<std::uint32_t>(keys.size());
    keys.push_back(key);
    numbers.insert(key, number);
    return number;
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
    const auto it = m_cache.constFind(bucket);
    if (it != m_cache.constEnd()) {
        if (s >= it->start && s < it->end)
            return Instant{it->start};
        return compute(s, bucket, false);  // a bucket that straddles midnight
    }
    return compute(s, bucket, true);
}

std::optional<Instant> DayKeys::compute(double s, qint64 bucket, bool cacheBucket) {
    // Many buckets share a day: look for a day already computed before asking the calendar.
    auto after = std::upper_bound(m_days.begin(), m_days.end(), s,
                                  [](double v, const Day& d) { return v < d.start; });
    if (after != m_days.begin()) {
        const Day& day = *(after - 1);
        if (s < day.end) {
            if (cacheBucket)
                m_cache.insert(bucket, day);
            return Instant{day.start};
        }
    }
    const Instant t{s};
    const Day day{m_calendar.startOfDay(t).secondsSince2001, m_calendar.startOfNextDay(t).secondsSince2001};
    if (!(day.start <= s && s < day.end))
        return Instant{day.start};  // a calendar that disagrees with itself: no caching
    m_days.insert(after, day);
    if (cacheBucket)
        m_cache.insert(bucket, day);
    return Instant{day.start};
}

StoreIndex::Filing StoreIndex::filingOf(const TaskItem& task, const QSet<QUuid>& archivedProjects, DayKeys& days) {
    Filing f;
    f.keys.parent = task.parentID();
    f.keys.owner = task.projectID();
    if (!task.isCompleted()) {
        if (const auto& due = task.due(); due && !archivedProjects.contains(task.projectID()))
            f.keys.day = days.key(due->date);
        if (!task.parentID())
            f.keys.project = task.projectID();
        f.awaiting = task.needsYou();
    }
    return f;
}

std::uint32_t StoreIndex::numberOf(const QUuid& id) { return numbered(id, keyIDs, keyNumbers); }

std::uint32_t StoreIndex::numberOfDay(double dayStart) { return numbered(dayStart, keyDays, dayNumbers); }

std::optional<StoreIndex::Keys> StoreIndex::keysAt(qsizetype pos) const {
    if (pos < 0 || static_cast<std::size_t>(pos) >= filed.size())
        return std::nullopt;
    const Slot& slot = filed[static_cast<std::size_t>(pos)];
    if (!(slot.flags & kFiled))
        return std::nullopt;
    Keys keys;
    keys.owner = keyIDs[slot.owner];
    if (slot.flags & kHasDay)
        keys.day = Instant{keyDays[slot.day]};
    if (slot.flags & kTopLevel)
        keys.project = keys.owner;
    if (slot.flags & kHasParent)
        keys.parent = keyIDs[slot.parent];
    return keys;
}

void StoreIndex::store(qsizetype pos, const Keys& keys, const TaskItem& task) {
    if (static_cast<std::size_t>(pos) >= filed.size())
        filed.resize(static_cast<std::size_t>(pos) + 1);
    // Every filing has an owner, and a project key only where it is the owner.
    Q_ASSERT(keys.owner && (!keys.project || keys.project == keys.owner));
    Slot slot;
    slot.flags = kFiled;
    slot.owner = numberOf(*keys.owner);
    if (keys.day) {
        slot.day = numberOfDay(keys.day->secondsSince2001);
        slot.flags |= kHasDay;
    }
    if (keys.project)
        slot.flags |= kTopLevel;
    if (keys.parent) {
        slot.parent = numberOf(*keys.parent);
        slot.flags |= kHasParent;
    }
    if (!task.isCompleted())
        slot.flags |= kOpen;
    filed[static_cast<std::size_t>(pos)] = slot;
    if (task.childOrder() > maxChildOrder)
        maxChildOrder = task.childOrder();
    if (task.dayOrder() > maxDayOrder)
        maxDayOrder = task.dayOrder();
}

StoreIndex StoreIndex::build(const Snapshot& snapshot, const CivilCalendar& calendar) {
    StoreIndex index;
    for (const Project& p : snapshot.projects) {
        if (p.isArchived())
            index.archivedProjects.insert(p.id);
    }
    const qsizetype count = snapshot.tasks.size();
    index.position.assign(snapshot.tasks);
    // Room for the tasks added after opening: the first of them would
    // otherwise copy every slot into a vector twice the size.
    index.filed.reserve(static_cast<std::size_t>(count + count / 8 + 64));
    index.filed.assign(static_cast<std::size_t>(count), Slot());
    DayKeys days(calendar, true);

    // First every task's slot, counting the positions each key will hold; then
    // each set reserved to its size and filled from the slots. Positions ascend,
    // so every set is built by appending, with no spare room left at its end.
    std::vector<std::uint32_t> owned, topLevel, parented, dated, open;  // by key number
    const auto count1 = [](std::vector<std::uint32_t>& counts, std::uint32_t number) {
        if (number >= counts.size())
            counts.resize(number + 1, 0);
        ++counts[number];
    };
    for (qsizetype p = 0; p < count; ++p) {
        const TaskItem& task = snapshot.tasks.at(p);
        Filing f = filingOf(task, index.archivedProjects, days);
        if (f.awaiting)
            index.awaitingAnswer.append(p);
        index.store(p, f.keys, task);
        const Slot& slot = index.filed[static_cast<std::size_t>(p)];
        count1(owned, slot.owner);
        if (slot.flags & kOpen)
            count1(open, slot.owner);
        if (slot.flags & kTopLevel)
            count1(topLevel, slot.owner);
        if (slot.flags & kHasParent)
            count1(parented, slot.parent);
        if (slot.flags & kHasDay)
            count1(dated, slot.day);
    }
    // Each map's sets by key number. The pointers are taken once every key is
    // in: a hash moves its values only when a key is added.
    const auto setsOf = [](auto& map, const std::vector<std::uint32_t>& counts, const auto& keys) {
        std::vector<Positions*> sets(counts.size(), nullptr);
        for (std::size_t n = 0; n < counts.size(); ++n) {
            if (counts[n] > 0)
                map[keys[n]].reserve(counts[n]);
        }
        for (std::size_t n = 0; n < counts.size(); ++n) {
            if (counts[n] > 0)
                sets[n] = &*map.find(keys[n]);
        }
        return sets;
    };
    const std::vector<Positions*> inOwner = setsOf(index.everyInProject, owned, index.keyIDs);
    const std::vector<Positions*> inProject = setsOf(index.byProject, topLevel, index.keyIDs);
    const std::vector<Positions*> underParent = setsOf(index.children, parented, index.keyIDs);
    const std::vector<Positions*> onDay = setsOf(index.byDay, dated, index.keyDays);
    for (qsizetype p = 0; p < count; ++p) {
        const Slot& slot = index.filed[static_cast<std::size_t>(p)];
        inOwner[slot.owner]->append(p);
        if (slot.flags & kTopLevel)
            inProject[slot.owner]->append(p);
        if (slot.flags & kHasParent)
            underParent[slot.parent]->append(p);
        if (slot.flags & kHasDay)
            onDay[slot.day]->append(p);
    }
    for (std::size_t n = 0; n < open.size(); ++n) {
        if (open[n] > 0)
            index.openInProject.insert(index.keyIDs[n], open[n]);
    }
    index.indexComments(snapshot.comments);
    return index;
}

void StoreIndex::file(const TaskItem& task, DayKeys& days) {
    const std::optional<qsizetype> found = position.find(task.id());
    if (!found)
        return;
    const qsizetype pos = *found;
    Filing f = filingOf(task, archivedProjects, days);
    // Filed again in place: counted once.
    if (static_cast<std::size_t>(pos) < filed.size() && (filed[static_cast<std::size_t>(pos)].flags & kOpen))
        countOpen(keyIDs[filed[static_cast<std::size_t>(pos)].owner], -1);
    everyInProject[*f.keys.owner].insert(pos);
    if (!task.isCompleted())
        countOpen(*f.keys.owner, 1);
    if (f.keys.day)
        byDay[f.keys.day->secondsSince2001].insert(pos);
    if (f.keys.project)
        byProject[*f.keys.project].insert(pos);
    if (f.keys.parent)
        children[*f.keys.parent].insert(pos);
    if (f.awaiting) {
        awaitingAnswer.insert(pos);
        awaitingInOrder.reset();
    }
    store(pos, f.keys, task);
}

void StoreIndex::unfile(const QUuid& taskID) {
    const std::optional<qsizetype> found = position.find(taskID);
    if (!found)
        return;
    const qsizetype pos = *found;
    if (pos < 0 || static_cast<std::size_t>(pos) >= filed.size())
        return;
    const std::optional<Keys> filedKeys = keysAt(pos);
    if (!filedKeys)
        return;
    const Keys keys = *filedKeys;
    if (filed[static_cast<std::size_t>(pos)].flags & kOpen)
        countOpen(*keys.owner, -1);
    filed[static_cast<std::size_t>(pos)] = Slot();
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
    const std::optional<qsizetype> found = position.find(task.id());
    if (!found)
        return;
    const qsizetype pos = *found;
    DayKeys days(calendar, false);
    const std::optional<Keys> filedKeys = keysAt(pos);
    if (!filedKeys) {
        file(task, days);
        return;
    }
    const Keys old = *filedKeys;
    const bool wasOpen = filed[static_cast<std::size_t>(pos)].flags & kOpen;
    Filing f = filingOf(task, archivedProjects, days);
    if (wasOpen != !task.isCompleted() || old.owner != f.keys.owner) {
        if (wasOpen)
            countOpen(*old.owner, -1);
        if (!task.isCompleted())
            countOpen(*f.keys.owner, 1);
    }
    auto move = [pos](auto& map, const auto& before, const auto& after, auto keyOf) {
        if (before == after)
            return;
        if (before)
            removeFrom(map, keyOf(*before), pos);
        if (after)
            map[keyOf(*after)].insert(pos);
    };
    const auto uuid = [](const QUuid& id) { return id; };
    move(everyInProject, old.owner, f.keys.owner, uuid);
    move(byDay, old.day, f.keys.day, [](Instant d) { return d.secondsSince2001; });
    move(byProject, old.project, f.keys.project, uuid);
    move(children, old.parent, f.keys.parent, uuid);
    const bool waiting = awaitingAnswer.contains(pos);
    if (waiting || f.awaiting)
        awaitingInOrder.reset();
    if (waiting && !f.awaiting)
        awaitingAnswer.remove(pos);
    else if (!waiting && f.awaiting)
        awaitingAnswer.insert(pos);
    store(pos, f.keys, task);
}

void StoreIndex::countOpen(const QUuid& projectID, qsizetype by) {
    auto it = openInProject.find(projectID);
    if (it == openInProject.end())
        it = openInProject.insert(projectID, 0);
    *it += by;
    if (*it == 0)
        openInProject.erase(it);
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
           everyInProject == o.everyInProject && openInProject == o.openInProject &&
           awaitingAnswer == o.awaitingAnswer && comments == o.comments && archivedProjects == o.archivedProjects &&
           sameFiling(o);
}

bool StoreIndex::sameFiling(const StoreIndex& o) const {
    // Slots name ids by number, and each index numbers them in its own order.
    if (filed.size() != o.filed.size())
        return false;
    for (std::size_t p = 0; p < filed.size(); ++p) {
        if (keysAt(static_cast<qsizetype>(p)) != o.keysAt(static_cast<qsizetype>(p)))
            return false;
        if ((filed[p].flags & kOpen) != (o.filed[p].flags & kOpen))
            return false;
    }
    return true;
}

std::optional<qsizetype> StoreIndex::positionOf(const QUuid& taskID) const {
    return position.find(taskID);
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

qsizetype StoreIndex::openCountIn(const QUuid& projectID) const {
    return openInProject.value(projectID, 0);
}

const StoreIndex::Positions& StoreIndex::inProject(const QUuid& projectID) const {
    const auto it = everyInProject.constFind(projectID);
    return it == everyInProject.constEnd() ? emptyPositions() : it.value();
}

}  // namespace qiro
