#pragma once
// A result kept across changes of the task list it was read from: each task
// of the result is named by its place in that list. After a change, the
// untouched ones stay at their new places (named by their index in the last
// result, not copied: a copy of a task writes to its shared record) and the
// tasks read again are merged in by place.

#include "QiroCore/Model/TaskItem.h"

#include <QList>

#include <vector>

namespace qiro {

struct TaskListChange;

struct KeptPlaces {
    std::vector<qsizetype> from;    // index in the last result
    std::vector<qsizetype> places;  // place in the list now
};

// The last result's tasks whose place `change` keeps and that are not among
// `again` (sorted places read again).
KeptPlaces keptPlaces(const TaskListChange& change, const std::vector<qsizetype>& lastPlaces,
                      const std::vector<qsizetype>& again);

// Kept tasks of `last` and `fresh` ones (at `freshPlaces`, ascending) into
// one result in list order; `places` gets each one's place.
QList<TaskItem> mergeByPlace(const QList<TaskItem>& last, const KeptPlaces& kept, const QList<TaskItem>& fresh,
                             const std::vector<qsizetype>& freshPlaces, std::vector<qsizetype>& places);

}  // namespace qiro
