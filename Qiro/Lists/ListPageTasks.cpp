#include "Qiro/Lists/ListPageTasks.h"

#include "Qiro/Boards/BoardPageOrder.h"
#include "Qiro/Lists/PageRows.h"
#include "Qiro/Page/RoadmapScope.h"
#include "Qiro/Lists/TaskListModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Page/PageProjection.h"
#include "Qiro/DayPlanner/ToPlaceListModel.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

bool ListPageTasks::shows(const QUuid& taskID) const {
    return m_sources.projector.currentProjection()->matches().contains(taskID);
}

QSet<QUuid> ListPageTasks::showsOf(const QList<QUuid>& taskIDs) const {
    const std::shared_ptr<PageProjection> projection = m_sources.projector.currentProjection();
    QSet<QUuid> shown;
    for (const QUuid& taskID : taskIDs) {
        if (projection->matches().contains(taskID))
            shown.insert(taskID);
    }
    return shown;
}

QList<QUuid> ListPageTasks::taskOrder() const {
    // A board or a roadmap orders the page by its columns or its bands.
    switch (m_sources.page.pageLayout()) {
    case ProjectLayout::board:
        return BoardPageOrder::taskOrder(m_sources);
    case ProjectLayout::roadmap:
        return RoadmapScope::taskOrder(m_sources.projector, m_sources.page, m_sources.store);
    case ProjectLayout::calendar:
        // The keys walk the list beside the plan, in the order it shows.
        if (m_toPlace)
            return m_toPlace->taskOrder();
        break;
    default:
        break;
    }
    const PageRowsInput current = PageRows::inputFor(m_sources);
    const bool sameViews = m_list && m_list->views() && &m_list->views()->page() == &m_sources.page;
    if (sameViews && m_list->active() && m_list->describes(current))
        return m_list->taskOrder();
    return PageRows::taskOrder(PageRows::build(m_sources, current));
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
