#pragma once
// The outline a list page draws: top-level tasks in page order, each followed
// by its subtasks in child order, indented by depth. A subtask that matches
// the page pulls its unmatched ancestors in as context lines. Plain functions
// over the application model; main thread only.

#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QSet>
#include <QUuid>

namespace qiro {

struct PageSources;

struct TaskListEntry {
    TaskItem task;
    int depth = 0;
    bool match = true;  // among the page's matches; else the context line of a match below it
};

namespace TaskList {

// The entries of `tasks` in display order. Only tasks in `display` are listed
// (none when it is empty); a matching collapsed parent and a task with a
// hand-off draft keep their subtasks closed; every task at most once. The
// same question asked again while nothing it depends on changed (store
// revision, records, sets, order, drafts) gets the last outline back.
QList<TaskListEntry> entries(const PageSources& sources, const QList<TaskItem>& tasks, const QSet<QUuid>& matches,
                             const QSet<QUuid>& display);

// The same outline for the tasks a page shows: `entries` with `matches` the
// ids of `shown` and `display` those plus every ancestor of a shown subtask,
// worked out by store position without building either set (a list page of
// thousands asks this on every switch). Cached the same way.
QList<TaskListEntry> shownEntries(const PageSources& sources, const QList<TaskItem>& shown);

// The ids of `entries` that are in `ids`, in entry order.
QList<QUuid> matchingIDs(const QList<TaskListEntry>& entries, const QSet<QUuid>& ids);

}  // namespace TaskList

}  // namespace qiro
