#pragma once
// The owner's saved filters as they are read: the owner's own in order, and
// all of them with the built-in one first. The page plays it. Main thread only.

#include "QiroCore/Rules/SavedFilter.h"

#include <QList>

namespace qiro {

class SavedFilterList {
public:
    virtual ~SavedFilterList() = default;

    // In order, without the built-in one.
    virtual const QList<SavedFilter>& savedFilters() const = 0;
    // The built-in one, then the owner's.
    virtual QList<SavedFilter> allSavedFilters() const = 0;
};

}  // namespace qiro
