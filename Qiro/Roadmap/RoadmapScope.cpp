#include "Qiro/Roadmap/RoadmapScope.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "QiroCore/Rules/RoadmapLayout.h"

#include <QSet>

namespace qiro::RoadmapScope {

QList<TaskItem> tasks(AppModel& model) {
    return model.currentProjection()->visible();
}

QList<Project> projects(AppModel& model, const QList<TaskItem>& tasks, const std::optional<QUuid>& projectID) {
    QSet<QUuid> withTasks;
    for (const TaskItem& task : tasks)
        withTasks.insert(task.projectID());
    const bool filtered = model.page()->effectiveViewOptions().hasActiveFilters();
    QList<Project> out;
    for (const Project& project : model.store().activeProjects()) {
        if (projectID && project.id != *projectID)
            continue;
        if (filtered && !withTasks.contains(project.id))
            continue;
        out.append(project);
    }
    return out;
}

QList<QUuid> taskOrder(AppModel& model) {
    const QList<TaskItem> shown = tasks(model);
    const Destination& page = model.page()->destination();
    const std::optional<QUuid> project =
        page.kind() == Destination::Kind::project ? std::optional<QUuid>(page.id()) : std::nullopt;
    const QList<Project> bands = projects(model, shown, project);
    QList<QUuid> order;
    for (const RoadmapGroup& group : RoadmapGroup::groups(shown, bands, model.store().calendar(), true, true)) {
        for (const TaskItem& task : group.tasks)
            order.append(task.id());
    }
    return order;
}

}  // namespace qiro::RoadmapScope
