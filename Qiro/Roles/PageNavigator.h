#pragma once
// Where the window is: the page on screen, its tasks in order, and the task
// open in the pane. Features below the page and the pane move through this
// role instead of holding either; the root hands them the object that plays it.
// Main thread only.

#include "Qiro/Base/Destination.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace qiro {

class PageNavigator {
public:
    virtual ~PageNavigator() = default;

    virtual Destination page() const = 0;
    virtual void showPage(const Destination& page) = 0;
    // The ids of the page's tasks in display order.
    virtual QList<QUuid> pageTaskOrder() const = 0;
    virtual std::optional<QUuid> openTask() const = 0;
    // Opens the task in the pane; none closes the pane.
    virtual void openInPane(const std::optional<QUuid>& taskID) = 0;
};

}  // namespace qiro
