#pragma once
// The page edits: the page-level store changes of the pages, the board, the
// rows and the bulk bar (adding a section, moving tasks to a project or a
// board column, a bulk change, the label edits, uncompleting, scheduling,
// removing a date, setting a priority, editing a title, adding a subtask),
// the list pages' inline add and their drops onto sections. Each is one named
// Undo step (with a toast where the owner should see what happened); a change
// that alters nothing leaves no step and no toast. A few edits also move the
// page, the selection or the side pane so the window stays consistent.
//
// Used by the labels page (qml/pages as `AppModel.pageEdits`); in C++ by the
// list and board models, the completed list, the list keys, the task detail's
// title and subtasks, and, through the model's hooks, the bulk bar and the
// task actions. Its steps are registered with `UndoToasts`; the drag it drops
// comes from the boards (BoardDrag); it moves the page and opens a task in
// the pane through the page navigator. What else it does of the page (the
// recent tasks, keeping an added task on a filtered page, revealing a project)
// it announces, and the application model connects who answers.
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store and the objects it is given outlive it.

#include "Qiro/Base/Destination.h"
#include "QiroCore/QuickAdd/TextRange.h"
#include "QiroCore/Store/Store.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class BoardDrag;
class PageNavigator;
class Selection;
class UndoToasts;
struct CompletionRecord;

class PageEdits final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    PageEdits(Store& store, UndoToasts& undo, Selection& selection, BoardDrag& drag, PageNavigator& navigator,
              QObject* parent);

    // "1 task", else the count with its digits grouped and " tasks" ("1,443 tasks").
    static QString taskCountText(qsizetype count);
    // What a bulk change of `count` tasks did, in the toast's words: "Set 3
    // tasks to priority 1", "Took the date off 2 tasks", "Added @errand to 1 task".
    static QString bulkChangeToast(const Store::BulkEdit& edit, qsizetype count);

    // MARK: Sections and moving tasks

    std::optional<ProjectSection> addSection(const QUuid& projectID, const QString& name,
                                             std::optional<qsizetype> position = std::nullopt);
    void moveTasksToProject(const QList<QUuid>& taskIDs, const QUuid& projectID);
    // Puts a top-level task into a board column at `index`.
    bool moveTask(const QUuid& taskID, const QUuid& columnID, qsizetype index);
    Store::BulkEditOutcome applyBulkChange(const QList<QUuid>& taskIDs, const Store::BulkEdit& edit,
                                           const QString& name);

    // MARK: Labels

    // Deleting or renaming the label of the page shown moves the page along.
    void deleteLabel(const QString& name);
    void addLabel(const QString& name);
    bool renameLabel(const QString& oldName, const QString& newName);
    Q_INVOKABLE void addLabelFromPage(const QString& name) { addLabel(name); }
    Q_INVOKABLE bool renameLabelFromPage(const QString& oldName, const QString& newName) {
        return renameLabel(oldName, newName);
    }
    Q_INVOKABLE void deleteLabelFromPage(const QString& name) { deleteLabel(name); }

    // MARK: Tasks

    void uncompleteTask(const QUuid& taskID);
    // Opens a completed task in the side pane; no Undo step.
    void openCompletedTask(const CompletionRecord& record);
    // "Schedule task": the store reads the words ("today", "tomorrow", ...).
    bool scheduleTask(const QUuid& taskID, const QString& dateWords);
    void removeDate(const QUuid& taskID);
    void setTaskPriority(const QUuid& taskID, Priority priority);
    // Undo brings back `baseTitle` when given (the title the edit began with).
    void editTitle(const QUuid& taskID, const QString& text, const QList<TextRange>& literal = {},
                   const std::optional<QString>& baseTitle = std::nullopt);
    // Saves the store at once when a subtask was made.
    std::optional<TaskItem> addSubtask(const QString& title, const QUuid& parentID);

    // MARK: List pages

    enum class InlineAddResult { added, nothing, fieldsOnly };
    // The inline add's Return: one "Add task" step through the store's quick
    // add with the place's defaults; the task stays on a filtered page and goes
    // to the end of `sectionID`. `fieldsOnly`: the line named only dates,
    // projects or labels, nothing was added. No toast, unless saves fail
    // (noteQuietChange: "Added to <project>. Not saved yet.").
    InlineAddResult addTaskInline(const QString& text, const std::optional<QUuid>& projectID,
                                  const std::optional<QUuid>& sectionID, const std::optional<Due>& defaultDue);
    // Whether a task dragged now may be dropped onto the section (the
    // placeholder "No section" included): an unarchived section, a dragged
    // task that exists, of the same project, top-level.
    bool acceptsSectionDrop(const ProjectSection& section) const;
    // Drops the dragged task at the end of the section as "Move task" and ends
    // the drag; false, with nothing changed, when the drop is refused.
    bool dropOnSection(const ProjectSection& section);

Q_SIGNALS:
    // A line added a task, before it moves into its section: the page keeps
    // it shown when filtered.
    void taskAddedInline(const TaskItem& task);
    // A "#name" in an added line made this project: the sidebar scrolls to it.
    void projectMadeInline(const QUuid& projectID);
    // A completed task was opened in the pane: it is the most recent one.
    void taskOpened(const QUuid& taskID);

private:
    Store& m_store;
    UndoToasts& m_undo;
    Selection& m_selection;
    BoardDrag& m_drag;
    PageNavigator& m_navigator;
};

}  // namespace qiro
