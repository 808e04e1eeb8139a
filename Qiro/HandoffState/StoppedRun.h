#pragma once
// Ending a task's direct run where a hand-off ends: the run is stopped and
// words the owner left for its next turn are dropped. Nothing without a run.

#include "QiroCore/Model/TaskItem.h"

namespace qiro {

inline void stopDirectRun(TaskItem& task) {
    if (!task.directRun())
        return;
    DirectRun run = *task.directRun();
    run.state = DirectRun::State::stopped;
    run.pendingOwnerWords.reset();
    task.setDirectRun(run);
}

// The run's research of the task is let go (a take-back, the turn limit).
inline void clearDirectRunResearch(TaskItem& task) {
    if (!task.directRun())
        return;
    DirectRun run = *task.directRun();
    run.partialText.reset();
    run.sources.reset();
    run.researchTitle.reset();
    task.setDirectRun(run);
}

}  // namespace qiro
