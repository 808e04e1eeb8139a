#include "Qiro/Boards/BoardDrop.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "QiroCore/Rules/BoardRules.h"
#include "QiroCore/Rules/InsertionIndex.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QRectF>

namespace qiro::BoardDrop {

namespace {

QList<QUuid> idsWithout(const QList<TaskItem>& tasks, const QUuid& left) {
    QList<QUuid> ids;
    ids.reserve(tasks.size());
    for (const TaskItem& task : tasks) {
        if (task.id() != left)
            ids.append(task.id());
    }
    return ids;
}

}  // namespace

bool valid(const PageViews& views, const ProjectSection& section) {
    const std::optional<QUuid>& dragged = views.boards().draggedBoardTask();
    if (!dragged || section.isArchived())
        return false;
    const std::optional<TaskItem> task = views.store().task(*dragged);
    return task && !task->parentID() && task->projectID() == section.projectID;
}

void land(PageViews& views, const ProjectSection& section, const QList<TaskItem>& shown,
          const QHash<QUuid, QRectF>& frames, double y) {
    Boards& boards = views.boards();
    const BoardLanding landing{section.id, BoardRules::landingIndex(shown, boards.draggedBoardTask(), frames, y)};
    if (boards.boardLanding() != landing)
        boards.setBoardLanding(landing);
}

void exit(PageViews& views, const ProjectSection& section) {
    Boards& boards = views.boards();
    if (boards.boardLanding() && boards.boardLanding()->section == section.id)
        boards.setBoardLanding(std::nullopt);
}

bool perform(PageViews& views, const ProjectSection& section, const QList<TaskItem>& shown) {
    if (!valid(views, section))
        return false;
    Boards& boards = views.boards();
    const QUuid dragged = *boards.draggedBoardTask();
    const Store& store = views.store();
    const QList<QUuid> shownIDs = idsWithout(shown, dragged);
    const QList<ProjectSection> sections = store.sectionsIncludingNone(section.projectID, false);
    const QList<QUuid> fullIDs =
        idsWithout(BoardRules::columnTasks(section.id, sections, store.snapshot().tasks), dragged);
    const std::int64_t index = boards.boardLanding() ? boards.boardLanding()->index : shownIDs.size();
    const std::int64_t position = PageViewRules::insertionIndex(shownIDs, index, fullIDs);
    if (!views.pageEdits().moveTask(dragged, section.id, static_cast<qsizetype>(position)))
        return false;
    boards.setBoardLanding(std::nullopt);
    return true;
}

}  // namespace qiro::BoardDrop
