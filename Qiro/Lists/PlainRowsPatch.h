#pragma once
// The rows of a plain list (no groups, sections or days) in page order,
// carried over a store change that touched a few top-level tasks without
// subtasks: their rows leave and come in their places, every other row
// stays. A whole build of 17,000 rows costs tens of milliseconds; a change of
// one task then costs a pass of identity comparisons.
//
// Only for lists whose top level keeps the order of the tasks shown (no sort
// but manual order); anything else (a subtask or a parent touched, many
// tasks, the rows not as expected) answers none and the caller builds whole.

#include "Qiro/Lists/PageRow.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>

#include <optional>

namespace qiro {

struct StoreIndex;

namespace PlainRowsPatch {

// What a plain list's rows were or are to be built from.
struct Side {
    QList<TaskItem> stored;   // the store's task list
    QList<TaskItem> visible;  // the tasks the page shows, in page order
};

// `rows` (built from `before`) as a whole build from `after` would give
// them, or none. `index` is the store's index as of `after`; `now` the day
// of Today's add line (read only when the rows end in one with a day).
std::optional<QList<PageRow>> carried(const QList<PageRow>& rows, const Side& before, const Side& after,
                                      const StoreIndex& index, Instant now);

}  // namespace PlainRowsPatch

}  // namespace qiro
