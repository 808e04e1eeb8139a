#pragma once
// The completions as the assistant's tools read and put them back: beyond the
// pending ones and their holds, the holds completing a task would make (kept
// with the tool's Undo) and putting one back when that Undo runs. Completion
// plays it; the root puts it in the assistant's reach. Main thread only.

#include "Qiro/Roles/HeldCompletions.h"

#include <QHash>
#include <QUuid>

namespace qiro {

struct CompletionHold;

class AssistantCompletions : public HeldCompletions {
public:
    // The holds completing the task would make, by held task id: it and
    // (unless it repeats and the completion is not for good) its open
    // descendants that are with the assistant.
    virtual QHash<QUuid, CompletionHold> holdsByTask(const QUuid& taskID, bool forever) const = 0;
    virtual void restoreHold(const CompletionHold& hold, const QUuid& taskID) = 0;
};

}  // namespace qiro
