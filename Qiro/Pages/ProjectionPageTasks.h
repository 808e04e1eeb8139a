#pragma once
// The current page's tasks as the application model's completion and
// selection code asks for them, answered from the page projection: a task is
// shown when the projection's visible rows hold it, and the page order is the
// order of those rows. (The list pages refine the order with their sections
// and subtask outline.) Main thread only; the model outlives it.

#include "Qiro/Model/CurrentPageTasks.h"

namespace qiro {

class AppModel;

class ProjectionPageTasks final : public CurrentPageTasks {
public:
    explicit ProjectionPageTasks(AppModel& model) : m_model(model) {}

    bool shows(const QUuid& taskID) const override;
    QList<QUuid> taskOrder() const override;

private:
    AppModel& m_model;
};

}  // namespace qiro
