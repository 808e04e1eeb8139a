#pragma once
// What the roadmap of the current page shows: the tasks the page shows with
// its filters, and the active projects that may get a band (only the page's
// project on a project page; with active filters only projects that still
// have a shown task). Main thread only.

#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace qiro {

class Page;
class PageProjector;
class Store;

namespace RoadmapScope {

QList<TaskItem> tasks(PageProjector& projector);
QList<Project> projects(const Page& page, const Store& store, const QList<TaskItem>& tasks,
                        const std::optional<QUuid>& projectID);
// The dated tasks band by band, as the arrow keys walk them.
QList<QUuid> taskOrder(PageProjector& projector, const Page& page, const Store& store);

}  // namespace RoadmapScope

}  // namespace qiro
