#include "QiroCore/Rules/RoadmapLayout.h"

#include "QiroCore/Rules/DayStartCache.h"
#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Rules/RuleOrder.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qiro {

namespace RoadmapDate {

Instant addingDays(std::int64_t days, Instant date, const CivilCalendar& calendar) {
    const CivilDate day = calendar.date(date);
    const std::optional<CivilDate> moved = CivilCalendar::adding(CalendarUnit::Day, days, day);
    return calendar.startOfDay(moved.value_or(day));
}

Instant weekStart(Instant date, const CivilCalendar& calendar) {
    const int w = calendar.weekday(date);
    return addingDays(-((w + 5) % 7), date, calendar);
}

std::int64_t dayCount(Instant from, Instant to, const CivilCalendar& calendar) {
    return calendar.daysBetween(from, to);
}

std::int64_t daysForWidth(double width) {
    const double days = std::round(width / kPointsPerDay);
    if (!std::isfinite(days))
        return 0;
    constexpr double kMax = 9.2e18;  // inside the range of a signed 64-bit integer
    return static_cast<std::int64_t>(std::clamp(days, -kMax, kMax));
}

}  // namespace RoadmapDate

namespace {

RoadmapSpan normalised(Instant startDay, Instant endDay) {
    return {startDay > endDay ? endDay : startDay, endDay};
}

}  // namespace

std::optional<RoadmapSpan> RoadmapSpan::forTask(const TaskItem& task, const CivilCalendar& calendar) {
    std::optional<Instant> endDate;
    if (task.due())
        endDate = task.due()->date;
    else
        endDate = task.startDate();
    if (!endDate)
        return std::nullopt;
    const Instant startDate = task.startDate().value_or(*endDate);
    return between(startDate, *endDate, calendar);
}

RoadmapSpan RoadmapSpan::between(Instant start, Instant end, const CivilCalendar& calendar) {
    return normalised(calendar.startOfDay(start), calendar.startOfDay(end));
}

std::int64_t RoadmapSpan::days(const CivilCalendar& calendar) const { return calendar.daysBetween(start, end) + 1; }

RoadmapSpan RoadmapSpan::shifted(std::int64_t days, const CivilCalendar& calendar) const {
    return normalised(RoadmapDate::addingDays(days, start, calendar), RoadmapDate::addingDays(days, end, calendar));
}

RoadmapSpan RoadmapSpan::resized(RoadmapEdge edge, Instant date, const CivilCalendar& calendar) const {
    if (edge == RoadmapEdge::end) {
        const Instant newEnd = start >= date ? start : date;
        const Instant endDay = calendar.startOfDay(newEnd);
        const Instant startDay = calendar.startOfDay(start);
        return {endDay < startDay ? endDay : startDay, endDay};
    }
    const Instant newStart = end < date ? end : date;
    return normalised(calendar.startOfDay(newStart), calendar.startOfDay(end));
}

QList<RoadmapPiece> RoadmapSpan::pieces(const CivilCalendar& calendar) const {
    QList<RoadmapPiece> out;
    Instant cursor = start;
    while (cursor <= end) {
        const Instant week = RoadmapDate::weekStart(cursor, calendar);
        const Instant sunday = RoadmapDate::addingDays(6, week, calendar);
        const Instant pieceEnd = sunday < end ? sunday : end;
        out.append(RoadmapPiece{week, cursor, pieceEnd, cursor == start, pieceEnd == end});
        const Instant next = RoadmapDate::addingDays(1, pieceEnd, calendar);
        if (next <= cursor)
            break;  // the calendar could not move on; never loop forever
        cursor = next;
    }
    return out;
}

QList<RoadmapGroup> RoadmapGroup::groups(const QList<TaskItem>& tasks, const QList<Project>& projects,
                                         const CivilCalendar& calendar, bool includeCompleted,
                                         bool includeUndatedProjects) {
    // Tasks by project, in input order, so each project costs only its own tasks.
    QHash<QUuid, std::vector<qsizetype>> byProject;
    for (qsizetype i = 0; i < tasks.size(); ++i)
        if (includeCompleted || !tasks[i].isCompleted())
            byProject[tasks[i].projectID()].push_back(i);

    DayStartCache days(calendar);
    QList<RoadmapGroup> out;
    for (const Project& project : ProjectTree::sortedByProjectOrder(projects)) {
        const auto found = byProject.constFind(project.id);
        if (found == byProject.cend())
            continue;

        struct Dated {
            qsizetype index;
            double firstDay;
        };
        std::vector<Dated> dated;
        for (qsizetype i : *found) {
            const TaskItem& task = tasks[i];
            std::optional<Instant> endDate = task.due() ? std::optional(task.due()->date) : task.startDate().toOptional();
            if (!endDate)
                continue;
            const Instant endDay = days.startOfDay(*endDate);
            const Instant startDay = days.startOfDay(task.startDate().value_or(*endDate));
            dated.push_back({i, std::min(startDay, endDay).secondsSince2001});
        }
        const auto undated = static_cast<std::int64_t>(found->size() - dated.size());
        if (dated.empty() && !(includeUndatedProjects && undated > 0))
            continue;
        std::stable_sort(dated.begin(), dated.end(), [&](const Dated& a, const Dated& b) {
            if (a.firstDay != b.firstDay)
                return a.firstDay < b.firstDay;
            return ruleorder::doubleLess(tasks[a.index].childOrder(), tasks[b.index].childOrder());
        });
        RoadmapGroup group{project, {}, undated};
        group.tasks.reserve(static_cast<qsizetype>(dated.size()));
        for (const Dated& d : dated)
            group.tasks.append(tasks[d.index]);
        out.append(std::move(group));
    }
    return out;
}

}  // namespace qiro
