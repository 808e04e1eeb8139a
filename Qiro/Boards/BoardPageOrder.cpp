#include "Qiro/Boards/BoardPageOrder.h"

#include "Qiro/Boards/CollectionBoardModel.h"
#include "Qiro/Boards/ProjectBoardModel.h"
#include "Qiro/PageViews/PageSources.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Rows/RowInputs.h"
#include "QiroCore/Store/Store.h"

#include <QSet>

namespace qiro::BoardPageOrder {

QList<QUuid> taskOrder(const PageSources& sources) {
    QList<QUuid> order;
    QSet<QUuid> seen;
    const auto add = [&](const QUuid& id) {
        if (!seen.contains(id)) {
            seen.insert(id);
            order.append(id);
        }
    };
    if (const std::optional<QUuid> project = sources.page.pageProject()) {
        const QSet<QUuid>& shown = sources.projector.currentProjection()->matches();
        for (const ProjectSection& section : ProjectBoardModel::columnSections(sources, *project)) {
            // Held by name: the range-for would keep only the list, not the column that owns it.
            const BoardColumnTasks column = sources.projector.boardColumn(section);
            for (const TaskItem& task : column.shown()) {
                add(task.id());
                if (task.isCollapsed() || sources.rows.hasHandoffDraft(task.id()))
                    continue;
                for (const TaskItem& child : sources.store.children(task.id())) {
                    if (shown.contains(child.id()))
                        add(child.id());
                }
            }
        }
        return order;
    }
    for (const TaskGroup& group : CollectionBoardModel::groups(sources)) {
        for (const TaskItem& task : group.tasks)
            add(task.id());
    }
    return order;
}

}  // namespace qiro::BoardPageOrder
