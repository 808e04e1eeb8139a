// A task's direct subtasks in their shown order, and taking a task out of its
// section.

#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

QList<TaskItem> Store::children(const QUuid& taskID) const {
    QList<qsizetype> positions(m_index.childrenOf(taskID).begin(), m_index.childrenOf(taskID).end());
    // Stored order first, so subtasks with equal keys come out the same way every time.
    std::sort(positions.begin(), positions.end());
    QList<TaskItem> out;
    out.reserve(positions.size());
    for (qsizetype pos : positions)
        out.append(m_snapshot.tasks.at(pos));
    std::stable_sort(out.begin(), out.end(),
                     [](const TaskItem& a, const TaskItem& b) { return a.childOrder() < b.childOrder(); });
    return out;
}

void Store::clearTaskSection(const QUuid& id) {
    update(id, [](TaskItem& t) { t.setSectionID(std::nullopt); });
}

}  // namespace qiro
