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

// The rows from `at` on: `removed` of them leave, `inserted` come in their place.
struct Splice {
    qsizetype at = 0;
    qsizetype removed = 0;
    QList<PageRow> inserted;
};

// What turns `rows` (built from `before`) into the rows a whole build from
// `after` gives, Today's add line aside (it reads the clock), or none.
// `index` is the store's index as of `after`.
std::optional<Splice> splice(const QList<PageRow>& rows, const Side& before, const Side& after,
                             const StoreIndex& index);
// `rows` with `splice` made and the add line's day set to `now` when it has one.
QList<PageRow> spliced(const QList<PageRow>& rows, const Splice& splice, Instant now);

}  // namespace PlainRowsPatch

}  // namespace qiro
