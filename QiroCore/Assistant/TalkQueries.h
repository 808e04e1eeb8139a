#pragma once
// The task queries of the assistant: the tasks a query intent selects (the same
// tasks in the same order wherever it is asked), the one task the owner's words
// name by its title, and small predicates over tasks, day blocks and hand-off
// state that the local actions and their Undo share.
//
// Reads the store on the main thread; the application state comes as values.

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro {

struct Snapshot;

namespace TalkQueries {

// The tasks the query intent selects, in TalkIntent::matchingTasks order. The
// needs-you, assistant and ready id sets are worked out only for the statuses
// (and holders) that read them.
QList<TaskItem> matchingTasks(const TalkIntent& intent, const TalkToolContext& context);
QList<QUuid> matchingTaskIDs(const TalkIntent& intent, const TalkToolContext& context);

// The one task whose title the text holds as whole words (case, diacritics and
// widths ignored), outside archived projects: completed tasks for
// `taskUncomplete`, open ones otherwise (all when none fits); the longest title
// wins, unless some other candidate's title is not inside it (ambiguous: none).
std::optional<TaskItem> taskNamedIn(const QString& text, AppCommandRegistry::Action action, const Store& store);

// Whether the folded `text` holds the folded `phrase` not touching a letter,
// digit or "_" on either side: the answer TalkMatch::containsWord gives for
// folded input, without compiling a pattern per phrase.
bool containsWholePhrase(QStringView foldedText, QStringView foldedPhrase);

// The folded titles of the store's tasks, in snapshot order. Kept per thread
// for the task list they were made from (holding it, so a change of the store
// makes a new list and the next call folds again). Use the reference at once.
const QStringList& foldedTitles(const Store& store);

// The task exists and its project is not archived.
bool isLiveTask(const QUuid& id, const Store& store);
// Every task block of the document, in order, of one of the tasks; placeholders never.
QList<DayBlock> dayBlocksOfTasks(const QList<QUuid>& ids, const Snapshot& snapshot);
// A task block of one of the tasks.
bool blockBelongsToTasks(const DayBlock& block, const QList<TaskItem>& tasks);
// The task's draft finished as ready; without a draft its sample row is ready;
// without either its result carries the outcome ready.
bool taskIsReady(const TaskItem& task, const TalkToolContext& context);

}  // namespace TalkQueries

}  // namespace qiro
