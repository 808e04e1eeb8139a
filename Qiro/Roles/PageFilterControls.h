#pragma once
// The shown page's filters, one at a time: date, priorities, labels, projects,
// who and mark; whether the page offers the date and project filters; and
// clearing them all. The page plays it. Main thread only.

#include "QiroCore/Model/Priority.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QList>
#include <QStringList>
#include <QUuid>

namespace qiro {

class PageFilterControls {
public:
    virtual ~PageFilterControls() = default;

    virtual bool pageAllowsDateFilter() const = 0;
    virtual bool pageAllowsProjectFilter() const = 0;
    virtual void setPageDateFilter(PageViewOptions::DateFilter date) = 0;
    virtual void setPagePriorities(const QList<Priority>& priorities) = 0;
    virtual void setPageLabels(const QStringList& labels) = 0;
    virtual void setPageProjects(const QList<QUuid>& projects) = 0;
    virtual void setPageWhoFilter(PageViewOptions::Who who) = 0;
    virtual void setPageMarkFilter(PageViewOptions::Mark mark) = 0;
    virtual void resetPageFilters() = 0;
};

}  // namespace qiro
