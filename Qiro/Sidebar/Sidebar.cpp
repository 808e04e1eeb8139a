// What the sidebar changes: the project drag and its drop, a task row dropped
// on a project, the inline project editor, the project and saved-filter
// menus with the project edits they make, and the Today row's count.

#include "Qiro/Sidebar/Sidebar.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Roles/BoardDrag.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Roles/SavedFilterShelf.h"
#include "Qiro/Roles/TaskProjectMoves.h"
#include "Qiro/Sidebar/ProjectDropPlan.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Store/Store.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace qiro {

namespace {

QVariantMap menuItem(const QString& key, const QString& title, bool destructive = false, bool opensDialog = false) {
    return {{QStringLiteral("key"), key},
            {QStringLiteral("title"), title},
            {QStringLiteral("destructive"), destructive},
            {QStringLiteral("opensDialog"), opensDialog}};
}

std::optional<ProjectColor> projectColorNamed(const QString& name) {
    for (ProjectColor color : kAllProjectColors)
        if (QLatin1String(rawValue(color).data(), qsizetype(rawValue(color).size())) == name)
            return color;
    return std::nullopt;
}

}  // namespace

Sidebar::Sidebar(Store& store, UndoToasts& undo, PageNavigator& navigator, const HandoffInputs& handoffs,
                 const BoardDrag& drag, TaskProjectMoves& moves, SavedFilterShelf& filters, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_undo(undo),
      m_navigator(navigator),
      m_handoffInputs(handoffs),
      m_drag(drag),
      m_moves(moves),
      m_filters(filters) {}

Sidebar::~Sidebar() = default;

// MARK: Project drag and drop

void Sidebar::setDraggedProject(const std::optional<QUuid>& projectID) {
    assignObserved(*this, m_draggedProject, projectID, &Sidebar::draggedProjectChanged);
}

QString Sidebar::draggedProjectText() const {
    return idText(m_draggedProject);
}

QString Sidebar::beginProjectDrag(const QString& projectID) {
    setDraggedProject(idFromText(projectID));
    m_projectDragSession = QUuid::createUuid();
    return idText(m_projectDragSession);
}

void Sidebar::endProjectDrag(const QString& token) {
    const std::optional<QUuid> ended = idFromText(token);
    // On a later turn, after a drop that may still be running.
    QTimer::singleShot(0, this, [this, ended] {
        if (ended && *ended == m_projectDragSession)
            setDraggedProject(std::nullopt);
    });
}

QVariantMap Sidebar::projectDropPlan(const QString& targetID, double x, double y) const {
    QVariantMap answer{{QStringLiteral("valid"), false}};
    if (!m_draggedProject)
        return answer;
    std::optional<Project> target;
    if (!targetID.isEmpty()) {
        target = m_store.project(idFromText(targetID).value_or(QUuid()));
        if (!target)
            return answer;
    }
    const std::optional<ProjectDropPlan> plan =
        ProjectDropPlan::compute(m_store.snapshot().projects, *m_draggedProject, target, x, y);
    if (!plan)
        return answer;
    answer.insert(QStringLiteral("valid"), true);
    answer.insert(QStringLiteral("target"), idText(plan->target));
    answer.insert(QStringLiteral("parent"), idText(plan->parent));
    answer.insert(QStringLiteral("position"), qint64(plan->position));
    answer.insert(QStringLiteral("placement"), placementName(plan->placement));
    return answer;
}

bool Sidebar::dropProject(const QString& targetID, double x, double y) {
    const QVariantMap plan = projectDropPlan(targetID, x, y);
    const std::optional<QUuid> dragged = m_draggedProject;
    bool moved = false;
    if (plan.value(QStringLiteral("valid")).toBool() && dragged) {
        moved = moveProject(*dragged, idFromText(plan.value(QStringLiteral("parent")).toString()),
                            plan.value(QStringLiteral("position")).toLongLong());
    }
    setDraggedProject(std::nullopt);
    return moved;
}

// MARK: A task row dropped on a project

bool Sidebar::acceptsTaskOnProject(const QUuid& projectID) const {
    const std::optional<QUuid>& dragged = m_drag.draggedBoardTask();
    if (!dragged)
        return false;
    const std::optional<Project> project = m_store.project(projectID);
    const std::optional<TaskItem> task = m_store.task(*dragged);
    return project && !project->isArchived() && task && task->projectID() != projectID;
}

bool Sidebar::acceptsTaskOnProject(const QString& projectID) const {
    const std::optional<QUuid> id = idFromText(projectID);
    return id && acceptsTaskOnProject(*id);
}

bool Sidebar::dropTaskOnProject(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id || !acceptsTaskOnProject(*id))
        return false;
    const QUuid task = *m_drag.draggedBoardTask();
    m_moves.moveTaskToProject(task, *id, std::nullopt);
    const std::optional<TaskItem> moved = m_store.task(task);
    return moved && moved->projectID() == *id;
}

// MARK: Project editors

QString Sidebar::projectName(const QString& projectID) const {
    const std::optional<QUuid> id = idFromText(projectID);
    const std::optional<Project> project = id ? m_store.project(*id) : std::nullopt;
    return project ? project->name : QString();
}

QString Sidebar::projectNameMessage(const QString& name, const QString& exceptProjectID) const {
    return m_store.validateProjectName(name, idFromText(exceptProjectID)).value_or(QString());
}

ProjectColor Sidebar::nextProjectColor() const {
    return kAllProjectColors[std::size_t(m_store.userProjects().size()) % kAllProjectColors.size()];
}

QString Sidebar::addProjectFromSidebar(const QString& name, const QString& parentText) {
    const QString trimmed = name.trimmed();
    if (m_store.validateProjectName(trimmed, std::nullopt))
        return {};
    std::optional<QUuid> parent = idFromText(parentText);
    if (parent && !m_store.project(*parent))
        parent.reset();
    const Project project = addProject(trimmed, nextProjectColor(), parent);
    // Outside the Undo step: the parent stays open after an Undo too.
    if (parent)
        m_store.updateProject(*parent, [](Project& p) { p.collapsed = false; });
    m_navigator.showPage(Destination::project(project.id));
    return idText(project.id);
}

void Sidebar::toggleProjectCollapsed(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id || !m_store.project(*id))
        return;
    m_store.updateProject(*id, [](Project& p) { p.collapsed = !p.collapsed.value_or(false); });
}

void Sidebar::renameProject(const QString& projectID, const QString& name) {
    if (const std::optional<QUuid> id = idFromText(projectID))
        renameProject(*id, name);
}

// MARK: Project menu

void Sidebar::moveProjectToTopLevel(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id || !m_store.project(*id))
        return;
    moveProject(*id, std::nullopt, m_store.userProjects().size());
}

void Sidebar::toggleProjectArchived(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id)
        return;
    toggleProjectArchived(*id);
    const Destination page = m_navigator.page();
    if (page.kind() != Destination::Kind::project)
        return;
    const std::optional<Project> shown = m_store.project(page.id());
    if (shown && shown->isArchived())
        m_navigator.showPage(Destination::fixed(Destination::Kind::inbox));
}

void Sidebar::duplicateProject(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id)
        return;
    if (const std::optional<Project> copy = duplicateProject(*id))
        m_navigator.showPage(Destination::project(copy->id));
}

void Sidebar::toggleProjectFavorite(const QString& projectID) {
    if (const std::optional<QUuid> id = idFromText(projectID))
        toggleFavorite(*id);
}

void Sidebar::setProjectColor(const QString& projectID, const QString& colorName) {
    const std::optional<QUuid> id = idFromText(projectID);
    const std::optional<ProjectColor> color = projectColorNamed(colorName);
    if (!id || !color || !m_store.project(*id))
        return;
    setProjectColor(*id, *color);
}

QVariantList Sidebar::projectMenu(const QString& projectID) const {
    const std::optional<Project> project = m_store.project(idFromText(projectID).value_or(QUuid()));
    if (!project)
        return {};
    const bool archived = project->isArchived();
    QVariantList items{menuItem(QStringLiteral("rename"), QStringLiteral("Rename"))};
    if (!archived) {
        items.append(menuItem(QStringLiteral("addSubproject"), QStringLiteral("Add sub-project")));
        if (project->parentID)
            items.append(menuItem(QStringLiteral("moveToTopLevel"), QStringLiteral("Move to top level")));
    }
    items.append(menuItem(QStringLiteral("archive"),
                          archived ? QStringLiteral("Restore project") : QStringLiteral("Archive project")));
    items.append(menuItem(QStringLiteral("activity"), QStringLiteral("Activity\u2026"), false, true));
    items.append(menuItem(QStringLiteral("export"), QStringLiteral("Export as Markdown\u2026"), false, true));
    items.append(menuItem(QStringLiteral("duplicate"), QStringLiteral("Duplicate project")));
    items.append(menuItem(QStringLiteral("favorite"), project->isFavorite ? QStringLiteral("Remove from Favorites")
                                                                          : QStringLiteral("Add to Favorites")));
    items.append(menuItem(QStringLiteral("color"), QStringLiteral("Color")));
    items.append(menuItem(QStringLiteral("divider"), {}));
    items.append(menuItem(QStringLiteral("delete"), QStringLiteral("Delete project"), true, true));
    return items;
}

// MARK: Project edits

Project Sidebar::addProject(const QString& name, ProjectColor color, const std::optional<QUuid>& parentID) {
    return m_undo.undoableEdit(QStringLiteral("Add project"), std::nullopt,
                               [&] { return m_store.addProject(name, color, parentID); });
}

void Sidebar::renameProject(const QUuid& projectID, const QString& name) {
    m_undo.undoableEdit(QStringLiteral("Rename project"), std::nullopt,
                        [&] { m_store.renameProject(projectID, name); });
}

void Sidebar::toggleProjectArchived(const QUuid& projectID) {
    const std::optional<Project> project = m_store.project(projectID);
    if (!project)
        return;
    // An archived Inbox counts as active.
    const bool restoring = project->archived.value_or(false) && !project->isInbox;
    const QString name = restoring ? QStringLiteral("Restore project") : QStringLiteral("Archive project");
    const QString toast =
        (restoring ? QStringLiteral("Restored ") : QStringLiteral("Archived ")) + quoted(project->name);
    m_undo.undoableEdit(name, toast, [&] { m_store.setProjectArchived(projectID, !restoring); });
}

std::optional<Project> Sidebar::duplicateProject(const QUuid& projectID) {
    return m_undo.undoableEdit(QStringLiteral("Duplicate project"), std::nullopt,
                               [&] { return m_store.duplicateProject(projectID); });
}

void Sidebar::toggleFavorite(const QUuid& projectID) {
    const std::optional<Project> project = m_store.project(projectID);
    if (!project)
        return;
    const QString name = project->isFavorite ? QStringLiteral("Remove from Favorites")
                                             : QStringLiteral("Add to Favorites");
    m_undo.undoableEdit(name, std::nullopt,
                        [&] { m_store.updateProject(projectID, [](Project& p) { p.isFavorite = !p.isFavorite; }); });
}

void Sidebar::setProjectColor(const QUuid& projectID, ProjectColor color) {
    m_undo.undoableEdit(QStringLiteral("Set color"), std::nullopt,
                        [&] { m_store.updateProject(projectID, [color](Project& p) { p.color = color; }); });
}

bool Sidebar::moveProject(const QUuid& projectID, const std::optional<QUuid>& parentID, qsizetype position) {
    return m_undo.undoableEdit(QStringLiteral("Move project"), std::nullopt,
                               [&] { return m_store.moveProject(projectID, parentID, position); });
}

// MARK: Saved filter menu

QVariantList Sidebar::filterMenu(const QString& filterID) const {
    const std::optional<QUuid> id = idFromText(filterID);
    if (!id)
        return {};
    const bool builtIn = *id == SavedFilter::kivWork().id;
    std::optional<SavedFilter> filter;
    for (const SavedFilter& candidate : m_filters.savedFilters())
        if (candidate.id == *id)
            filter = candidate;
    if (!builtIn && !filter)
        return {};
    QVariantList items;
    if (!builtIn) {
        items.append(menuItem(QStringLiteral("favorite"), filter->isFavorite ? QStringLiteral("Remove from Favorites")
                                                                             : QStringLiteral("Add to Favorites")));
        items.append(menuItem(QStringLiteral("rename"), QStringLiteral("Rename")));
    }
    items.append(menuItem(QStringLiteral("edit"), QStringLiteral("Edit filter")));
    if (!builtIn)
        items.append(menuItem(QStringLiteral("delete"), QStringLiteral("Delete Filter"), true));
    return items;
}

void Sidebar::editSavedFilter(const QString& filterID) {
    const std::optional<QUuid> id = idFromText(filterID);
    if (!id)
        return;
    m_navigator.showPage(Destination::savedFilter(*id));
    m_filters.setFiltersPresented(true);
}

bool Sidebar::addSavedFilterFromSidebar(const QString& name) {
    if (!m_filters.addSavedFilter(name, PageViewOptions{}))
        return false;
    m_filters.setFiltersPresented(true);
    return true;
}

void Sidebar::deleteSavedFilterUndoably(const QString& filterID) {
    const std::optional<QUuid> id = idFromText(filterID);
    if (!id || *id == SavedFilter::kivWork().id)
        return;
    const QList<SavedFilter> filters = m_filters.savedFilters();
    const qsizetype index = std::distance(
        filters.cbegin(),
        std::find_if(filters.cbegin(), filters.cend(), [&](const SavedFilter& f) { return f.id == *id; }));
    if (index >= filters.size())
        return;
    const SavedFilter filter = filters.at(index);
    const std::optional<PageViewOptions> pageOptions = m_filters.ownPageOptions(Destination::savedFilter(*id));

    QPointer<Sidebar> self(this);
    m_undo.undoableAction(
        QStringLiteral("Delete filter"),
        [self, id = *id] {
            if (self)
                self->m_filters.deleteSavedFilter(id);
        },
        [self, filter, index, pageOptions] {
            if (self)
                self->m_filters.restoreSavedFilter(filter, index, pageOptions);
        },
        QStringLiteral("Deleted ") + quoted(filter.name));
}

// MARK: Counts

int Sidebar::todaySidebarCount() const {
    QList<TaskItem> extra = m_handoffInputs.needsYouTasks(m_store);
    QList<QUuid> planned;
    for (const DayBlock& block : m_store.dayBlocks(m_store.now()))
        if (const std::optional<QUuid> taskID = block.kind.taskID())
            planned.append(*taskID);
    extra.append(m_store.tasksInPageOrder(planned));
    return m_store.todayCountIncluding(extra);
}

}  // namespace qiro
