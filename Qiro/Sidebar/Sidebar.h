#pragma once
// The sidebar's operations: the project drag and its drop, a task row dropped
// on a project, the inline project editor, the project menu and its edits
// (each one named Undo step), the saved-filter menu, and the Today row's count.
//
// Used by the sidebar views (qml/sidebar/*) as `AppModel.sidebar`, and in C++
// by the sidebar's row model (the Today count). Its edits are Undo steps of
// `UndoToasts`; it moves between pages through the page navigator and reads the
// tasks that need the owner through HandoffInputs; the task row dragged now
// through the boards' BoardDrag, the move into a project through
// TaskProjectMoves, and the saved filters and filters panel through the page's
// SavedFilterShelf.
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store and the undo object outlive it.

#include "Qiro/Base/Destination.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class BoardDrag;
class HandoffInputs;
class PageNavigator;
class SavedFilterShelf;
class Store;
class TaskProjectMoves;
class UndoToasts;

class Sidebar final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    // The project being dragged in the sidebar; "" for none.
    Q_PROPERTY(QString draggedProject READ draggedProjectText NOTIFY draggedProjectChanged)

public:
    // `navigator` gives the page shown and shows another; `handoffs` the tasks
    // that need the owner; `drag` the task row dragged now; `moves` moves it
    // into a project; `filters` holds the saved filters and opens the panel.
    Sidebar(Store& store, UndoToasts& undo, PageNavigator& navigator, const HandoffInputs& handoffs,
            const BoardDrag& drag, TaskProjectMoves& moves, SavedFilterShelf& filters, QObject* parent);
    ~Sidebar() override;

    // MARK: Project drag and drop
    // Ids as upper-case UUID text, "" for none. A project the store no longer
    // holds changes nothing.

    const std::optional<QUuid>& draggedProject() const { return m_draggedProject; }
    // Starts a project drag: sets draggedProject and answers the drag's token.
    Q_INVOKABLE QString beginProjectDrag(const QString& projectID);
    // The end of the drag with that token, on a later turn; a newer drag's
    // token makes it do nothing.
    Q_INVOKABLE void endProjectDrag(const QString& token);
    // The drop plan at a point of a project row ("" = the top-level zone):
    // {valid, target, parent, position, placement}.
    Q_INVOKABLE QVariantMap projectDropPlan(const QString& targetID, double x, double y) const;
    // Moves the dragged project as the plan at that point says ("Move
    // project"), then ends the drag; true when it moved.
    Q_INVOKABLE bool dropProject(const QString& targetID, double x, double y);

    // MARK: A task row dropped on a project

    // Whether the task row dragged now may be dropped on a project's sidebar
    // row: a task of another project, onto a project that is not archived.
    bool acceptsTaskOnProject(const QUuid& projectID) const;
    Q_INVOKABLE bool acceptsTaskOnProject(const QString& projectID) const;
    // Moves the dragged task into that project, out of its section, as "Move
    // task" with the toast "Moved to " + the project's name; true when it moved.
    Q_INVOKABLE bool dropTaskOnProject(const QString& projectID);

    // MARK: Project editors

    // The project's name; "" when the store has no such project.
    Q_INVOKABLE QString projectName(const QString& projectID) const;
    // The name rule's message for a new or renamed project; "" when acceptable.
    Q_INVOKABLE QString projectNameMessage(const QString& name, const QString& exceptProjectID = {}) const;
    // The inline editor's Return: "Add project" with the next colour of the
    // cycle, the parent expanded, the new page shown. The new id, or "" when
    // the name is refused.
    Q_INVOKABLE QString addProjectFromSidebar(const QString& name, const QString& parentID);
    // The colour the next new project gets: the user projects' count, modulo six.
    ProjectColor nextProjectColor() const;
    Q_INVOKABLE void toggleProjectCollapsed(const QString& projectID);
    Q_INVOKABLE void renameProject(const QString& projectID, const QString& name);

    // MARK: Project menu
    // Archiving the shown project or an ancestor of it shows the Inbox;
    // duplicating shows the copy.

    Q_INVOKABLE void moveProjectToTopLevel(const QString& projectID);
    Q_INVOKABLE void toggleProjectArchived(const QString& projectID);
    Q_INVOKABLE void duplicateProject(const QString& projectID);
    Q_INVOKABLE void toggleProjectFavorite(const QString& projectID);
    Q_INVOKABLE void setProjectColor(const QString& projectID, const QString& colorName);
    // The project menu's items in order, as {key, title, destructive,
    // opensDialog}; key "divider" and "color" (the submenu) included.
    Q_INVOKABLE QVariantList projectMenu(const QString& projectID) const;

    // MARK: Project edits
    // Each is one named Undo step (none when the store did not change).

    Project addProject(const QString& name, ProjectColor color, const std::optional<QUuid>& parentID = std::nullopt);
    void renameProject(const QUuid& projectID, const QString& name);
    // "Archive project" or "Restore project", with a toast.
    void toggleProjectArchived(const QUuid& projectID);
    std::optional<Project> duplicateProject(const QUuid& projectID);
    void toggleFavorite(const QUuid& projectID);
    void setProjectColor(const QUuid& projectID, ProjectColor color);
    bool moveProject(const QUuid& projectID, const std::optional<QUuid>& parentID, qsizetype position);

    // MARK: Saved filter menu

    // The saved filter menu's items: {key, title, destructive}.
    Q_INVOKABLE QVariantList filterMenu(const QString& filterID) const;
    // "Delete Filter": deletes at once and registers "Delete filter", whose Undo
    // puts the filter back in its place with its page's options; with a toast.
    Q_INVOKABLE void deleteSavedFilterUndoably(const QString& filterID);
    // Opens the filters panel on the saved filter's page.
    Q_INVOKABLE void editSavedFilter(const QString& filterID);
    // The filter dialog's Save for a new filter: default options, its page, the
    // panel open. False for a blank name.
    Q_INVOKABLE bool addSavedFilterFromSidebar(const QString& name);

    // MARK: Counts

    // The Today row's count: open tasks due today or overdue, plus those that
    // need the owner or are planned on today, each once.
    int todaySidebarCount() const;

Q_SIGNALS:
    void draggedProjectChanged();

private:
    void setDraggedProject(const std::optional<QUuid>& projectID);
    QString draggedProjectText() const;
    Store& m_store;
    UndoToasts& m_undo;
    PageNavigator& m_navigator;
    const HandoffInputs& m_handoffInputs;
    const BoardDrag& m_drag;
    TaskProjectMoves& m_moves;
    SavedFilterShelf& m_filters;
    std::optional<QUuid> m_draggedProject;
    QUuid m_projectDragSession = QUuid::createUuid();  // not observed
};

}  // namespace qiro
