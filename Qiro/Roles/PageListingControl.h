#pragma once
// What may change of the shown page so that it lists a task the owner points
// at: its layout, showing every task (completed ones, anyone's, any mark) and
// keeping the task listed whatever the filters say. The page plays it.
// Main thread only.

#include "QiroCore/Model/Project.h"

#include <QUuid>

namespace qiro {

class PageListingControl {
public:
    virtual ~PageListingControl() = default;

    virtual ProjectLayout pageLayout() const = 0;
    // A layout the page does not offer changes nothing.
    virtual void setShownPageLayout(ProjectLayout layout) = 0;
    virtual void showEverythingOnPage() = 0;
    virtual void keepListedOnPage(const QUuid& taskID) = 0;
};

}  // namespace qiro
