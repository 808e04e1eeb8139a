#pragma once
// Moving a task into another project as one named Undo step, with its toast.
// The task actions play it. Main thread only.

#include <QUuid>

#include <optional>

namespace qiro {

class TaskProjectMoves {
public:
    virtual ~TaskProjectMoves() = default;

    // Into `sectionID` of the project, or out of any section for none.
    virtual void moveTaskToProject(const QUuid& taskID, const QUuid& projectID,
                                   const std::optional<QUuid>& sectionID) = 0;
};

}  // namespace qiro
