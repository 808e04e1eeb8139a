#pragma once
// The waits of a direct run's loop, each ending early when the run's token is
// cancelled: a sleep on the model's continuous-clock scheduler (the reveal
// wait) and the end of the task's running task-chat exchange. Main thread.

#include "QiroCore/Foundation/CancelToken.h"

#include <QUuid>
#include <qcoro/qcorotask.h>

#include <memory>

namespace qiro {

class DelayScheduler;
class TaskChatSession;

// Resumes after `seconds` on `scheduler`, or once `cancel` is cancelled.
QCoro::Task<> sleepFor(std::shared_ptr<DelayScheduler> scheduler, double seconds, CancelToken cancel);
// Resumes once the task has no running task-chat exchange, or once `cancel`
// is cancelled (or the session is gone).
QCoro::Task<> untilTaskChatEnds(TaskChatSession& session, QUuid taskID, CancelToken cancel);

}  // namespace qiro
