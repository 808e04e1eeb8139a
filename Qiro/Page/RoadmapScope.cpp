#include "Qiro/Page/RoadmapScope.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "QiroCore/Rules/RoadmapLayout.h"
#include "QiroCore/Store/Store.h"

#include <QSet>

namespace qiro::RoadmapScope {

QList<TaskItem> tasks(PageProjector& projector) {
    return projector.currentProjection()->visible();
}

QList<Project> projects(const Page& page, const Store& store, const QList<TaskItem>& tasks,
                        const std::optional<QUuid>& projectID) {
    QSet<QUuid> withTasks;
    for (const TaskItem& task : tasks)
        withTasks.insert(task.projectID());
    const bool filtered = page.effectiveViewOptions().hasActiveFilters();
    QList<Project> out;
    for (const Project& project : store.activeProjects()) {
        if (projectID && project.id != *projectID)
            continue;
        if (filtered && !withTasks.contains(project.id))
            continue;
        out.append(project);
    }
    return out;
}

QList<QUuid> taskOrder(PageProjector& projector, const Page& page, const Store& store) {
    const QList<TaskItem> shown = tasks(projector);
    const Destination& shownPage = page.destination();
    const std::optional<QUuid> project = shownPage.kind() == Destination::Kind::project
                                             ? std::optional<QUuid>(shownPage.id())
                                             : std::nullopt;
    const QList<Project> bands = projects(page, store, shown, project);
    QList<QUuid> order;
    for (const RoadmapGroup& group : RoadmapGroup::groups(shown, bands, store.calendar(), true, true)) {
        for (const TaskItem& task : group.tasks)
            order.append(task.id());
    }
    return order;
}

}  // namespace qiro::RoadmapScope
