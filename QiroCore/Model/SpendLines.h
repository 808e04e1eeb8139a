#pragma once
// The sentences about a task's spending limit: the status line of a run that
// stopped at (or near) its limit, and the hand-back line a hand-off shows when
// its direct run reached the limit. They read only the task.

#include "QiroCore/Model/TaskItem.h"

#include <QString>

namespace qiro {

// "I've used this task's $0.50 limit." at or past the limit, else
// "Close to this task's $2.00 limit." (no run or no limit: $0.50).
QString spendLimitLine(const TaskItem& task);
// "Back with you · Used this task's $0.50 limit".
QString handBackSpendLine(const TaskItem& task);

}  // namespace qiro
