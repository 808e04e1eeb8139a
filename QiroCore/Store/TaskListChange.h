#pragma once
// What one version of the store's task list changed against an earlier one:
// the positions (in the later list) of the tasks written, added or moved
// since, and how the positions of the untouched tasks shifted. A task counts
// as touched when its stored value is not the one seen at its place (tasks
// share their fields until one is written, so an untouched task is recognised
// by identity, without comparing fields): any change of the store, made one
// task at a time, as one change, by an import or by undo, shows here without
// the change having to say what it did.
//
// The untouched tasks are a common head and tail of both lists, plus the
// places in between that still hold the same task, counted from the head
// (`pairwise`: a write or two and some tasks added or gone at the end of the
// stretch), or else none of them (tasks added or gone in the middle shift the
// rest). `everything` when more than `limit` places are touched: the caller
// then works from scratch.
//
// A plain value; one thread at a time.

#include "QiroCore/Model/TaskItem.h"

#include <QList>

#include <optional>

namespace qiro {

struct TaskListChange {
    bool everything = false;
    qsizetype head = 0;          // places [0, head) hold the same tasks in both lists
    qsizetype oldTailStart = 0;  // places [oldTailStart, old size) of the earlier list...
    qsizetype newTailStart = 0;  // ...are [newTailStart, new size) of the later one
    bool pairwise = false;       // the stretch in between is compared place by place
    // Places of the later list in [head, newTailStart) that hold another task
    // than before, ascending: with `pairwise` those that differ and those past
    // the earlier stretch's end, else all of them.
    QList<qsizetype> touched;

    // Whether the task at `oldPos` of the earlier list is untouched, and if
    // so where it is in the later one.
    std::optional<qsizetype> keptAt(qsizetype oldPos) const;

    static TaskListChange between(const QList<TaskItem>& before, const QList<TaskItem>& after, qsizetype limit);
    // The same, with the limit past which one pass over every task is
    // cheaper than following the touched ones: an eighth of the later list.
    static TaskListChange between(const QList<TaskItem>& before, const QList<TaskItem>& after) {
        return between(before, after, after.size() / 8);
    }
};

}  // namespace qiro
