#include "QiroCore/Rules/BoardRules.h"

#include "QiroCore/Rules/RoadmapLayout.h"
#include "QiroCore/Rules/RuleOrder.h"
#include "QiroCore/Rules/UuidSet.h"

#include <algorithm>

namespace qiro::BoardRules {

bool sectionOrder(const ProjectSection& a, const ProjectSection& b) {
    if (const int c = ruleorder::doubleCompare(a.order, b.order); c != 0)
        return c < 0;
    return ruleorder::uuidTextLess(a.id, b.id);
}

bool cardOrder(const TaskItem& a, const TaskItem& b) {
    if (const int c = ruleorder::doubleCompare(a.childOrder(), b.childOrder()); c != 0)
        return c < 0;
    return ruleorder::uuidTextLess(a.id(), b.id());
}

QList<ProjectSection> orderedSections(const QList<ProjectSection>& sections) {
    QList<ProjectSection> sorted = sections;
    std::stable_sort(sorted.begin(), sorted.end(), sectionOrder);
    return sorted;
}

QHash<QUuid, QList<TaskItem>> sectionColumns(const QList<ProjectSection>& sections, const QList<TaskItem>& tasks) {
    QHash<QUuid, QList<TaskItem>> columns;
    if (sections.isEmpty())
        return columns;

    const QUuid project = sections.first().projectID;
    UuidSet known;
    for (const ProjectSection& s : sections)
        known.insert(s.id);
    const QUuid fallback = known.contains(project)
                               ? project
                               : std::min_element(sections.begin(), sections.end(), sectionOrder)->id;

    for (const ProjectSection& s : sections)
        columns.insert(s.id, {});
    for (const TaskItem& task : tasks) {
        if (task.projectID() != project || task.parentID())
            continue;
        const auto& section = task.sectionID();
        columns[section && known.contains(*section) ? *section : fallback].append(task);
    }
    for (QList<TaskItem>& column : columns)
        std::stable_sort(column.begin(), column.end(), cardOrder);
    return columns;
}

QList<TaskItem> columnTasks(const QUuid& section, const QList<ProjectSection>& sections, const QList<TaskItem>& tasks) {
    return sectionColumns(sections, tasks).value(section);
}

std::int64_t landingIndex(const QList<TaskItem>& tasks, const std::optional<QUuid>& dragging,
                          const QHash<QUuid, QRectF>& frames, double y) {
    std::int64_t index = 0;
    bool passedFramed = false;
    for (const TaskItem& card : tasks) {
        if (dragging && *dragging == card.id())
            continue;
        const auto frame = frames.constFind(card.id());
        if (frame != frames.cend()) {
            if (y < frame->y() + frame->height() / 2)
                return index;
            passedFramed = true;
        } else if (passedFramed) {
            return index;
        }
        ++index;
    }
    return index;
}

double autoscrollSpeed(double position, double visibleStart, double visibleLength, double zone, double maxSpeed) {
    const double a = position - visibleStart;
    if (a < zone)
        return -maxSpeed * (zone - std::max(a, 0.0)) / zone;
    const double b = visibleStart + visibleLength - position;
    if (b >= zone)
        return 0;
    return maxSpeed * (zone - std::max(b, 0.0)) / zone;
}

RecentSplit recentSplit(const QList<TaskItem>& tasks, Instant now, const CivilCalendar& calendar) {
    RecentSplit out;
    const qsizetype firstFive = std::min<qsizetype>(5, tasks.size());
    out.recent = tasks.mid(0, firstFive);
    if (tasks.size() <= firstFive)
        return out;

    const Instant weekStart = RoadmapDate::weekStart(now, calendar);
    const Instant lastWeekStart = RoadmapDate::addingDays(-7, weekStart, calendar);
    UuidSet lastWeekIDs;
    for (qsizetype i = firstFive; i < tasks.size(); ++i) {
        const Instant done = tasks[i].completedAt().value_or(now);
        if (done >= lastWeekStart && done < weekStart) {
            out.lastWeek.append(tasks[i]);
            lastWeekIDs.insert(tasks[i].id());
        }
    }
    for (qsizetype i = firstFive; i < tasks.size(); ++i)
        if (!lastWeekIDs.contains(tasks[i].id()))
            out.earlier.append(tasks[i]);
    return out;
}

}  // namespace qiro::BoardRules
