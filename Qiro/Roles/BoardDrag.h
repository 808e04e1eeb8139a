#pragma once
// The card being dragged over a board or a list's sections, for the edits
// that drop it: which task it is, and ending the drag. The boards play it.
// Main thread only.

#include <QUuid>

#include <optional>

namespace qiro {

class BoardDrag {
public:
    virtual ~BoardDrag() = default;

    // The task being dragged; none when no drag runs.
    virtual const std::optional<QUuid>& draggedBoardTask() const = 0;
    // None ends the drag.
    virtual void setDraggedBoardTask(const std::optional<QUuid>& taskID) = 0;
};

}  // namespace qiro
