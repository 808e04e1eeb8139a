// What the list pages change: the inline add, drops onto sections.

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/Undo/UndoToasts.h"
#include "QiroCore/Store/Store.h"

#include <limits>

namespace qiro {

AppModel::InlineAddResult AppModel::addTaskInline(const QString& text, const std::optional<QUuid>& projectID,
                                                  const std::optional<QUuid>& sectionID,
                                                  const std::optional<Due>& defaultDue) {
    const std::optional<TaskItem> added = m_undoToasts->undoableEdit(QStringLiteral("Add task"), std::nullopt, [&] {
        const std::optional<TaskItem> task = m_store.quickAdd(text, projectID, std::nullopt, defaultDue, {}, false);
        if (!task)
            return task;
        m_pageFeature->retainAddedTask(*task);
        if (sectionID)
            m_store.moveTaskToSection(task->id(), *sectionID, std::numeric_limits<qsizetype>::max());
        return m_store.task(task->id());
    });
    if (added) {
        const std::optional<Project> project = m_store.project(added->projectID());
        m_undoToasts->noteQuietChange(QStringLiteral("Added to ") + (project ? project->name : QStringLiteral("Inbox")));
        return InlineAddResult::added;
    }
    // A line of words the parser takes as fields alone adds nothing; the
    // page keeps the text and says why instead of losing it.
    return text.trimmed().isEmpty() ? InlineAddResult::nothing : InlineAddResult::fieldsOnly;
}

bool AppModel::acceptsSectionDrop(const ProjectSection& section) const {
    const std::optional<QUuid>& dragged = m_boards->draggedBoardTask();
    if (section.archived.value_or(false) || !dragged)
        return false;
    const std::optional<TaskItem> task = m_store.task(*dragged);
    return task && task->projectID() == section.projectID && !task->parentID();
}

bool AppModel::dropOnSection(const ProjectSection& section) {
    if (!acceptsSectionDrop(section))
        return false;
    const bool moved = moveTask(*m_boards->draggedBoardTask(), section.id, std::numeric_limits<qsizetype>::max());
    m_boards->setDraggedBoardTask(std::nullopt);
    return moved;
}

}  // namespace qiro
