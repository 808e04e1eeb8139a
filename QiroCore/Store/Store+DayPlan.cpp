// The day plan: the blocks of a day and the time they take, placing one block
// or a batch, removing blocks, a task's planned duration, the relocation of a
// task's blocks when its dates move, and the overdue and due-today lists.
//
// Every grid rule (08:00-18:00, 15-minute steps, 15 to 600 minutes, overlap)
// is DayPlacement's; this file only decides which spans count as taken.
// Day membership is tested against the day's [start, next start) interval so a
// scan over all blocks needs no calendar conversion per block.

#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreDays.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qiro {

using storedays::DayInterval;
using storedays::dayInterval;
using storedays::showsBlock;

namespace {

// The block's task when it exists and is completed.
bool isDone(const DayBlock& block, const Snapshot& snapshot, const StoreIndex& index) {
    const std::optional<QUuid> taskID = block.taskID();
    if (!taskID)
        return false;
    const std::optional<qsizetype> pos = index.positionOf(*taskID);
    return pos && snapshot.tasks.at(*pos).isCompleted();
}

bool belongsTo(const DayBlock& block, const QUuid& taskID) {
    const std::optional<QUuid> owner = block.taskID();
    return owner && *owner == taskID;
}

// The task's block on its due day, else the one on its earliest day (the first
// of equals); none for a task without blocks.
std::optional<DayBlock> chosenBlock(const Snapshot& snapshot, const std::optional<TaskItem>& task, const QUuid& taskID,
                                    const CivilCalendar& calendar) {
    std::optional<DayInterval> dueDay;
    if (task && task->due())
        dueDay = dayInterval(task->due()->date, calendar);
    std::optional<DayBlock> earliest;
    Instant earliestDay;
    for (const DayBlock& b : snapshot.dayBlocks) {
        if (!belongsTo(b, taskID))
            continue;
        if (dueDay && dueDay->contains(b.day))
            return b;
        const Instant day = calendar.startOfDay(b.day);
        if (!earliest || day < earliestDay) {
            earliest = b;
            earliestDay = day;
        }
    }
    return earliest;
}

}  // namespace

// MARK: Reading a day

QList<DayBlock> Store::dayBlocks(Instant day) const {
    const DayInterval interval = dayInterval(day, m_calendar);
    // Sorted as pointers into the document: cheaper than moving blocks around.
    std::vector<const DayBlock*> shown;
    for (const DayBlock& b : m_snapshot.dayBlocks) {
        if (interval.contains(b.day) && showsBlock(b, m_snapshot, m_index))
            shown.push_back(&b);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const DayBlock* a, const DayBlock* b) { return a->span.start < b->span.start; });
    QList<DayBlock> out;
    out.reserve(static_cast<qsizetype>(shown.size()));
    for (const DayBlock* b : shown)
        out.append(*b);
    return out;
}

QList<DaySpan> Store::occupiedSpans(Instant day, const std::optional<QUuid>& leaveOut) const {
    QList<DaySpan> out;
    for (const DayBlock& b : dayBlocks(day)) {
        if ((leaveOut && b.id == *leaveOut) || isDone(b, m_snapshot, m_index))
            continue;
        out.append(b.span);
    }
    return out;
}

// MARK: Placing

bool Store::placeBlock(const DayBlock& given, const QList<DaySpan>& busy) {
    requireMainThread();
    const std::optional<QUuid> taskID = given.taskID();
    std::optional<TaskItem> owner;
    if (taskID) {
        owner = task(*taskID);
        if (!owner)
            return false;
    } else if (given.ghostText().value_or(QString()).trimmed().isEmpty()) {
        return false;
    }

    DayBlock block = given;
    block.day = m_calendar.startOfDay(given.day);
    const DayInterval interval = dayInterval(block.day, m_calendar);

    QList<DaySpan> taken;
    QSet<QUuid> giveWay;  // completed tasks' blocks under the new one
    for (const DayBlock& other : dayBlocks(block.day)) {
        if (other.id == block.id || (taskID && belongsTo(other, *taskID)))
            continue;
        if (isDone(other, m_snapshot, m_index)) {
            if (other.span.overlaps(block.span))
                giveWay.insert(other.id);
        } else {
            taken.append(other.span);
        }
    }
    taken.append(busy);
    if (!DayPlacement::fits(block.span, taken))
        return false;

    change([&](Snapshot& s) {
        s.dayBlocks.removeIf([&](const DayBlock& b) {
            return b.id == block.id || giveWay.contains(b.id) ||
                   (taskID && belongsTo(b, *taskID) && interval.contains(b.day));
        });
    });
    change([&](Snapshot& s) { s.dayBlocks.append(block); });

    // A task planned outside its roadmap days has its dates widened to the block's day.
    bool updated = false;
    if (owner) {
        const std::optional<RoadmapSpan> span = RoadmapSpan::forTask(*owner, m_calendar);
        const Instant day = block.day;
        if (span && (day < span->start || day > span->end)) {
            updated = update(*taskID, [&](TaskItem& t) {
                Instant newEnd = day;
                if (t.startDate()) {
                    t.setStartDate(std::min(day, span->start));
                    newEnd = std::max(day, span->end);
                }
                if (t.due())
                    t.setDue(storedays::dueMovedToDay(*t.due(), newEnd, m_calendar));
            });
        }
    }
    if (!updated)
        scheduleSave();
    return true;
}

bool Store::placeBlocks(const QList<DayBlock>& blocks, const QList<DaySpan>& busy) {
    requireMainThread();
    if (blocks.isEmpty())
        return true;

    // Blocks the plan counts as taken: placeholders and blocks of existing tasks
    // outside archived projects; completed ones count here too.
    QList<DayBlock> working = m_snapshot.dayBlocks;
    for (const DayBlock& given : blocks) {
        const std::optional<QUuid> taskID = given.taskID();
        if (!taskID)
            return false;
        const std::optional<qsizetype> pos = m_index.positionOf(*taskID);
        if (!pos)
            return false;
        const TaskItem& owner = m_snapshot.tasks.at(*pos);
        if (owner.isCompleted() || m_index.archivedProjects.contains(owner.projectID()))
            return false;

        DayBlock block = given;
        block.day = m_calendar.startOfDay(given.day);
        const DayInterval interval = dayInterval(block.day, m_calendar);
        QList<DaySpan> taken;
        for (const DayBlock& b : std::as_const(working)) {
            if (!interval.contains(b.day))
                continue;
            if (belongsTo(b, *taskID))
                return false;
            if (showsBlock(b, m_snapshot, m_index))
                taken.append(b.span);
        }
        taken.append(busy);
        if (!DayPlacement::fits(block.span, taken))
            return false;
        working.append(block);
    }
    change([&](Snapshot& s) { s.dayBlocks = std::move(working); });
    scheduleSave();
    return true;
}

void Store::removeBlock(const QUuid& blockID) {
    requireMainThread();
    // Counted and saved even when no block has the id, so every caller sees one
    // change per removal.
    change([&](Snapshot& s) { s.dayBlocks.removeIf([&](const DayBlock& b) { return b.id == blockID; }); });
    scheduleSave();
}

// MARK: Duration

std::optional<std::int64_t> Store::duration(const QUuid& taskID) const {
    const std::optional<DayBlock> chosen = chosenBlock(m_snapshot, task(taskID), taskID, m_calendar);
    if (!chosen)
        return std::nullopt;
    return chosen->span.minutes();
}

bool Store::setDuration(const QUuid& taskID, std::optional<std::int64_t> minutes) {
    requireMainThread();
    const std::optional<TaskItem> owner = task(taskID);
    if (!owner)
        return false;
    if (!minutes) {
        QList<QUuid> ids;
        for (const DayBlock& b : std::as_const(m_snapshot.dayBlocks)) {
            if (belongsTo(b, taskID))
                ids.append(b.id);
        }
        for (const QUuid& id : ids)
            removeBlock(id);
        return true;
    }
    // Checked before rounding, so a huge request cannot overflow.
    const std::int64_t maxLength = DayPlacement::dayEnd - DayPlacement::dayStart;
    if (*minutes > maxLength)
        return false;
    const std::int64_t length = std::max<std::int64_t>((*minutes + 14) / 15 * 15, DayPlacement::step);
    if (length > maxLength)
        return false;

    const std::optional<DayBlock> chosen = chosenBlock(m_snapshot, owner, taskID, m_calendar);
    const auto& due = owner->due();
    Instant day;
    double preferred = 540;  // 09:00
    if (chosen) {
        day = m_calendar.startOfDay(chosen->day);
        preferred = static_cast<double>(chosen->span.start);
    } else if (due) {
        day = m_calendar.startOfDay(due->date);
        if (due->hasTime) {
            const CivilDateTime wall = m_calendar.components(due->date);
            preferred = wall.hour * 60 + wall.minute;
        }
    } else {
        day = m_calendar.startOfDay(now());
    }

    const QList<DaySpan> taken =
        occupiedSpans(day, chosen ? std::optional<QUuid>(chosen->id) : std::nullopt);
    const std::optional<DaySpan> span = DayPlacement::firstFreeSpan(length, taken, preferred);
    if (!span)
        return false;
    return placeBlock(DayBlock(chosen ? chosen->id : QUuid::createUuid(), day, *span, DayBlock::Kind::task(taskID)),
                      {});
}

// MARK: Relocating a task's blocks

bool Store::relocateBlocks(const QUuid& taskID, const std::function<Instant(Instant)>& targetDay) {
    QList<DayBlock> moved;
    std::vector<Instant> movedDays;
    for (const DayBlock& b : std::as_const(m_snapshot.dayBlocks)) {
        if (!belongsTo(b, taskID))
            continue;
        const Instant target = m_calendar.startOfDay(targetDay(m_calendar.startOfDay(b.day)));
        // A task keeps at most one block per day.
        if (std::find(movedDays.cbegin(), movedDays.cend(), target) != movedDays.cend())
            return false;
        QList<DaySpan> taken;
        for (const DayBlock& other : dayBlocks(target)) {
            if (!belongsTo(other, taskID))
                taken.append(other.span);
        }
        const std::optional<DaySpan> span =
            DayPlacement::firstFreeSpan(b.span.minutes(), taken, static_cast<double>(b.span.start));
        if (!span)
            return false;
        moved.append(DayBlock(b.id, target, *span, b.kind));
        movedDays.push_back(target);
    }
    change([&](Snapshot& s) { s.dayBlocks.removeIf([&](const DayBlock& b) { return belongsTo(b, taskID); }); });
    change([&](Snapshot& s) { s.dayBlocks.append(moved); });
    return true;
}

// MARK: Overdue and due today

Store::TodayPlan Store::todayPlanTasks() const {
    const Clock c = clock();
    return m_todayPlanLists.lists(m_snapshot.tasks, m_index, m_revision, c.now, c.today, m_calendar.timeZoneId());
}

QList<TaskItem> Store::overdueTasks() const {
    return todayPlanTasks().overdue;
}

QList<TaskItem> Store::dueTodayTasks() const {
    return todayPlanTasks().dueToday;
}

}  // namespace qiro
