// What the sidebar changes: the project drag and its drop, a task row dropped
// on a project, the inline project editor, the project and saved-filter
// menus, and the counts and rows only the sidebar shows (Today's count, the
// Start row).

#include "Qiro/Model/AppModel.h"

#include "Qiro/Model/UndoManager.h"
#include "Qiro/Pages/PageStorage.h"
#include "Qiro/Sidebar/ProjectDropPlan.h"
#include "Qiro/Undo/UndoToasts.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Rules/ProjectTree.h"

#include <QPointer>
#include <QTimer>

namespace qiro {

namespace {

const QString kOpen = QStringLiteral("\u201C");
const QString kClose = QStringLiteral("\u201D");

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

// MARK: Project drag and drop

void AppModel::setDraggedProject(const std::optional<QUuid>& projectID) {
    assign(m_draggedProject, projectID, &AppModel::draggedProjectChanged);
}

QString AppModel::beginProjectDrag(const QString& projectID) {
    setDraggedProject(idFromText(projectID));
    m_projectDragSession = QUuid::createUuid();
    return idText(m_projectDragSession);
}

void AppModel::endProjectDrag(const QString& token) {
    const std::optional<QUuid> ended = idFromText(token);
    // On a later turn, after a drop that may still be running.
    QTimer::singleShot(0, this, [this, ended] {
        if (ended && *ended == m_projectDragSession)
            setDraggedProject(std::nullopt);
    });
}

QVariantMap AppModel::projectDropPlan(const QString& targetID, double x, double y) const {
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

bool AppModel::dropProject(const QString& targetID, double x, double y) {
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

bool AppModel::acceptsTaskOnProject(const QUuid& projectID) const {
    if (!m_draggedBoardTask)
        return false;
    const std::optional<Project> project = m_store.project(projectID);
    const std::optional<TaskItem> task = m_store.task(*m_draggedBoardTask);
    return project && !project->isArchived() && task && task->projectID() != projectID;
}

bool AppModel::acceptsTaskOnProject(const QString& projectID) const {
    const std::optional<QUuid> id = idFromText(projectID);
    return id && acceptsTaskOnProject(*id);
}

bool AppModel::dropTaskOnProject(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id || !acceptsTaskOnProject(*id))
        return false;
    const QUuid task = *m_draggedBoardTask;
    moveTaskToProject(task, *id, std::nullopt);
    const std::optional<TaskItem> moved = m_store.task(task);
    return moved && moved->projectID() == *id;
}

// MARK: Project editors

QString AppModel::projectName(const QString& projectID) const {
    const std::optional<QUuid> id = idFromText(projectID);
    const std::optional<Project> project = id ? m_store.project(*id) : std::nullopt;
    return project ? project->name : QString();
}

QString AppModel::projectNameMessage(const QString& name, const QString& exceptProjectID) const {
    return m_store.validateProjectName(name, idFromText(exceptProjectID)).value_or(QString());
}

ProjectColor AppModel::nextProjectColor() const {
    return kAllProjectColors[std::size_t(m_store.userProjects().size()) % kAllProjectColors.size()];
}

QString AppModel::addProjectFromSidebar(const QString& name, const QString& parentText) {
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
    setDestination(Destination::project(project.id));
    return idText(project.id);
}

void AppModel::toggleProjectCollapsed(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id || !m_store.project(*id))
        return;
    m_store.updateProject(*id, [](Project& p) { p.collapsed = !p.collapsed.value_or(false); });
}

void AppModel::renameProject(const QString& projectID, const QString& name) {
    if (const std::optional<QUuid> id = idFromText(projectID))
        renameProject(*id, name);
}

// MARK: Project menu

void AppModel::moveProjectToTopLevel(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id || !m_store.project(*id))
        return;
    moveProject(*id, std::nullopt, m_store.userProjects().size());
}

void AppModel::toggleProjectArchived(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id)
        return;
    toggleProjectArchived(*id);
    if (m_destination.kind() != Destination::Kind::project)
        return;
    const std::optional<Project> shown = m_store.project(m_destination.id());
    if (shown && shown->isArchived())
        setDestination(Destination::fixed(Destination::Kind::inbox));
}

void AppModel::duplicateProject(const QString& projectID) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id)
        return;
    if (const std::optional<Project> copy = duplicateProject(*id))
        setDestination(Destination::project(copy->id));
}

void AppModel::toggleProjectFavorite(const QString& projectID) {
    if (const std::optional<QUuid> id = idFromText(projectID))
        toggleFavorite(*id);
}

void AppModel::setProjectColor(const QString& projectID, const QString& colorName) {
    const std::optional<QUuid> id = idFromText(projectID);
    const std::optional<ProjectColor> color = projectColorNamed(colorName);
    if (!id || !color || !m_store.project(*id))
        return;
    setProjectColor(*id, *color);
}

QVariantList AppModel::projectMenu(const QString& projectID) const {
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

// MARK: Saved filter menu

QVariantList AppModel::filterMenu(const QString& filterID) const {
    const std::optional<QUuid> id = idFromText(filterID);
    if (!id)
        return {};
    const bool builtIn = *id == SavedFilter::kivWork().id;
    const SavedFilter* filter = nullptr;
    for (const SavedFilter& candidate : m_savedFilters)
        if (candidate.id == *id)
            filter = &candidate;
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

void AppModel::editSavedFilter(const QString& filterID) {
    const std::optional<QUuid> id = idFromText(filterID);
    if (!id)
        return;
    setDestination(Destination::savedFilter(*id));
    setFiltersPresented(true);
}

bool AppModel::addSavedFilterFromSidebar(const QString& name) {
    if (!addSavedFilter(name, PageViewOptions{}))
        return false;
    setFiltersPresented(true);
    return true;
}

void AppModel::deleteSavedFilterUndoably(const QString& filterID) {
    const std::optional<QUuid> id = idFromText(filterID);
    if (!id || *id == SavedFilter::kivWork().id)
        return;
    const qsizetype index = std::distance(
        m_savedFilters.cbegin(),
        std::find_if(m_savedFilters.cbegin(), m_savedFilters.cend(), [&](const SavedFilter& f) { return f.id == *id; }));
    if (index >= m_savedFilters.size())
        return;
    const SavedFilter filter = m_savedFilters.at(index);
    const QString key = pageStorageKey(Destination::savedFilter(*id));
    const std::optional<PageViewOptions> pageOptions =
        m_viewOptions.contains(key) ? std::optional(m_viewOptions.value(key)) : std::nullopt;

    // Deleting and putting back register each other, so Undo and Redo alternate.
    QPointer<AppModel> self(this);
    std::shared_ptr<std::function<void()>> remove = std::make_shared<std::function<void()>>();
    std::shared_ptr<std::function<void()>> restore = std::make_shared<std::function<void()>>();
    *restore = [self, filter, index, key, pageOptions, remove] {
        if (!self)
            return;
        self->modifySavedFilters([&](QList<SavedFilter>& filters) {
            filters.insert(std::min(index, filters.size()), filter);
        });
        if (pageOptions)
            self->modifyViewOptions([&](QHash<QString, PageViewOptions>& options) { options.insert(key, *pageOptions); });
        self->scheduleViewPreferencesSave();
        self->m_undoToasts->undoManager()->registerUndo(*remove);
    };
    *remove = [self, id = *id, restore] {
        if (!self)
            return;
        self->deleteSavedFilter(id);
        self->m_undoToasts->undoManager()->registerUndo(*restore);
    };

    UndoManager& undo = *m_undoToasts->undoManager();
    const bool grouping = !undo.isUndoing() && !undo.isRedoing();
    if (grouping)
        undo.beginUndoGrouping();
    (*remove)();
    undo.setActionName(QStringLiteral("Delete filter"));
    if (grouping)
        undo.endUndoGrouping();
    m_undoToasts->showUndoToast(QStringLiteral("Deleted ") + kOpen + filter.name + kClose, true);
}

// MARK: Counts and rows

int AppModel::todaySidebarCount() const {
    QList<TaskItem> extra = needsYouTasks();
    QList<QUuid> planned;
    for (const DayBlock& block : m_store.dayBlocks(m_store.now()))
        if (const std::optional<QUuid> taskID = block.kind.taskID())
            planned.append(*taskID);
    extra.append(m_store.tasksInPageOrder(planned));
    return m_store.todayCountIncluding(extra);
}

}  // namespace qiro
