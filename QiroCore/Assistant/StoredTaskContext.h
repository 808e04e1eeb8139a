#pragma once
// What Kiv reads about one task (About me, the project's brief, the
// description), compiled fresh from the store: what a run sends now and what
// the task's views show it reads.
//
// Main thread only (it reads the store).

#include "QiroCore/Model/KivContext.h"

namespace qiro {

class Store;
class TaskItem;

// The task's context as a run would send it now; no cache.
KivContext compileTaskContext(const Store& store, const TaskItem& task);

}  // namespace qiro
