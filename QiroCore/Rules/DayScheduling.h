#pragma once
// Lays a list of tasks onto one day of the day plan in a single greedy pass:
// items with a fixed start go exactly there or nowhere, then every other item
// takes the first free time from the earliest start on. No backtracking. Uses
// the window, grid and overlap rules of DayPlacement. Pure apart from the new
// random block ids; any thread.

#include "QiroCore/Rules/DayPlan.h"

#include <QList>
#include <QUuid>
#include <cstdint>
#include <optional>

namespace qiro::DaySchedule {

struct Item {
    QUuid id;                               // the task; becomes the block's payload
    std::int64_t minutes = 0;               // the length to reserve
    std::optional<std::int64_t> fixedStart; // the minute it must start at, if any
};

struct Result {
    QList<DayBlock> blocks;  // one per placed item, in the order the items were given
    QList<QUuid> unplaced;   // the others, in the order given
};

// `earliest` is rounded up to the grid and raised to 08:00; a fixed start must
// lie at or after it. `taken` are the day's occupied spans (clamped to the day).
// Every placed item gets a block with a new random id, `day` and kind task.
Result place(const QList<Item>& items, Instant day, double earliest, const QList<DaySpan>& taken);

}  // namespace qiro::DaySchedule
