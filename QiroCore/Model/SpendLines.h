#pragma once
// The sentences about a task's spending limit: the refusal when a request does
// not fit (also a turn's own $0.50 account uses it), the status line of a run
// that stopped at (or near) its limit, and the hand-back line a hand-off shows
// when its direct run reached the limit. Each says what was spent and what is
// only set aside: a hold whose reply reported no cost may still be billed, but
// it has not been spent.

#include "QiroCore/Model/TaskItem.h"

#include <QString>

#include <cstdint>

namespace qiro {

// Dollars with two decimals, the same in every locale ("$0.12"); an amount
// above nothing that would read "$0.00" reads "under $0.01" instead.
QString spendAmountText(std::int64_t micros);

// At or past the limit (or a limit below 1): "I've used this task's $0.50 limit."
// Otherwise "Close to this task's $0.50 limit: $0.12 spent." with, when
// something is held, ", $0.30 set aside in case earlier tries are billed"
// before the full stop. Negative amounts read as 0.
QString spendLimitSentence(std::int64_t spent, std::int64_t held, std::int64_t limit);

// spendLimitSentence of the task's run (no run or no limit: $0.50).
QString spendLimitLine(const TaskItem& task);
// "Back with you · " and the limit line with "I've used" as "Used" and no full
// stop at either end: "Back with you · Used this task's $0.50 limit".
QString handBackSpendLine(const TaskItem& task);

}  // namespace qiro
