#pragma once
// What the application model needs to know of the page on screen: which tasks
// it shows and in which order. The page projection implements it; this base
// class is a page that shows no task (the page order is empty).
// Main thread only.

#include <QList>
#include <QSet>
#include <QUuid>

namespace qiro {

class ToPlaceListModel;

class CurrentPageTasks {
public:
    virtual ~CurrentPageTasks() = default;

    // Whether the task is among the tasks the current page shows.
    virtual bool shows(const QUuid& taskID) const;
    // Those of the tasks it shows (many at once: a bulk completion).
    virtual QSet<QUuid> showsOf(const QList<QUuid>& taskIDs) const;
    // The ids of the current page's tasks in display order (range selection).
    virtual QList<QUuid> taskOrder() const;
    // Refreshes the page's mark state after the task was opened.
    virtual void updatePageMark(const QUuid& taskID);
    // The day page's To place list on screen, whose order the day plan takes;
    // none clears it. This base class keeps none.
    virtual void setToPlace(ToPlaceListModel* toPlace);
    virtual ToPlaceListModel* toPlace() const;
};

}  // namespace qiro
