// Where a task stands: its place in a shown list (fractional order keys), its
// board column, and its project. A move normally writes only the moved tasks;
// a list is renumbered 0, 1, 2, ... only when no finite key fits the gap.

#include "QiroCore/Rules/BoardRules.h"
#include "QiroCore/Store/OrderKeys.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

std::optional<double> Store::keyBetween(std::optional<double> previous, std::optional<double> next) {
    return qiro::keyBetween(previous, next);
}

void Store::mutateTasks(const QList<qsizetype>& positions, const std::function<void(qsizetype, TaskItem&)>& edit) {
    change([&](Snapshot& s) {
        for (qsizetype k = 0; k < positions.size(); ++k)
            edit(k, s.tasks[positions.at(k)]);
    });
    // A task added later must still sort after every key written here.
    for (qsizetype pos : positions) {
        const TaskItem& t = m_snapshot.tasks.at(pos);
        m_index.maxChildOrder = std::max(m_index.maxChildOrder, t.childOrder());
        m_index.maxDayOrder = std::max(m_index.maxDayOrder, t.dayOrder());
    }
    scheduleSave();
}

void Store::moveTask(const QList<QUuid>& ids, const QList<TaskItem>& list, qsizetype toIndex,
                     double TaskFields::*key) {
    requireMainThread();
    const QSet<QUuid> movingSet(ids.cbegin(), ids.cend());
    QList<QUuid> listIDs;
    QSet<QUuid> seen;
    listIDs.reserve(list.size());
    for (const TaskItem& t : list) {
        if (!seen.contains(t.id())) {  // a task shown twice stands at its first place
            seen.insert(t.id());
            listIDs.append(t.id());
        }
    }
    QList<QUuid> moving;
    for (const QUuid& id : listIDs) {
        if (movingSet.contains(id))
            moving.append(id);
    }
    if (moving.isEmpty())
        return;

    const qsizetype target = std::clamp<qsizetype>(toIndex, 0, listIDs.size());
    qsizetype movingBefore = 0;
    for (qsizetype i = 0; i < target; ++i) {
        if (movingSet.contains(listIDs.at(i)))
            ++movingBefore;
    }
    QList<QUuid> remaining = listIDs;
    remaining.removeIf([&](const QUuid& id) { return movingSet.contains(id); });
    const qsizetype insertAt = target - movingBefore;

    // Neighbours come from the store, not from the caller's copies. A neighbour
    // that is no longer stored gives no room, so the list is renumbered.
    bool neighbourMissing = false;
    const auto storedKey = [&](const QUuid& id) -> std::optional<double> {
        const std::optional<qsizetype> pos = m_index.positionOf(id);
        if (!pos) {
            neighbourMissing = true;
            return std::nullopt;
        }
        return m_snapshot.tasks.at(*pos).get(key);
    };
    const std::optional<double> next =
        insertAt < remaining.size() ? storedKey(remaining.at(insertAt)) : std::nullopt;
    std::optional<double> previous = insertAt > 0 ? storedKey(remaining.at(insertAt - 1)) : std::nullopt;

    QList<double> keys;
    if (!neighbourMissing) {
        for (qsizetype i = 0; i < moving.size(); ++i) {
            const std::optional<double> k = qiro::keyBetween(previous, next);
            if (!k)
                break;
            keys.append(*k);
            previous = k;  // the next mover goes between this one and `next`
        }
    }

    if (keys.size() == moving.size()) {
        QList<qsizetype> positions;
        for (const QUuid& id : moving) {
            if (const std::optional<qsizetype> pos = m_index.positionOf(id))
                positions.append(*pos);
        }
        mutateTasks(positions, [&](qsizetype k, TaskItem& t) { t.set(key, keys.at(k)); });
        return;
    }

    // No room: the whole list in its new order, keys 0, 1, 2, ...
    QList<QUuid> order = remaining;
    for (qsizetype i = 0; i < moving.size(); ++i)
        order.insert(insertAt + i, moving.at(i));
    QList<qsizetype> positions;
    for (const QUuid& id : order) {
        if (const std::optional<qsizetype> pos = m_index.positionOf(id))
            positions.append(*pos);
    }
    mutateTasks(positions, [&](qsizetype k, TaskItem& t) {
        const double number = static_cast<double>(k);
        if (t.get(key) != number)
            t.set(key, number);
    });
}

bool Store::moveTaskToSection(const QUuid& id, const QUuid& columnID, qsizetype index) {
    requireMainThread();
    const std::optional<TaskItem> moved = task(id);
    if (!moved || moved->parentID())
        return false;
    const QUuid projectID = moved->projectID();
    const QList<ProjectSection> columns = sectionsIncludingNone(projectID, false);
    const auto column = std::find_if(columns.cbegin(), columns.cend(),
                                     [&](const ProjectSection& s) { return s.id == columnID; });
    if (column == columns.cend())
        return false;

    // The board's columns need only this project's tasks.
    QList<TaskItem> projectTasks;
    for (qsizetype pos : m_index.inProject(projectID))
        projectTasks.append(m_snapshot.tasks.at(pos));
    QList<TaskItem> others = BoardRules::sectionColumns(columns, projectTasks).value(columnID);
    others.removeIf([&](const TaskItem& t) { return t.id() == id; });

    const qsizetype target = std::clamp<qsizetype>(index, 0, others.size());
    const std::optional<double> previous =
        target > 0 ? std::optional<double>(others.at(target - 1).childOrder()) : std::nullopt;
    const std::optional<double> next =
        target < others.size() ? std::optional<double>(others.at(target).childOrder()) : std::nullopt;
    const std::optional<QUuid> section = column->isPlaceholder() ? std::nullopt : std::optional<QUuid>(column->id);

    if (const std::optional<double> key = qiro::keyBetween(previous, next)) {
        mutateTasks({*m_index.positionOf(id)}, [&](qsizetype, TaskItem& t) {
            t.setSectionID(section);
            t.setChildOrder(*key);
        });
    } else {
        others.insert(target, *moved);
        QList<qsizetype> positions;
        for (const TaskItem& t : others) {
            if (const std::optional<qsizetype> pos = m_index.positionOf(t.id()))
                positions.append(*pos);
        }
        mutateTasks(positions, [&](qsizetype k, TaskItem& t) {
            if (t.sectionID() != section)
                t.setSectionID(section);
            if (t.childOrder() != static_cast<double>(k))
                t.setChildOrder(static_cast<double>(k));
        });
    }

    // The subtree follows into the section; order keys and parents stay.
    for (const QUuid& below : withSubtasks({id})) {
        if (below == id)
            continue;
        const std::optional<TaskItem> child = task(below);
        if (child && child->sectionID() != section)
            update(below, [&](TaskItem& t) { t.setSectionID(section); });
    }
    return true;
}

void Store::moveTasksToProject(const QSet<QUuid>& ids, const QUuid& projectID) {
    requireMainThread();
    const std::optional<Project> target = project(projectID);
    if (!target || target->isArchived())
        return;
    const QSet<QUuid> moving = withSubtasks(ids);
    QList<qsizetype> positions;
    for (const QUuid& id : moving) {
        if (const std::optional<qsizetype> pos = m_index.positionOf(id))
            positions.append(*pos);
    }
    std::sort(positions.begin(), positions.end());
    // Every moved task leaves its section, those already in the target too, and
    // a parent left behind makes it top-level. One observed change for the
    // whole set: no observer ever sees a tree split across two projects.
    change([&](Snapshot& s) {
        for (qsizetype pos : positions) {
            TaskItem& t = s.tasks[pos];
            if (t.projectID() != projectID)
                t.setProjectID(projectID);
            if (t.sectionID())
                t.setSectionID(std::nullopt);
            if (t.parentID() && !moving.contains(*t.parentID()))
                t.setParentID(std::nullopt);
        }
        for (qsizetype pos : positions)
            m_index.refresh(s.tasks.at(pos), m_calendar);
    });
    scheduleSave();
}

}  // namespace qiro
