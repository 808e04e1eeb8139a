#include "Qiro/Lists/ListPageTasks.h"

#include "Qiro/Boards/BoardPageOrder.h"
#include "Qiro/Lists/PageRows.h"
#include "Qiro/Roadmap/RoadmapScope.h"
#include "Qiro/Lists/TaskListModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Pages/ToPlaceListModel.h"

namespace qiro {

bool ListPageTasks::shows(const QUuid& taskID) const {
    return m_model.projector().currentProjection()->matches().contains(taskID);
}

QList<QUuid> ListPageTasks::taskOrder() const {
    // A board or a roadmap orders the page by its columns or its bands.
    switch (m_model.page()->pageLayout()) {
    case ProjectLayout::board:
        return BoardPageOrder::taskOrder(m_model);
    case ProjectLayout::roadmap:
        return RoadmapScope::taskOrder(m_model.projector(), *m_model.page(), m_model.store());
    case ProjectLayout::calendar:
        // The keys walk the list beside the plan, in the order it shows.
        if (m_toPlace)
            return m_toPlace->taskOrder();
        break;
    default:
        break;
    }
    const PageRowsInput current = PageRows::inputFor(m_model);
    if (m_list && m_list->active() && m_list->model() == &m_model && m_list->describes(current))
        return m_list->taskOrder();
    return PageRows::taskOrder(PageRows::build(m_model, current));
}

TaskListModel* ListPageTasks::list() const {
    return m_list;
}

void ListPageTasks::setList(TaskListModel* list) {
    m_list = list;
}

void ListPageTasks::setToPlace(ToPlaceListModel* toPlace) {
    m_toPlace = toPlace;
}

ToPlaceListModel* ListPageTasks::toPlace() const {
    return m_toPlace;
}

}  // namespace qiro
