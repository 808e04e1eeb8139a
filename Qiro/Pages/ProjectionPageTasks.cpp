#include "Qiro/Pages/ProjectionPageTasks.h"

#include "Qiro/Model/AppModel.h"

namespace qiro {

bool ProjectionPageTasks::shows(const QUuid& taskID) const {
    return m_model.currentProjection()->matches().contains(taskID);
}

QList<QUuid> ProjectionPageTasks::taskOrder() const {
    const std::shared_ptr<PageProjection> projection = m_model.currentProjection();
    QList<QUuid> order;
    order.reserve(projection->visible().size());
    for (const TaskItem& task : projection->visible())
        order.append(task.id());
    return order;
}

}  // namespace qiro
