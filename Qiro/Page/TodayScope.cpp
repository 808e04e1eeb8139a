#include "Qiro/Page/TodayScope.h"

#include "Qiro/Page/PlacedResults.h"

#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/StoreIndex.h"
#include "QiroCore/Store/TaskListChange.h"

#include <algorithm>

namespace qiro {

namespace {

// The tasks at `places` (ascending) that the scope keeps, with their places.
void keepInScope(const QList<TaskItem>& all, const std::vector<qsizetype>& places, const QSet<QUuid>& attention,
                 const QSet<QUuid>& archived, Instant now, const CivilCalendar& calendar, QList<TaskItem>& scope,
                 std::vector<qsizetype>& kept) {
    QList<TaskItem> candidates;
    std::vector<qsizetype> at;
    candidates.reserve(qsizetype(places.size()));
    for (qsizetype pos : places) {
        const TaskItem& task = all.at(pos);
        if (archived.contains(task.projectID()))
            continue;
        candidates.append(task);
        at.push_back(pos);
    }
    const QList<TaskItem> in = PageViewRules::scopeTasks(candidates, PageTaskScope::today(attention), now, calendar);
    // The result is a subsequence of the candidates: walk both.
    size_t c = 0;
    for (const TaskItem& task : in) {
        while (!candidates.at(qsizetype(c)).sharesFieldsWith(task))
            ++c;
        scope.append(task);
        kept.push_back(at[c]);
        ++c;
    }
}

}  // namespace

void TodayScope::readAll(Seen& seen, Instant now, const CivilCalendar& calendar) const {
    std::vector<qsizetype> every(size_t(seen.tasks.size()));
    for (qsizetype i = 0; i < seen.tasks.size(); ++i)
        every[size_t(i)] = i;
    seen.scope.clear();
    seen.places.clear();
    keepInScope(seen.tasks, every, seen.attention, seen.archived, now, calendar, seen.scope, seen.places);
}

QList<TaskItem> TodayScope::tasks(const QList<TaskItem>& all, const StoreIndex& index, const QSet<QUuid>& attention,
                                  const QSet<QUuid>& archived, Instant now, const CivilCalendar& calendar,
                                  bool* patched) {
    const double today = calendar.startOfDay(now).secondsSince2001;
    const bool sameFrame = m_seen && m_seen->today == today && m_seen->zone == calendar.timeZoneId() &&
                           m_seen->firstWeekday == calendar.firstWeekday() && m_seen->archived == archived;
    std::optional<TaskListChange> change;
    if (sameFrame)
        change = TaskListChange::between(m_seen->tasks, all);
    if (!change || change->everything) {
        Seen seen;
        seen.tasks = all;
        seen.attention = attention;
        seen.archived = archived;
        seen.today = today;
        seen.zone = calendar.timeZoneId();
        seen.firstWeekday = calendar.firstWeekday();
        readAll(seen, now, calendar);
        m_seen = std::move(seen);
        if (patched)
            *patched = false;
        return m_seen->scope;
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
    keepInScope(all, again, attention, archived, now, calendar, freshTasks, freshPlaces);

    // Both in stored order: merged by place.
    std::vector<qsizetype> places;
    QList<TaskItem> scope = mergeByPlace(seen.scope, kept, freshTasks, freshPlaces, places);
    seen.scope = std::move(scope);
    seen.places = std::move(places);
    seen.tasks = all;
    seen.attention = attention;
    if (patched)
        *patched = true;
    return seen.scope;
}

}  // namespace qiro
