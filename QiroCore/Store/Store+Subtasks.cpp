// A task's direct subtasks in their shown order, and taking a task out of its
// section.

#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

QList<TaskItem> Store::tasksInStoredOrder(QList<qsizetype> positions) const {
    std::sort(positions.begin(), positions.end());
    QList<TaskItem> out;
    out.reserve(positions.size());
    for (qsizetype pos : positions)
        out.append(m_snapshot.tasks.at(pos));
    return out;
}

QList<TaskItem> Store::tasksInChildOrder(QList<qsizetype> positions) const {
    // Stored order first, so tasks with equal keys come out the same way every time.
    QList<TaskItem> out = tasksInStoredOrder(std::move(positions));
    std::stable_sort(out.begin(), out.end(),
                     [](const TaskItem& a, const TaskItem& b) { return a.childOrder() < b.childOrder(); });
    return out;
}

QList<TaskItem> Store::children(const QUuid& taskID) const {
    const StoreIndex::Positions& below = m_index.childrenOf(taskID);
    return tasksInChildOrder(QList<qsizetype>(below.begin(), below.end()));
}

void Store::clearTaskSection(const QUuid& id) {
    update(id, [](TaskItem& t) { t.setSectionID(std::nullopt); });
}

}  // namespace qiro
