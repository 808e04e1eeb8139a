#include "Qiro/Page/KeptScope.h"

#include "Qiro/Page/PlacedResults.h"

#include "QiroCore/Store/StoreIndex.h"
#include "QiroCore/Store/TaskListChange.h"

#include <algorithm>

namespace qiro {

namespace {

// Today, Upcoming and the Upcoming roadmap keep different tasks.
int kindOf(const PageTaskScope& scope) {
    if (std::holds_alternative<PageTaskScope::Today>(scope.value()))
        return 0;
    if (const auto* upcoming = std::get_if<PageTaskScope::Upcoming>(&scope.value()))
        return upcoming->roadmap ? 2 : 1;
    return 3;
}

QSet<QUuid> attentionOf(const PageTaskScope& scope) {
    if (const auto* today = std::get_if<PageTaskScope::Today>(&scope.value()))
        return today->attention;
    return {};
}

// The tasks at `places` (ascending) that the scope keeps, with their places.
void keepInScope(const QList<TaskItem>& all, const std::vector<qsizetype>& places, const PageTaskScope& scope,
                 const QSet<QUuid>& archived, Instant now, const CivilCalendar& calendar, QList<TaskItem>& result,
                 std::vector<qsizetype>& kept) {
    // Every task and no archived project (a first read): the store's list
    // is the candidates as it is, with no copy of each task.
    const bool everyTask = archived.isEmpty() && qsizetype(places.size()) == all.size();
    QList<TaskItem> candidates;
    std::vector<qsizetype> at;
    if (!everyTask) {
        candidates.reserve(qsizetype(places.size()));
        for (qsizetype pos : places) {
            const TaskItem& task = all.at(pos);
            if (archived.contains(task.projectID()))
                continue;
            candidates.append(task);
            at.push_back(pos);
        }
    }
    const QList<TaskItem>& from = everyTask ? all : candidates;
    const QList<TaskItem> in = PageViewRules::scopeTasks(from, scope, now, calendar);
    // The result is a subsequence of the candidates: walk both.
    result.reserve(result.size() + in.size());
    kept.reserve(kept.size() + size_t(in.size()));
    size_t c = 0;
    for (const TaskItem& task : in) {
        while (!from.at(qsizetype(c)).sharesFieldsWith(task))
            ++c;
        result.append(task);
        kept.push_back(everyTask ? qsizetype(c) : at[c]);
        ++c;
    }
}

}  // namespace

void KeptScope::readAll(Seen& seen, Instant now, const CivilCalendar& calendar) const {
    std::vector<qsizetype> every(size_t(seen.tasks.size()));
    for (qsizetype i = 0; i < seen.tasks.size(); ++i)
        every[size_t(i)] = i;
    seen.result.clear();
    seen.places.clear();
    keepInScope(seen.tasks, every, seen.scope, seen.archived, now, calendar, seen.result, seen.places);
}

QList<TaskItem> KeptScope::tasks(const QList<TaskItem>& all, const StoreIndex& index, const PageTaskScope& scope,
                                 const QSet<QUuid>& archived, Instant now, const CivilCalendar& calendar,
                                 bool* patched) {
    const double today = calendar.startOfDay(now).secondsSince2001;
    const int kind = kindOf(scope);
    const QSet<QUuid> attention = attentionOf(scope);
    const bool sameFrame = m_seen && m_seen->kind == kind && m_seen->today == today &&
                           m_seen->zone == calendar.timeZoneId() && m_seen->firstWeekday == calendar.firstWeekday() &&
                           m_seen->archived == archived;
    // The very list read last (no task written since) and the same
    // attention: the last result stands, with no pass over the list.
    if (sameFrame && m_seen->tasks.isSharedWith(all) && m_seen->attention == attention) {
        if (patched)
            *patched = true;
        return m_seen->result;
    }
    std::optional<TaskListChange> change;
    if (sameFrame)
        change = TaskListChange::between(m_seen->tasks, all);
    if (!change || change->everything) {
        Seen seen;
        seen.tasks = all;
        seen.scope = scope;
        seen.kind = kind;
        seen.attention = attention;
        seen.archived = archived;
        seen.today = today;
        seen.zone = calendar.timeZoneId();
        seen.firstWeekday = calendar.firstWeekday();
        readAll(seen, now, calendar);
        m_seen = std::move(seen);
        if (patched)
            *patched = false;
        return m_seen->result;
    }

    // The places to read again: the touched ones, and those of the tasks
    // whose attention changed.
    std::vector<qsizetype> again(change->touched.cbegin(), change->touched.cend());
    const auto addAgain = [&](const QUuid& id) {
        if (const std::optional<qsizetype> pos = index.positionOf(id))
            again.push_back(*pos);
    };
    if (attention != m_seen->attention) {
        for (const QUuid& id : attention)
            if (!m_seen->attention.contains(id))
                addAgain(id);
        for (const QUuid& id : std::as_const(m_seen->attention))
            if (!attention.contains(id))
                addAgain(id);
    }
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());

    // The untouched results stay, at their new places.
    Seen& seen = *m_seen;
    const KeptPlaces kept = keptPlaces(*change, seen.places, again);
    QList<TaskItem> freshTasks;
    std::vector<qsizetype> freshPlaces;
    keepInScope(all, again, scope, archived, now, calendar, freshTasks, freshPlaces);

    // Both in stored order: merged by place.
    std::vector<qsizetype> places;
    QList<TaskItem> result = mergeByPlace(seen.result, kept, freshTasks, freshPlaces, places);
    seen.result = std::move(result);
    seen.places = std::move(places);
    seen.tasks = all;
    seen.scope = scope;
    seen.attention = attention;
    if (patched)
        *patched = true;
    return seen.result;
}

}  // namespace qiro
