#pragma once
// What an undone change of the views puts back, read and written whole: the
// owner's saved filters, the options kept per page, and the shown page's who
// and mark. The page plays it. Main thread only.

#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QHash>
#include <QList>
#include <QString>

namespace qiro {

class PageViewRecord {
public:
    virtual ~PageViewRecord() = default;

    // The owner's own filters, in order (without the built-in one).
    virtual const QList<SavedFilter>& savedFilters() const = 0;
    virtual void setSavedFilters(const QList<SavedFilter>& filters) = 0;
    // Keyed by the page's storage key.
    virtual const QHash<QString, PageViewOptions>& viewOptions() const = 0;
    virtual void setViewOptions(const QHash<QString, PageViewOptions>& options) = 0;
    virtual PageViewOptions::Who pageWho() const = 0;
    virtual void setPageWho(PageViewOptions::Who who) = 0;
    virtual PageViewOptions::Mark pageMark() const = 0;
    virtual void setPageMark(PageViewOptions::Mark mark) = 0;
};

}  // namespace qiro
