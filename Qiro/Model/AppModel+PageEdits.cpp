// The page edits: page-level store changes of the pages, the board, the
// rows and the bulk bar, each one named Undo step (with a toast where the
// owner should see what happened). A change that alters nothing
// leaves no step and no toast (registerUndo). A few edits also move the page
// or the selection so the window stays consistent.

#include "Qiro/Model/AppModel.h"

#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Undo/UndoToasts.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Rules/PageSelection.h"

namespace qiro {

QString AppModel::taskCountText(qsizetype count) {
    return plural::counted(count, u"task", u"tasks");
}

// MARK: Sections

std::optional<ProjectSection> AppModel::addSection(const QUuid& projectID, const QString& name,
                                                   std::optional<qsizetype> position) {
    return m_undoToasts->undoableEdit(QStringLiteral("Add section"), std::nullopt,
                                      [&] { return m_store.addSection(projectID, name, position); });
}

// MARK: Moving tasks

void AppModel::moveTasksToProject(const QList<QUuid>& taskIDs, const QUuid& projectID) {
    const std::optional<Project> project = m_store.project(projectID);
    if (!project)
        return;
    const QString name = QStringLiteral("Move ") + plural::form(taskIDs.size(), u"task", u"tasks");
    const QString toast = QStringLiteral("Moved ") + taskCountText(taskIDs.size()) + QStringLiteral(" to ") + project->name;
    const QSet<QUuid> ids(taskIDs.cbegin(), taskIDs.cend());
    m_undoToasts->undoableEdit(name, toast, [&] { m_store.moveTasksToProject(ids, projectID); });
}

bool AppModel::moveTask(const QUuid& taskID, const QUuid& columnID, qsizetype index) {
    return m_undoToasts->undoableEdit(QStringLiteral("Move task"), std::nullopt,
                                      [&] { return m_store.moveTaskToSection(taskID, columnID, index); });
}

Store::BulkEditOutcome AppModel::applyBulkChange(const QList<QUuid>& taskIDs, const Store::BulkEdit& edit,
                                                 const QString& name) {
    const QString toast = QStringLiteral("Changed ") + taskCountText(taskIDs.size());
    const Snapshot before = m_store.snapshot();
    Store::BulkEditOutcome outcome = m_store.bulkEdit(QSet<QUuid>(taskIDs.cbegin(), taskIDs.cend()), edit);
    m_undoToasts->registerUndo(name, before, toast);
    return outcome;
}

// MARK: Labels

void AppModel::deleteLabel(const QString& name) {
    const Snapshot before = m_store.snapshot();
    m_store.deleteLabel(name);
    m_undoToasts->registerUndo(QStringLiteral("Delete label"), before, QStringLiteral("Deleted @") + name);
    if (m_destination.kind() == Destination::Kind::label &&
        m_destination.label().compare(name, Qt::CaseInsensitive) == 0)
        setDestination(Destination::fixed(Destination::Kind::labels));
}

void AppModel::addLabel(const QString& name) {
    const Snapshot before = m_store.snapshot();
    m_store.createLabel(name);
    m_undoToasts->registerUndo(QStringLiteral("Add label"), before, std::nullopt);
}

bool AppModel::renameLabel(const QString& oldName, const QString& newName) {
    const Snapshot before = m_store.snapshot();
    const bool changed = m_store.editLabel(oldName, newName);
    m_undoToasts->registerUndo(QStringLiteral("Rename label"), before, std::nullopt);
    if (changed && m_destination.kind() == Destination::Kind::label &&
        m_destination.label().compare(oldName, Qt::CaseInsensitive) == 0) {
        const QStringList labels = m_store.labels();
        const auto stored = std::find_if(labels.cbegin(), labels.cend(), [&](const QString& label) {
            return label.compare(newName, Qt::CaseInsensitive) == 0;
        });
        setDestination(Destination::labelPage(stored != labels.cend() ? *stored : newName));
    }
    return changed;
}

// MARK: Tasks

void AppModel::uncompleteTask(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || !task->isCompleted())
        return;
    m_undoToasts->undoableEdit(QStringLiteral("Uncomplete task"), std::nullopt, [&] { m_store.uncomplete(taskID); });
}

void AppModel::openCompletedTask(const CompletionRecord& record) {
    if (!m_store.task(record.taskID))
        return;
    noteRecentTask(record.taskID);
    m_selection->setSelectedTask(record.taskID);
    m_sidePane->setOpenTask(record.taskID);
}

bool AppModel::scheduleTask(const QUuid& taskID, const QString& dateWords) {
    return m_undoToasts->undoableEdit(QStringLiteral("Schedule task"), std::nullopt,
                                      [&] { return m_store.applyDue(taskID, dateWords); });
}

void AppModel::removeDate(const QUuid& taskID) {
    m_undoToasts->undoableEdit(QStringLiteral("Remove date"), std::nullopt,
                               [&] { m_store.update(taskID, [](TaskItem& t) { t.setDue(std::nullopt); }); });
}

void AppModel::setTaskPriority(const QUuid& taskID, Priority priority) {
    m_undoToasts->undoableEdit(QStringLiteral("Set priority"), std::nullopt,
                               [&] { m_store.update(taskID, [priority](TaskItem& t) { t.setPriority(priority); }); });
}

void AppModel::editTitle(const QUuid& taskID, const QString& text, const QList<TextRange>& literal,
                         const std::optional<QString>& baseTitle) {
    Snapshot before = m_store.snapshot();
    // Undo returns to the title the edit began with, also when the editor
    // already wrote intermediate titles.
    if (baseTitle) {
        for (TaskItem& task : before.tasks) {
            if (task.id() == taskID) {
                task.setContent(*baseTitle);
                break;
            }
        }
    }
    m_store.editTitle(taskID, text, literal);
    m_undoToasts->registerUndo(QStringLiteral("Edit title"), before, std::nullopt);
}

std::optional<TaskItem> AppModel::addSubtask(const QString& title, const QUuid& parentID) {
    std::optional<TaskItem> added = m_undoToasts->undoableEdit(QStringLiteral("Add subtask"), std::nullopt, [&] {
        return m_store.quickAdd(title, std::nullopt, parentID, std::nullopt, {}, false);
    });
    if (added)
        m_store.save();
    return added;
}

}  // namespace qiro
