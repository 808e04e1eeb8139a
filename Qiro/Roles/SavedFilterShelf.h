#pragma once
// The owner's saved filters as the sidebar's menu reads and edits them: the
// list, adding and deleting one, putting a deleted one back with its page's own options,
// and opening the filters panel. The page plays it. Main thread only.

#include "Qiro/Base/Destination.h"
#include "Qiro/Roles/SavedFilterList.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class SavedFilterShelf : public SavedFilterList {
public:
    // Adds the filter and shows its page; none for a blank name.
    virtual std::optional<SavedFilter> addSavedFilter(const QString& name, const PageViewOptions& options) = 0;
    virtual void deleteSavedFilter(const QUuid& filterID) = 0;
    // The options the page keeps of its own; none when it keeps none.
    virtual std::optional<PageViewOptions> ownPageOptions(const Destination& page) const = 0;
    // Puts a deleted filter back at `index`, with its page's own options when given.
    virtual void restoreSavedFilter(const SavedFilter& filter, qsizetype index,
                                    const std::optional<PageViewOptions>& pageOptions) = 0;
    virtual void setFiltersPresented(bool presented) = 0;
};

}  // namespace qiro
