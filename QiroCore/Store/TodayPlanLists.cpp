#include "QiroCore/Store/TodayPlanLists.h"

#include "QiroCore/Store/StoreIndex.h"
#include "QiroCore/Store/TaskListChange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qiro {

namespace {

// The index yields positions in no fixed order: position breaks full ties so
// the lists are the same on every reading.
template <typename Entry>
bool overdueBefore(const Entry& a, const Entry& b) {
    if (a.due < b.due)
        return true;
    if (b.due < a.due)
        return false;
    return a.pos < b.pos;
}

template <typename Entry>
bool todayBefore(const Entry& a, const Entry& b) {
    const TodayKey ka{a.dayOrder, a.due};
    const TodayKey kb{b.dayOrder, b.due};
    if (ka < kb)
        return true;
    if (kb < ka)
        return false;
    return a.pos < b.pos;
}

}  // namespace

void TodayPlanLists::classify(const QList<TaskItem>& tasks, qsizetype pos, double day, double now, double today,
                              Seen& seen, std::vector<Entry>& overdue, std::vector<Entry>& dueToday) {
    const TaskItem& t = tasks.at(pos);
    const Entry e{pos, dueKey(t), t.dayOrder()};
    if (std::isnan(e.due.time) || std::isnan(e.due.order) || std::isnan(e.dayOrder))
        seen.unordered = true;
    if (day < today) {
        overdue.push_back(e);
        return;
    }
    // A timed due is overdue from its moment on; an untimed one never on its own day.
    const bool timed = t.due() && t.due()->hasTime;
    if (timed) {
        const double at = t.due()->date.secondsSince2001;
        if (at < now)
            seen.after = std::max(seen.after, at);
        else
            seen.until = std::min(seen.until, at);
    }
    const double cutoff = timed ? now : today;
    if (t.due() && t.due()->date.secondsSince2001 < cutoff)
        overdue.push_back(e);
    else
        dueToday.push_back(e);
}

void TodayPlanLists::fillPlan(const QList<TaskItem>& tasks, Seen& seen) {
    TodayPlanTasks plan;
    plan.overdue.reserve(static_cast<qsizetype>(seen.overdue.size()));
    plan.dueToday.reserve(static_cast<qsizetype>(seen.dueToday.size()));
    for (const Entry& e : seen.overdue)
        plan.overdue.append(tasks.at(e.pos));
    for (const Entry& e : seen.dueToday)
        plan.dueToday.append(tasks.at(e.pos));
    seen.plan = std::move(plan);
}

void TodayPlanLists::readAll(const QList<TaskItem>& tasks, const StoreIndex& index, double now, double today) {
    Seen& seen = *m_seen;
    seen.after = -std::numeric_limits<double>::infinity();
    seen.until = std::numeric_limits<double>::infinity();
    seen.unordered = false;
    seen.overdue.clear();
    seen.dueToday.clear();
    for (auto it = index.byDay.cbegin(); it != index.byDay.cend(); ++it) {
        if (it.key() > today)
            continue;
        for (qsizetype pos : it.value())
            classify(tasks, pos, it.key(), now, today, seen, seen.overdue, seen.dueToday);
    }
    // Stable sorts stay well-behaved when a NaN key makes the comparison inconsistent.
    std::stable_sort(seen.overdue.begin(), seen.overdue.end(), overdueBefore<Entry>);
    std::stable_sort(seen.dueToday.begin(), seen.dueToday.end(), todayBefore<Entry>);
    fillPlan(tasks, seen);
}

const TodayPlanTasks& TodayPlanLists::lists(const QList<TaskItem>& tasks, const StoreIndex& index, quint64 revision,
                                            Instant now, Instant today, const QString& zone, bool* patched) {
    const double nowKey = now.secondsSince2001;
    const double todayKey = today.secondsSince2001;
    const bool sameFrame = m_seen && m_seen->today == todayKey && m_seen->zone == zone &&
                           m_seen->after < nowKey && nowKey <= m_seen->until &&
                           m_seen->archived == index.archivedProjects;
    if (sameFrame && m_seen->revision == revision) {
        if (patched)
            *patched = true;
        return m_seen->plan;
    }
    std::optional<TaskListChange> change;
    if (sameFrame && !m_seen->unordered)
        change = TaskListChange::between(m_seen->tasks, tasks);
    if (!change || change->everything) {
        m_seen.emplace();
        m_seen->revision = revision;
        m_seen->today = todayKey;
        m_seen->zone = zone;
        m_seen->archived = index.archivedProjects;
        m_seen->tasks = tasks;
        readAll(tasks, index, nowKey, todayKey);
        if (patched)
            *patched = false;
        return m_seen->plan;
    }

    // The untouched entries keep their keys and their order, at their new places.
    Seen& seen = *m_seen;
    const auto keep = [&](const std::vector<Entry>& from) {
        std::vector<Entry> kept;
        kept.reserve(from.size());
        for (const Entry& e : from) {
            // A touched place keeps nothing.
            const std::optional<qsizetype> place = change->keptAt(e.pos);
            if (!place)
                continue;
            kept.push_back(Entry{*place, e.due, e.dayOrder});
        }
        return kept;
    };
    const std::vector<Entry> keptOverdue = keep(seen.overdue);
    const std::vector<Entry> keptToday = keep(seen.dueToday);

    // The touched places read again: those filed under a day up to today.
    std::vector<Entry> freshOverdue;
    std::vector<Entry> freshToday;
    for (qsizetype pos : change->touched) {
        const std::optional<StoreIndex::Keys> keys = index.keysAt(pos);
        if (!keys || !keys->day || keys->day->secondsSince2001 > todayKey)
            continue;
        classify(tasks, pos, keys->day->secondsSince2001, nowKey, todayKey, seen, freshOverdue, freshToday);
    }
    if (seen.unordered) {
        seen.revision = revision;
        seen.tasks = tasks;
        readAll(tasks, index, nowKey, todayKey);
        if (patched)
            *patched = false;
        return seen.plan;
    }
    std::sort(freshOverdue.begin(), freshOverdue.end(), overdueBefore<Entry>);
    std::sort(freshToday.begin(), freshToday.end(), todayBefore<Entry>);

    seen.overdue.clear();
    seen.overdue.reserve(keptOverdue.size() + freshOverdue.size());
    std::merge(keptOverdue.cbegin(), keptOverdue.cend(), freshOverdue.cbegin(), freshOverdue.cend(),
               std::back_inserter(seen.overdue), overdueBefore<Entry>);
    seen.dueToday.clear();
    seen.dueToday.reserve(keptToday.size() + freshToday.size());
    std::merge(keptToday.cbegin(), keptToday.cend(), freshToday.cbegin(), freshToday.cend(),
               std::back_inserter(seen.dueToday), todayBefore<Entry>);
    seen.revision = revision;
    seen.tasks = tasks;
    fillPlan(tasks, seen);
    if (patched)
        *patched = true;
    return seen.plan;
}

}  // namespace qiro
