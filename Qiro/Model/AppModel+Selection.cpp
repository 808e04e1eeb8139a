// Selection: the current row, the multiple selection with its anchor for
// range selection, and the per-row marks that let a selection change redraw
// two rows instead of the whole list.

#include "Qiro/Model/AppModel.h"

#include "Qiro/Model/CurrentPageTasks.h"
#include "Qiro/Model/RowMark.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

void AppModel::setSelectedTasks(const QSet<QUuid>& ids) {
    assign(m_selectedTasks, ids, &AppModel::selectedTasksChanged);
}

bool AppModel::isSelected(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    return id && m_selectedTasks.contains(*id);
}

void AppModel::setSelectionAnchor(const std::optional<QUuid>& taskID) {
    assign(m_selectionAnchor, taskID, &AppModel::selectionAnchorChanged);
}

void AppModel::setBulkDeleteRequest(const QSet<QUuid>& ids) {
    assign(m_bulkDeleteRequest, ids, &AppModel::bulkDeleteRequestChanged);
}

void AppModel::setSelectedTask(const std::optional<QUuid>& taskID) {
    const std::optional<QUuid> old = m_selectedTask;
    assign(m_selectedTask, taskID, &AppModel::selectedTaskChanged);
    selectedTaskObserver(old);
}

void AppModel::selectedTaskObserver(const std::optional<QUuid>& old) {
    if (m_selectedTask == old)
        return;
    if (old) {
        if (RowMark* mark = m_rowMarks.value(*old))
            mark->setCurrent(false);
    }
    if (m_selectedTask) {
        if (RowMark* mark = m_rowMarks.value(*m_selectedTask))
            mark->setCurrent(true);
    }
}

void AppModel::setEditingTask(const std::optional<QUuid>& taskID) {
    assign(m_editingTask, taskID, &AppModel::editingTaskChanged);
}

void AppModel::setSubtaskEditRequest(const std::optional<QUuid>& taskID) {
    assign(m_subtaskEditRequest, taskID, &AppModel::subtaskEditRequestChanged);
}

void AppModel::selectRange(const QUuid& taskID, bool extend) {
    const QList<QUuid> order = pageTaskOrder();
    const qsizetype position = order.indexOf(taskID);
    if (position < 0)
        return;  // a stale id: the task is not on this page
    const QUuid anchorID = m_selectionAnchor.value_or(m_selectedTask.value_or(taskID));
    qsizetype anchor = order.indexOf(anchorID);
    if (anchor < 0)
        anchor = position;

    // One write: observers hear of the selection once, and not at all when
    // the range leaves it as it was.
    QSet<QUuid> selected = extend ? m_selectedTasks : QSet<QUuid>();
    for (qsizetype i = std::min(anchor, position); i <= std::max(anchor, position); ++i)
        selected.insert(order.at(i));
    setSelectedTasks(selected);
    setSelectionAnchor(order.at(anchor));
    setSelectedTask(taskID);
}

void AppModel::toggleSelection(const QUuid& taskID) {
    setSelectionAnchor(taskID);
    QSet<QUuid> selected = m_selectedTasks;
    if (!selected.remove(taskID))
        selected.insert(taskID);
    setSelectedTasks(selected);
}

void AppModel::toggleSelection(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        toggleSelection(*id);
}

RowMark* AppModel::rowMark(const QUuid& taskID) {
    if (RowMark* mark = m_rowMarks.value(taskID))
        return mark;
    auto* mark = new RowMark(m_selectedTask == taskID, this);
    m_rowMarks.insert(taskID, mark);
    return mark;
}

RowMark* AppModel::rowMark(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    return id ? rowMark(*id) : nullptr;
}

QList<QUuid> AppModel::pageTaskOrder() const {
    return m_page->taskOrder();
}

std::optional<QUuid> AppModel::pageProject() const {
    switch (m_destination.kind()) {
    case Destination::Kind::project:
        return m_destination.id();
    case Destination::Kind::inbox:
        return m_store.inbox().id;
    default:
        return std::nullopt;
    }
}

void AppModel::dropMissingSelection() {
    if (m_openTask && !m_store.task(*m_openTask))
        setOpenTask(std::nullopt);
    if (m_selectedTask && !m_store.task(*m_selectedTask))
        setSelectedTask(std::nullopt);
    for (const QUuid& id : m_selectedTasks) {
        if (m_store.task(id))
            continue;
        QSet<QUuid> kept;
        for (const QUuid& other : m_selectedTasks) {
            if (m_store.task(other))
                kept.insert(other);
        }
        setSelectedTasks(kept);
        return;
    }
}

}  // namespace qiro
