#pragma once
// Whether the tasks a step would change are the tasks the owner's words point
// at. A model reads the store and writes the task ids of its own operations, so
// its choice of tasks is data, never permission: the step may act on its own
// only on tasks the owner named by title, or on tasks the owner points at
// without a title (the list the conversation showed, the task open in the side
// pane, the task whose chat the words were typed in, a project or label the
// words name together with "all"). Two tasks sharing a title the owner named
// are a question ("Which task do you mean?"); any other task waits for the
// owner's yes.
//
// Titles are matched as TalkQueries::taskNamedIn matches them (whole words,
// case, diacritics and widths ignored, outside archived projects, the
// completion state the action wants), except that every title the words hold
// counts, not only the longest, and a title that only stands inside a longer
// named title is not counted (the longer one was named).
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/AppCommandRegistry.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro {

class Store;

namespace TalkOwnerTasks {

// What the owner can point at without naming a title.
struct Pointed {
    std::optional<QList<QUuid>> lastResultIDs;  // the list the conversation showed last
    std::optional<QUuid> openTask;              // the task open in the side pane
    std::optional<QUuid> chatTask;              // the task whose chat the words were typed in
    QList<QUuid> chatReferences;                // the tasks that chat's last reply listed
};

// The tasks the words name by title, one group per title (tasks sharing a
// title form one group), in snapshot order.
QList<QList<QUuid>> namedTaskGroups(const QString& words, AppCommandRegistry::Action action, const Store& store);

struct Verdict {
    enum class Kind {
        fits,      // every task is one the owner's words point at
        whichTask, // the owner named a title several tasks share: ask which
        needsYes,  // some task is the model's choice alone: wait for the owner's yes
    };
    Kind kind = Kind::fits;
    QList<QUuid> candidates;  // whichTask: the tasks sharing the named title, in snapshot order
    QString title;            // whichTask: that title, as the first candidate spells it
};

// The verdict on a step's tasks for one action. No tasks: fits.
Verdict check(const QList<QUuid>& ids, const QString& words, AppCommandRegistry::Action action, const Pointed& pointed,
              const Store& store);

}  // namespace TalkOwnerTasks

}  // namespace qiro
