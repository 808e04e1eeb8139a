#pragma once
// Undo toasts whose restores clean up the selection, connected as the
// application model connects them, for tests that build the features alone.

#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include <memory>

namespace qiro::test {

inline std::unique_ptr<UndoToasts> undoOverSelection(Store& store, DelayScheduler& scheduler, SaveRetry& saving,
                                                     Selection& selection) {
    auto undo = std::make_unique<UndoToasts>(store, scheduler, saving, nullptr);
    QObject::connect(undo.get(), &UndoToasts::storeRestored, &selection, &Selection::dropMissingSelection);
    return undo;
}

}  // namespace qiro::test
