#pragma once
// How the shown page orders and lays out its tasks, one choice at a time: the
// sort and its direction, the grouping, whether completed tasks show, and the
// layout of a page; and whether the page sorts or groups at all. The page
// plays it. Main thread only.

#include "Qiro/Base/Destination.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <optional>

namespace qiro {

class PageViewControls {
public:
    virtual ~PageViewControls() = default;

    virtual bool pageAllowsSorting() const = 0;
    virtual bool pageAllowsGrouping() const = 0;
    virtual void setPageSort(PageViewOptions::Sort sort) = 0;
    virtual void setPageDescending(bool descending) = 0;
    virtual void setPageGrouping(PageViewOptions::Grouping grouping) = 0;
    virtual void setPageCompleted(bool completed) = 0;
    // The layout of `page` (the shown one when none); a layout the page does
    // not offer changes nothing.
    virtual void setPageLayout(ProjectLayout layout, const std::optional<Destination>& page) = 0;
};

}  // namespace qiro
