#pragma once
// The current page's tasks as the application model asks for them: a task is
// shown when the page projection matches it, and the page order is the order
// of the task rows of the list page on screen: sections, day sections, groups
// and the subtask outline included, collapsed sections left out. Without a
// list on screen for the destination, the rows are worked out afresh. On the
// day plan the order is the To place list's while the day page shows one.
// Main thread only; what it reads outlives it.

#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/PageViews/PageSources.h"

#include <QPointer>

namespace qiro {

class TaskListModel;
class ToPlaceListModel;

class ListPageTasks final : public CurrentPageTasks {
public:
    explicit ListPageTasks(PageSources sources) : m_sources(sources) {}

    bool shows(const QUuid& taskID) const override;
    // The page worked out once for all of them.
    QSet<QUuid> showsOf(const QList<QUuid>& taskIDs) const override;
    QList<QUuid> taskOrder() const override;

    // The list on screen (the last one made active); none clears it.
    void setList(TaskListModel* list);
    TaskListModel* list() const;
    // The day page's To place list on screen; none clears it.
    void setToPlace(ToPlaceListModel* toPlace) override;
    ToPlaceListModel* toPlace() const override;

private:
    PageSources m_sources;
    QPointer<TaskListModel> m_list;
    QPointer<ToPlaceListModel> m_toPlace;
};

}  // namespace qiro
