#pragma once
// What a recovery file holds that the store does not, and how it comes back.
//
// A recovery file is the whole document as it was when Qiro could not save it
// (written at quit, or on every change while saving was paused). The store on
// disk is older: it lacks what the file added and holds older versions of
// what the file changed. Bringing the file back therefore takes every row of
// the file (matched by id) over the store's row of the same id, adds the rows
// the store lacks, and keeps every row only the store has: it never makes
// copies of what is already there, and it never drops anything (a row the
// lost session deleted comes back rather than a newer one going).
//
// `unsavedChanges` counts what quitting would lose: the rows that differ
// between the document last written and the current one.
//
// Pure functions of plain values; any thread.

#include "QiroCore/Store/Snapshot.h"

namespace qiro {

struct UnsavedChanges {
    int tasks = 0;       // tasks added, changed or removed
    bool other = false;  // anything else differs (projects, comments, settings, ...)
    bool any() const { return tasks > 0 || other; }
};

UnsavedChanges unsavedChanges(const Snapshot& written, const Snapshot& current);

// `current` with the rows of `recovered` brought back as described above. The
// label list gains the recovered labels; tasks' labels are left for the caller
// to make canonical. Settings (reminder settings, reset-subtasks, About me)
// take the recovered values.
Snapshot withRecoveredRows(const Snapshot& current, const Snapshot& recovered);

}  // namespace qiro
