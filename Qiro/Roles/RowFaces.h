#pragma once
// The face a task's row shows for the assistant's work on it (none: the row
// is plainly the owner's). The row inputs play it; the root hands them to the
// task detail, whose ownership line reads it. Main thread only.

#include "QiroDesign/Marks/RobotGlyph.h"

#include <optional>

namespace qiro {

class TaskItem;

class RowFaces {
public:
    virtual ~RowFaces() = default;

    virtual std::optional<RobotFace> rowFace(const TaskItem& task) const = 0;
};

}  // namespace qiro
