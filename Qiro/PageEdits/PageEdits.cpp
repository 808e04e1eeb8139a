#include "Qiro/PageEdits/PageEdits.h"

#include "Qiro/Selection/Selection.h"
#include "Qiro/Roles/BoardDrag.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/CompletionRecord.h"


#include <algorithm>
#include <limits>

namespace qiro {

PageEdits::PageEdits(Store& store, UndoToasts& undo, Selection& selection, BoardDrag& drag, PageNavigator& navigator,
                     QObject* parent)
    : QObject(parent),
      m_store(store),
      m_undo(undo),
      m_selection(selection),
      m_drag(drag),
      m_navigator(navigator) {}

QString PageEdits::taskCountText(qsizetype count) {
    return plural::counted(count, u"task", u"tasks");
}

QString PageEdits::bulkChangeToast(const Store::BulkEdit& edit, qsizetype count) {
    const QString tasks = taskCountText(count);
    if (const auto* date = std::get_if<Store::BulkEdit::Date>(&edit.edit)) {
        const QString words = date->words.trimmed();
        if (words.compare(QStringLiteral("no date"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Took the date off ") + tasks;
        return QStringLiteral("Moved ") + tasks + QStringLiteral(" to ") + words;
    }
    if (const auto* priority = std::get_if<Store::BulkEdit::SetPriority>(&edit.edit))
        return QStringLiteral("Set ") + tasks + QStringLiteral(" to priority ") +
               QString::number(int(priority->priority));
    if (const auto* add = std::get_if<Store::BulkEdit::AddLabel>(&edit.edit)) {
        QString name = add->label.trimmed();
        name.replace(QLatin1Char(' '), QLatin1Char('_'));  // as the store writes it
        return QStringLiteral("Added @") + name + QStringLiteral(" to ") + tasks;
    }
    if (const auto* remove = std::get_if<Store::BulkEdit::RemoveLabel>(&edit.edit))
        return QStringLiteral("Removed @") + remove->label.trimmed() + QStringLiteral(" from ") + tasks;
    return QStringLiteral("Cleared the labels on ") + tasks;
}

// MARK: Sections

std::optional<ProjectSection> PageEdits::addSection(const QUuid& projectID, const QString& name,
                                                    std::optional<qsizetype> position) {
    return m_undo.undoableEdit(QStringLiteral("Add section"), std::nullopt,
                               [&] { return m_store.addSection(projectID, name, position); });
}

// MARK: Moving tasks

void PageEdits::moveTasksToProject(const QList<QUuid>& taskIDs, const QUuid& projectID) {
    const std::optional<Project> project = m_store.project(projectID);
    if (!project)
        return;
    const QString name = QStringLiteral("Move ") + plural::form(taskIDs.size(), u"task", u"tasks");
    const QString toast =
        QStringLiteral("Moved ") + taskCountText(taskIDs.size()) + QStringLiteral(" to ") + project->name;
    const QSet<QUuid> ids(taskIDs.cbegin(), taskIDs.cend());
    m_undo.undoableEdit(name, toast, [&] { m_store.moveTasksToProject(ids, projectID); });
}

bool PageEdits::moveTask(const QUuid& taskID, const QUuid& columnID, qsizetype index) {
    return m_undo.undoableEdit(QStringLiteral("Move task"), std::nullopt,
                               [&] { return m_store.moveTaskToSection(taskID, columnID, index); });
}

Store::BulkEditOutcome PageEdits::applyBulkChange(const QList<QUuid>& taskIDs, const Store::BulkEdit& edit,
                                                  const QString& name) {
    const QString toast = bulkChangeToast(edit, taskIDs.size());
    const Snapshot before = m_store.snapshot();
    Store::BulkEditOutcome outcome = m_store.bulkEdit(QSet<QUuid>(taskIDs.cbegin(), taskIDs.cend()), edit);
    m_undo.registerUndo(name, before, toast);
    return outcome;
}

// MARK: Labels

void PageEdits::deleteLabel(const QString& name) {
    const Snapshot before = m_store.snapshot();
    m_store.deleteLabel(name);
    m_undo.registerUndo(QStringLiteral("Delete label"), before, QStringLiteral("Deleted @") + name);
    const Destination shown = m_navigator.page();
    if (shown.kind() == Destination::Kind::label && shown.label().compare(name, Qt::CaseInsensitive) == 0)
        m_navigator.showPage(Destination::fixed(Destination::Kind::labels));
}

void PageEdits::addLabel(const QString& name) {
    const Snapshot before = m_store.snapshot();
    m_store.createLabel(name);
    m_undo.registerUndo(QStringLiteral("Add label"), before, std::nullopt);
}

bool PageEdits::renameLabel(const QString& oldName, const QString& newName) {
    const Snapshot before = m_store.snapshot();
    const bool changed = m_store.editLabel(oldName, newName);
    m_undo.registerUndo(QStringLiteral("Rename label"), before, std::nullopt);
    const Destination shown = m_navigator.page();
    if (changed && shown.kind() == Destination::Kind::label &&
        shown.label().compare(oldName, Qt::CaseInsensitive) == 0) {
        const QStringList labels = m_store.labels();
        const auto stored = std::find_if(labels.cbegin(), labels.cend(), [&](const QString& label) {
            return label.compare(newName, Qt::CaseInsensitive) == 0;
        });
        m_navigator.showPage(Destination::labelPage(stored != labels.cend() ? *stored : newName));
    }
    return changed;
}

// MARK: Tasks

void PageEdits::uncompleteTask(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || !task->isCompleted())
        return;
    m_undo.undoableEdit(QStringLiteral("Uncomplete task"), std::nullopt, [&] { m_store.uncomplete(taskID); });
}

void PageEdits::openCompletedTask(const CompletionRecord& record) {
    if (!m_store.task(record.taskID))
        return;
    Q_EMIT taskOpened(record.taskID);
    m_selection.setSelectedTask(record.taskID);
    m_navigator.openInPane(record.taskID);
}

bool PageEdits::scheduleTask(const QUuid& taskID, const QString& dateWords) {
    return m_undo.undoableEdit(QStringLiteral("Schedule task"), std::nullopt,
                               [&] { return m_store.applyDue(taskID, dateWords); });
}

void PageEdits::removeDate(const QUuid& taskID) {
    m_undo.undoableEdit(QStringLiteral("Remove date"), std::nullopt,
                        [&] { m_store.update(taskID, [](TaskItem& t) { t.setDue(std::nullopt); }); });
}

void PageEdits::setTaskPriority(const QUuid& taskID, Priority priority) {
    m_undo.undoableEdit(QStringLiteral("Set priority"), std::nullopt,
                        [&] { m_store.update(taskID, [priority](TaskItem& t) { t.setPriority(priority); }); });
}

void PageEdits::editTitle(const QUuid& taskID, const QString& text, const QList<TextRange>& literal,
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
    m_undo.registerUndo(QStringLiteral("Edit title"), before, std::nullopt);
}

std::optional<TaskItem> PageEdits::addSubtask(const QString& title, const QUuid& parentID) {
    std::optional<TaskItem> added = m_undo.undoableEdit(QStringLiteral("Add subtask"), std::nullopt, [&] {
        return m_store.quickAdd(title, std::nullopt, parentID, std::nullopt, {}, false);
    });
    if (added)
        m_store.save();
    return added;
}

// MARK: List pages

PageEdits::InlineAddResult PageEdits::addTaskInline(const QString& text, const std::optional<QUuid>& projectID,
                                                    const std::optional<QUuid>& sectionID,
                                                    const std::optional<Due>& defaultDue) {
    const QList<Project> projectsBefore = m_store.snapshot().projects;
    const std::optional<TaskItem> added = m_undo.undoableEdit(QStringLiteral("Add task"), std::nullopt, [&] {
        const std::optional<TaskItem> task = m_store.quickAdd(text, projectID, std::nullopt, defaultDue, {}, false);
        if (!task)
            return task;
        Q_EMIT taskAddedInline(*task);
        if (sectionID)
            m_store.moveTaskToSection(task->id(), *sectionID, std::numeric_limits<qsizetype>::max());
        return m_store.task(task->id());
    });
    if (added) {
        const std::optional<Project> project = m_store.project(added->projectID());
        // A "#name" no project had makes one: said, and shown in the sidebar.
        const bool madeProject = project && std::none_of(projectsBefore.cbegin(), projectsBefore.cend(),
                                                         [&](const Project& p) { return p.id == project->id; });
        if (madeProject)
            Q_EMIT projectMadeInline(project->id);
        m_undo.noteQuietChange((madeProject ? QStringLiteral("Added to the new project ") : QStringLiteral("Added to ")) +
                               (project ? project->name : QStringLiteral("Inbox")));
        return InlineAddResult::added;
    }
    // A line of words the parser takes as fields alone adds nothing; the
    // page keeps the text and says why instead of losing it.
    return text.trimmed().isEmpty() ? InlineAddResult::nothing : InlineAddResult::fieldsOnly;
}

bool PageEdits::acceptsSectionDrop(const ProjectSection& section) const {
    const std::optional<QUuid>& dragged = m_drag.draggedBoardTask();
    if (section.archived.value_or(false) || !dragged)
        return false;
    const std::optional<TaskItem> task = m_store.task(*dragged);
    return task && task->projectID() == section.projectID && !task->parentID();
}

bool PageEdits::dropOnSection(const ProjectSection& section) {
    if (!acceptsSectionDrop(section))
        return false;
    const bool moved = moveTask(*m_drag.draggedBoardTask(), section.id, std::numeric_limits<qsizetype>::max());
    m_drag.setDraggedBoardTask(std::nullopt);
    return moved;
}

}  // namespace qiro
