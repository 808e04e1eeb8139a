// Selection: the current row, the multiple selection with its anchor for
// range selection, and the per-row marks that let a selection change redraw
// two rows instead of the whole list.

#include "Qiro/Selection/Selection.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Selection/RowMark.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

Selection::Selection(Store& store, PageNavigator& navigator, QObject* parent)
    : QObject(parent), m_store(store), m_navigator(navigator) {}

Selection::~Selection() = default;

void Selection::setSelectedTasks(const QSet<QUuid>& ids) {
    assignObserved(*this, m_selectedTasks, ids, &Selection::selectedTasksChanged);
}

bool Selection::isSelected(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    return id && m_selectedTasks.contains(*id);
}

void Selection::setSelectionAnchor(const std::optional<QUuid>& taskID) {
    m_selectionAnchor = taskID;
}

void Selection::setSelectedTask(const std::optional<QUuid>& taskID) {
    const std::optional<QUuid> old = m_selectedTask;
    assignObserved(*this, m_selectedTask, taskID, &Selection::selectedTaskChanged);
    selectedTaskObserver(old);
}

void Selection::selectedTaskObserver(const std::optional<QUuid>& old) {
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

void Selection::setEditingTask(const std::optional<QUuid>& taskID) {
    assignObserved(*this, m_editingTask, taskID, &Selection::editingTaskChanged);
}

void Selection::setSubtaskEditRequest(const std::optional<QUuid>& taskID) {
    assignObserved(*this, m_subtaskEditRequest, taskID, &Selection::subtaskEditRequestChanged);
}

QList<QUuid> Selection::pageTaskOrder() const {
    return m_navigator.pageTaskOrder();
}

void Selection::selectRange(const QUuid& taskID, bool extend) {
    selectRange(pageTaskOrder(), taskID, extend);
}

void Selection::selectRange(const QList<QUuid>& order, const QUuid& taskID, bool extend) {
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

void Selection::toggleSelection(const QUuid& taskID) {
    setSelectionAnchor(taskID);
    QSet<QUuid> selected = m_selectedTasks;
    if (!selected.remove(taskID))
        selected.insert(taskID);
    setSelectedTasks(selected);
}

void Selection::toggleSelection(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        toggleSelection(*id);
}

bool Selection::click(const QList<QUuid>& order, const QUuid& taskID, Qt::KeyboardModifiers modifiers,
                      bool makeCurrent) {
    if (modifiers & Qt::ShiftModifier) {
        selectRange(order, taskID, bool(modifiers & Qt::ControlModifier));
        return false;
    }
    if (modifiers & Qt::ControlModifier) {
        toggleSelection(taskID);
        return false;
    }
    // A plain click acts on its row, as in every desktop list: a
    // multi-selection goes rather than growing by one.
    setSelectedTasks({});
    setSelectionAnchor(taskID);
    if (makeCurrent)
        setSelectedTask(taskID);
    return true;
}

std::optional<QUuid> Selection::extendSelection(const QList<QUuid>& order, int offset) {
    const std::optional<QUuid> target = stepAlong(order, m_selectedTask, offset, false);
    if (target)
        selectRange(order, *target, false);
    return target;
}

std::optional<QUuid> Selection::moveCurrent(const QList<QUuid>& order, int step, const std::optional<QUuid>& openTask) {
    const std::optional<QUuid> target = stepAlong(order, m_selectedTask ? m_selectedTask : openTask, step, false);
    if (!target)
        return std::nullopt;
    if (!m_selectedTasks.isEmpty())
        setSelectedTasks({});
    if (m_selectedTask != target || (openTask && *openTask != *target)) {
        setSelectionAnchor(target);
        setSelectedTask(target);
    }
    return target;
}

std::optional<QUuid> Selection::stepAlong(const QList<QUuid>& order, const std::optional<QUuid>& from, int step,
                                          bool wrap) {
    const qsizetype count = order.size();
    if (count == 0)
        return std::nullopt;
    const qsizetype at = from ? order.indexOf(*from) : -1;
    if (!wrap) {
        if (at < 0)
            return order.at(step < 0 ? count - 1 : 0);
        return order.at(std::clamp<qsizetype>(at + step, 0, count - 1));
    }
    const qsizetype current = at >= 0 ? at : step < 0 ? count : -1;
    // Steps wider than the order are reduced first, so the sum stays non-negative.
    const qsizetype by = ((step % count) + count) % count;
    return order.at((current + by + count) % count);
}

void Selection::clearSelection() {
    setSelectedTasks({});
}

void Selection::clearMultiSelection() {
    setSelectedTasks({});
    setSelectionAnchor(std::nullopt);
}

QList<QUuid> Selection::existingSelection() const {
    QList<QUuid> ids;
    for (const TaskItem& task : m_store.tasksInPageOrder(QList<QUuid>(m_selectedTasks.cbegin(), m_selectedTasks.cend())))
        ids.append(task.id());
    return ids;
}

RowMark* Selection::rowMark(const QUuid& taskID) {
    if (RowMark* mark = m_rowMarks.value(taskID))
        return mark;
    auto* mark = new RowMark(m_selectedTask == taskID, this);
    m_rowMarks.insert(taskID, mark);
    return mark;
}

RowMark* Selection::rowMark(const QString& taskID) {
    const std::optional<QUuid> id = idFromText(taskID);
    return id ? rowMark(*id) : nullptr;
}

void Selection::dropMissingSelection() {
    if (const std::optional<QUuid> open = m_navigator.openTask(); open && !m_store.task(*open))
        m_navigator.openInPane(std::nullopt);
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

QString Selection::selectedTaskText() const {
    return idText(m_selectedTask);
}

void Selection::setSelectedTaskText(const QString& text) {
    setSelectedTask(idFromText(text));
}

QString Selection::editingTaskText() const {
    return idText(m_editingTask);
}

void Selection::setEditingTaskText(const QString& text) {
    setEditingTask(idFromText(text));
}

QString Selection::subtaskEditRequestText() const {
    return idText(m_subtaskEditRequest);
}

void Selection::setSubtaskEditRequestText(const QString& text) {
    setSubtaskEditRequest(idFromText(text));
}

}  // namespace qiro
