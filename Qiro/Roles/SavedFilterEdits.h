#pragma once
// The owner's saved filters as the assistant edits them: beyond the shelf,
// saving the shown page as a filter, renaming one, marking it a favorite and
// writing the list back with a filter's options changed. The page plays it.
// Main thread only.

#include "Qiro/Roles/SavedFilterShelf.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class SavedFilterEdits : public SavedFilterShelf {
public:
    // Saves the shown page's options under the name and shows the new filter;
    // none for a blank name.
    virtual std::optional<SavedFilter> saveFilterFromPage(const QString& name) = 0;
    virtual void renameSavedFilter(const QUuid& filterID, const QString& name) = 0;
    virtual void toggleSavedFilterFavorite(const QUuid& filterID) = 0;
    // The owner's own filters, in order (without the built-in one).
    virtual void setSavedFilters(const QList<SavedFilter>& filters) = 0;
};

}  // namespace qiro
