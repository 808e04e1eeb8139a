#pragma once
// The selection: the current task, the multi-selection with the anchor of its
// range, the task whose title is edited in place, the request to start a
// subtask in the open task's pane, and one mark per row (RowMark) so that
// moving the current task redraws two rows instead of the whole list.
//
// Used by the rows, pages, boards, the day plan, the bulk bar and the main
// menu (qml/rows, qml/pages, qml/boards, qml/bulk, ...) as `AppModel.selection`,
// and by the task pane's detail view for the subtask request; in C++ by the
// list keys (with the page's order), the row fields, the roadmap's grid, the
// task pane's model, data files and the model's features that select or act
// on the selection (panes, search, hand-offs, completion, the bulk bar, task
// chat, the conversation's reveal). It reads the page's order and
// the open task through the navigator the application model hands it.
//
// Ids read as upper-case UUID text in QML, "" for none. Main thread only. The
// application model makes one and keeps it for the life of the process; the
// store outlives it. The row marks are its children.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class PageNavigator;

class RowMark;
class Store;

class Selection final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(QString selectedTask READ selectedTaskText WRITE setSelectedTaskText NOTIFY selectedTaskChanged)
    Q_PROPERTY(QString editingTask READ editingTaskText WRITE setEditingTaskText NOTIFY editingTaskChanged FINAL)
    Q_PROPERTY(QString subtaskEditRequest READ subtaskEditRequestText WRITE setSubtaskEditRequestText NOTIFY
                   subtaskEditRequestChanged)
    // The multi-selection holds an id (the bulk bar shows while it does).
    Q_PROPERTY(bool hasSelectedTasks READ hasSelectedTasks NOTIFY selectedTasksChanged)

public:
    Selection(Store& store, PageNavigator& navigator, QObject* parent);
    ~Selection() override;

    // MARK: The current task and editing

    const std::optional<QUuid>& selectedTask() const { return m_selectedTask; }
    // Moves the current row's mark along.
    void setSelectedTask(const std::optional<QUuid>& taskID);
    const std::optional<QUuid>& editingTask() const { return m_editingTask; }
    void setEditingTask(const std::optional<QUuid>& taskID);
    const std::optional<QUuid>& subtaskEditRequest() const { return m_subtaskEditRequest; }
    void setSubtaskEditRequest(const std::optional<QUuid>& taskID);

    // The current page's tasks in display order (empty without the hook).
    QList<QUuid> pageTaskOrder() const;

    // MARK: The multi-selection

    const QSet<QUuid>& selectedTasks() const { return m_selectedTasks; }
    void setSelectedTasks(const QSet<QUuid>& ids);
    Q_INVOKABLE bool isSelected(const QString& taskID) const;
    bool hasSelectedTasks() const { return !m_selectedTasks.isEmpty(); }
    const std::optional<QUuid>& selectionAnchor() const { return m_selectionAnchor; }
    void setSelectionAnchor(const std::optional<QUuid>& taskID);
    // Selects from the anchor to `taskID` in page order; `extend` keeps the
    // selection made before. A task not on the page changes nothing.
    void selectRange(const QUuid& taskID, bool extend);
    void selectRange(const QList<QUuid>& order, const QUuid& taskID, bool extend);
    // Adds the task to the multiple selection or takes it out; it becomes the anchor.
    void toggleSelection(const QUuid& taskID);
    Q_INVOKABLE void toggleSelection(const QString& taskID);
    Q_INVOKABLE void clearSelection();
    // Drops the multi-selection and its anchor (another page was shown).
    void clearMultiSelection();
    // The selected ids the store still holds, in page order.
    QList<QUuid> existingSelection() const;
    // Drops ids the store no longer holds from the open task and the selection.
    void dropMissingSelection();

    // MARK: Clicks and keys, over the page's order

    // A click on a task's row with the event's modifiers: Shift selects the
    // range from the anchor (keeping the earlier selection with Ctrl too),
    // Ctrl adds or takes out the task; a plain click drops the
    // multi-selection and anchors at the task, making it current when
    // `makeCurrent`. True for a plain click, which its caller follows by
    // opening the task.
    bool click(const QList<QUuid>& order, const QUuid& taskID, Qt::KeyboardModifiers modifiers, bool makeCurrent);
    // Shift+Up/Down: the range from the anchor to the current task `offset`
    // places on (the last going up, the first going down when none is
    // current); the new current task, none for an empty order.
    std::optional<QUuid> extendSelection(const QList<QUuid>& order, int offset);
    // Up/Down: the current task (else `openTask`) moves `step` places, the
    // same ends as extending; the multi-selection goes and the task landed on
    // becomes current and anchor. That task, none for an empty order.
    std::optional<QUuid> moveCurrent(const QList<QUuid>& order, int step, const std::optional<QUuid>& openTask);
    // The task `step` places from `from` in `order`, stopping at the ends or
    // wrapping round; from a task not in it, the last going up and the first
    // going down. None for an empty order.
    static std::optional<QUuid> stepAlong(const QList<QUuid>& order, const std::optional<QUuid>& from, int step,
                                          bool wrap);

    // MARK: Row marks

    // The row's mark: the same object for the same id for the life of the selection.
    RowMark* rowMark(const QUuid& taskID);
    // None for text that is not an id.
    RowMark* rowMark(const QString& taskID);

Q_SIGNALS:
    void selectedTaskChanged();
    void editingTaskChanged();
    void subtaskEditRequestChanged();
    void selectedTasksChanged();

private:
    QString selectedTaskText() const;
    void setSelectedTaskText(const QString& text);
    QString editingTaskText() const;
    void setEditingTaskText(const QString& text);
    QString subtaskEditRequestText() const;
    void setSubtaskEditRequestText(const QString& text);
    void selectedTaskObserver(const std::optional<QUuid>& old);

    Store& m_store;
    PageNavigator& m_navigator;
    QSet<QUuid> m_selectedTasks;
    std::optional<QUuid> m_selectionAnchor;
    std::optional<QUuid> m_selectedTask;
    QHash<QUuid, RowMark*> m_rowMarks;  // children of the selection
    std::optional<QUuid> m_editingTask;
    std::optional<QUuid> m_subtaskEditRequest;
};

}  // namespace qiro
