#pragma once
// Hand-off drafts live only in memory; what survives a restart is each task's
// run record and result. These rebuild the drafts from the store at launch
// (and when the hand-off server route starts): a run that was working or
// paused comes back as a paused draft (a working run is written as paused,
// so nothing runs by itself after a restart), and a finished hand-off gets its
// comment back once and, while it still waits for the owner, its draft.
// Idempotent: a task that already has a draft is left alone. Main thread.
//
// They read the store, the hand-offs, the run routes, the scheduler's clock
// and the chosen local model of the direct runs' inputs.

#include "Qiro/Handoffs/DirectRunInputs.h"

#include <QUuid>

namespace qiro {

class TaskItem;

void resumeDirectRuns(const DirectRunInputs& in);
// Continues the task's paused run by the route it ran on: under a fresh draft
// (its turns kept) and with the run's pending words. When that route is not
// there now (no key, another local model) the task waits for a connection.
void resumeDirectRun(const DirectRunInputs& in, const QUuid& taskID);
void restoreFinishedHandoff(const DirectRunInputs& in, const TaskItem& task);

}  // namespace qiro
