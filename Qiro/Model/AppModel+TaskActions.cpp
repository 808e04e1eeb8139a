// Task actions the list keys call: extending the multi-selection, moving a
// task one place among its peers, copying a task's link.

#include "Qiro/Model/AppModel.h"

#include "Qiro/Model/CompletionHandoffs.h"
#include "QiroCore/Store/Store.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace qiro {

void AppModel::completeTasks(const QSet<QUuid>& ids) {
    m_undoManager->beginUndoGrouping();
    for (const TaskItem& task : m_store.tasksInPageOrder(QList<QUuid>(ids.cbegin(), ids.cend())))
        completeIfOpen(task.id());
    m_undoManager->setActionName(tr("Complete tasks"));
    m_undoManager->endUndoGrouping();
}

std::optional<QUuid> AppModel::extendSelection(int step) {
    const QList<QUuid> order = pageTaskOrder();
    if (order.isEmpty())
        return std::nullopt;
    const qsizetype from = m_selectedTask ? order.indexOf(*m_selectedTask) : -1;
    if (from < 0) {
        const QUuid start = step > 0 ? order.first() : order.last();
        setSelectedTasks(QSet<QUuid>{start});
        setSelectionAnchor(start);
        setSelectedTask(start);
        return start;
    }
    const qsizetype to = std::clamp<qsizetype>(from + step, 0, order.size() - 1);
    // From the anchor (the selected task when there is none) to the new end.
    const QUuid end = order.at(to);
    qsizetype anchor = m_selectionAnchor ? order.indexOf(*m_selectionAnchor) : -1;
    if (anchor < 0)
        anchor = from;
    QSet<QUuid> selected = m_selectedTasks;
    for (qsizetype i = std::min(anchor, to); i <= std::max(anchor, to); ++i)
        selected.insert(order.at(i));
    // Shrinking back towards the anchor lets go of the row left behind.
    if ((to - anchor) * (from - anchor) >= 0 && std::abs(to - anchor) < std::abs(from - anchor))
        selected.remove(order.at(from));
    setSelectedTasks(selected);
    setSelectionAnchor(order.at(anchor));
    setSelectedTask(end);
    return end;
}

bool AppModel::reorderTask(const QUuid& taskID, int step) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || step == 0)
        return false;
    // The peers: displayed siblings under the same parent, or the top-level
    // rows of the same section in page order.
    QList<TaskItem> peers;
    for (const QUuid& id : pageTaskOrder()) {
        const std::optional<TaskItem> other = m_store.task(id);
        if (other && other->parentID() == task->parentID() &&
            (task->parentID() || (other->projectID() == task->projectID() && other->sectionID() == task->sectionID())))
            peers.append(*other);
    }
    const qsizetype at =
        std::find_if(peers.cbegin(), peers.cend(), [&](const TaskItem& t) { return t.id() == taskID; }) -
        peers.cbegin();
    const qsizetype target = at + step;
    if (at >= peers.size() || target < 0 || target >= peers.size())
        return false;
    // moveTask puts the task before the index: one further when moving down.
    const qsizetype toIndex = step > 0 ? target + 1 : target;
    undoableEdit(QStringLiteral("Reorder task"), std::nullopt,
                 [&] { m_store.moveTask({taskID}, peers, toIndex, &TaskFields::childOrder); });
    return true;
}

void AppModel::copyTaskLinks(const QUuid& taskID) {
    if (!m_store.task(taskID))
        return;
    const QString link = QStringLiteral("kiv://task/") + uuidString(taskID);
    auto* mime = new QMimeData;
    mime->setText(link);
    mime->setUrls({QUrl(link)});
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setMimeData(mime);
    } else {
        delete mime;
    }
}

void AppModel::setDraggedBoardTask(const std::optional<QUuid>& taskID) {
    assign(m_draggedBoardTask, taskID, &AppModel::draggedBoardTaskChanged);
}

bool AppModel::hasHandoffDraft(const QUuid& taskID) const {
    return m_handoffs->draftFlow(taskID).has_value();
}

}  // namespace qiro
