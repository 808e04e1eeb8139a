#pragma once
// What a person does to tasks from the rows, the list keys and the task menu:
// clicks and drops on rows, reordering and extending the selection by keys,
// indenting, duplicating, moving to a project or section, the menu's entries
// and their actions, task links and links in task text. Each change is one
// Undo step with a fixed name; a refused action changes nothing and
// registers no step.
//
// Used by the rows and the task menu (qml/rows/TaskRow, TaskRowMenu,
// TaskDeleteSheet, the detail's top line and links in task text) as
// `AppModel.taskActions`; in C++ by the list keys, the rows' input, the bulk
// bar's section move, the sidebar's drop and the assistant's copy-link tool.
// It moves between pages and the pane through the page navigator, edits
// through the page's edits, and asks for the pane, a hand-off or taking one
// back by its signals.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store and the feature objects it is given
// outlive it.

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Roles/TaskLinkCopier.h"
#include "Qiro/Roles/TaskProjectMoves.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class Completion;
class FieldEdits;
class HandoffState;
class LinkOpener;
class Page;
class PageEdits;
class PageNavigator;
class Selection;
class Store;
class TaskClipboard;
class TaskDeletion;
class UndoToasts;
class ViewRequests;

class TaskActions final : public QObject, public TaskProjectMoves, public TaskLinkCopier {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    struct Features {
        UndoToasts& undo;
        Selection& selection;
        Completion& completion;
        TaskDeletion& deletion;
        FieldEdits& fieldEdits;
        ViewRequests& requests;
        // The page shown, its order and the task open in the pane.
        PageNavigator& navigator;
        // The options in effect on the page, and whether it is a saved filter.
        Page& page;
        // The page's edits of one task, each one named Undo step.
        PageEdits& edits;
        // The tasks' hand-off drafts.
        HandoffState& handoffState;
    };

    TaskActions(Store& store, Features features, std::shared_ptr<TaskClipboard> clipboard,
                std::shared_ptr<LinkOpener> linkOpener, QObject* parent);
    ~TaskActions() override;

    const Store& store() const { return m_store; }
    std::optional<QUuid> openTask() const;

    // MARK: Links

    // "kiv://task/" + the id's upper-case text.
    static QUrl taskLink(const QUuid& taskID);
    // Scheme "kiv" and host "task" exactly; the last path component is the id.
    static std::optional<QUuid> taskIDInLink(const QString& text);
    // Shows the task's project, reveals and opens the task; false when nothing opened.
    bool openTaskLink(const QString& url);
    // Puts the task's link on the clipboard; nothing for a task the store lacks.
    void copyTaskLinks(const QUuid& taskID) override;
    // A link from task text: https, http and mailto leave through the desktop,
    // kiv links open here, every other scheme does nothing. True when handled.
    Q_INVOKABLE bool openLink(const QString& url);

    // MARK: Selection and order by keys

    // Moves the far end of the selection range along the page; the new current task.
    std::optional<QUuid> extendSelection(int offset);
    // Moves the task `offset` places among its siblings ("Reorder task").
    bool reorderTask(const QUuid& taskID, int offset);
    // Same project and parent, and for top-level tasks the same section.
    static bool isReorderSibling(const TaskItem& a, const TaskItem& b);
    // Rows may be dragged: not a saved filter, no active filter, not the start page.
    bool rowsReorderable() const;

    // MARK: Rows

    // A click on a task row with the event's Qt modifiers: Shift extends the
    // range (adding with Ctrl), Ctrl toggles; a plain click clears the
    // multi-selection, makes the task anchor and selection (in the calendar
    // rail only while no task is open) and opens it in the side pane.
    Q_INVOKABLE void rowClicked(const QString& taskID, int modifiers, bool calendarRail = false);
    // Selects the task and starts editing its title in place.
    Q_INVOKABLE void editTaskTitle(const QString& taskID);
    // Tasks dropped on a row without a sideways move: into the row's section on
    // the Inbox or the row task's project page (top-level rows), else to the
    // row's place among `peers`. One step "Move task"/"Move tasks"; true only
    // when something moved.
    bool dropOnRow(const QUuid& rowTaskID, const QList<QUuid>& dropped, const QList<QUuid>& peers);
    Q_INVOKABLE bool dropOnRow(const QString& rowTaskID, const QStringList& dropped, const QStringList& peers);
    // One task dropped after a sideways move: outdent (-1) or indent (+1).
    Q_INVOKABLE bool structureDropOnRow(const QString& rowTaskID, const QStringList& dropped, int step);

    // MARK: Structure, fields and places

    // Opens the task and asks its detail for a new subtask line.
    void startSubtaskEntry(const QUuid& taskID);
    // Opens the task and asks its field line for the label editor.
    void editTaskLabels(const QUuid& taskID);
    bool indentTask(const QUuid& taskID);
    bool outdentTask(const QUuid& taskID);
    // The copy, none when the store made none.
    std::optional<QUuid> duplicateTask(const QUuid& taskID);
    // Re-parents one task ("Indent task"): under `parentID`, or indented when it is the row's own.
    bool reparentTask(const QUuid& taskID, const std::optional<QUuid>& parentID);
    // Priority 1 to 4; other numbers change nothing.
    void setTaskPriorityNumber(const QUuid& taskID, int number);
    // Moves the tasks into the project, then its top-level ones into the
    // section at its end: one step "Move tasks to section".
    void moveTasksToSection(const QSet<QUuid>& ids, const QUuid& sectionID, const QUuid& projectID);
    // "Move task" to a project or one of its unarchived sections, with the toast
    // "Moved to " + the project's name.
    void moveTaskToProject(const QUuid& taskID, const QUuid& projectID, const std::optional<QUuid>& sectionID) override;
    Q_INVOKABLE void moveTaskToProject(const QString& taskID, const QString& projectID, const QString& sectionID);

    // MARK: The task menu

    // The one take-back rule: a task that is not done with an open hand-off draft.
    bool takesBackFromKiv(const QUuid& taskID, bool done) const;
    // Asks the window to confirm the deletion (after the menu closed).
    void confirmDeleteTask(const QUuid& taskID);
    // The task's menu (TaskMenuEntry::toVariant each) and move choices.
    Q_INVOKABLE QVariantList taskMenu(const QString& taskID) const;
    Q_INVOKABLE QVariantList taskMoveChoices(const QString& taskID) const;
    // Runs one menu entry's action for the task ("open", "schedule:tomorrow", ...).
    Q_INVOKABLE void runTaskMenuAction(const QString& taskID, const QString& action);

Q_SIGNALS:
    // The task menu's Delete: the window asks before anything goes.
    void deleteConfirmationRequested(const QString& taskID, const QString& title, const QString& detail);
    // Opening the task in the side pane as a recent one.
    void openInPaneRequested(const QUuid& taskID);
    // The task menu's hand-off of the task, and taking it back.
    void handOffRequested(const QUuid& taskID);
    void takeBackRequested(const QUuid& taskID);

private:
    Store& m_store;
    Features m_features;
    std::shared_ptr<TaskClipboard> m_clipboard;
    std::shared_ptr<LinkOpener> m_linkOpener;
};

}  // namespace qiro
