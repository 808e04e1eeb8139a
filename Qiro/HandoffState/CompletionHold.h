#pragma once
// What completing a task noted of one task that was with the assistant, so
// that undoing the completion can put the hand-off back (or, when that cannot
// be done, give the task back to the owner with a word why).

#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Model/TaskItem.h"

#include <QHash>
#include <QUuid>

#include <optional>

namespace qiro {

struct CompletionHold {
    TaskItem task;                     // the task as it was when completed
    std::optional<HandoffDraft> draft;  // its hand-off draft then, if any
    bool restorable = false;           // the hand-off can be put back as it was
};

// The holds of one completion, by held task id.
using CompletionHolds = QHash<QUuid, CompletionHold>;

}  // namespace qiro
