#pragma once
// The rows a confirmation card lists (new subtasks, copies, the one project,
// section, label or saved filter a destructive change names) and the row a
// reply lists for a changed field or setting; the refusals of changes that may
// not be made at all; the two action classes that decide how a change is
// confirmed; and the small predicates and lookups the dispatcher applies.
//
// The hand-off guards are one shared rule, asked again when the change is
// applied: deleting a task, a project or a section (with its tasks) removes
// every task below it, so an open hand-off anywhere in that tree — completed
// tasks included — refuses the change, as moving a section does.
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkApplied.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkHandoff.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro::TalkPreviews {

using Action = AppCommandRegistry::Action;

// The catalogue's destructive and proposal actions, in catalogue order.
QList<Action> destructiveActions();
QList<Action> proposalActions();
bool isDestructive(const TalkOperation& operation);

// One "New subtask" row per value, titled as given, the parent's title as detail.
QList<TalkEntityRow> subtaskPreviewRows(const QUuid& parentID, const TalkOperation& operation, const Store& store);
// "New copy" rows of the task and its direct subtasks, detail "Duplicate".
QList<TalkEntityRow> copyPreviewRows(const QUuid& taskID, const Store& store);
// "New copy" rows of the project's open tasks, detail "Copy of <name>".
QList<TalkEntityRow> projectCopyPreviewRows(const Project& project, const QList<TaskItem>& tasks);
// The one row of a destructive entity change (none for the task actions), or a
// TalkToolFailure when the change may not be made.
QList<TalkEntityRow> entityPreviewRows(const TalkOperation& operation, const TalkToolContext& context);
// The "Change" row of a changed field or setting; none for other actions.
std::optional<TalkEntityRow> changePreviewRow(const TalkOperation& operation);
// The open tasks of the section the first row names, by childOrder (stable).
QList<QUuid> sectionArchiveTaskIDs(const QList<TalkEntityRow>& rows, const Store& store);

// MARK: Hand-off guards

// The open task is in the section and has an open hand-off.
bool sectionHasOpenHandoff(const TaskItem& task, const QUuid& sectionID, const TalkHandoffs& drafts);
// The task (completed or not) is filed under the project and has an open hand-off.
bool projectTaskHasOpenHandoff(const TaskItem& task, const QUuid& projectID, const TalkHandoffs& drafts);
// The task (completed or not) is in the section and has an open hand-off.
bool sectionTaskHasOpenHandoff(const TaskItem& task, const QUuid& sectionID, const TalkHandoffs& drafts);
// The ids and every subtask below them at any depth.
QSet<QUuid> withSubtasks(const QSet<QUuid>& ids, const Store& store);
// Some task of the project or of a project below it has an open hand-off.
bool projectTreeHasOpenHandoff(const QUuid& projectID, const Store& store, const TalkHandoffs& drafts);
// Some task of the section, or a subtask of one at any depth, has an open hand-off.
bool sectionTreeHasOpenHandoff(const QUuid& sectionID, const Store& store, const TalkHandoffs& drafts);
// The task or a subtask of it at any depth has an open hand-off.
bool taskTreeHasOpenHandoff(const QUuid& taskID, const Store& store, const TalkHandoffs& drafts);

inline constexpr const char16_t* kStopProjectAgents = u"Stop the project's agents before deleting it.";
inline constexpr const char16_t* kStopSectionAgentsDeleting = u"Stop the section's agents before deleting it.";
inline constexpr const char16_t* kStopSectionAgentsArchiving = u"Stop the section's agents before archiving it.";
inline constexpr const char16_t* kStopSectionAgentsMoving = u"Stop the section's agents before moving it.";
inline constexpr const char16_t* kStopTaskAgent = u"Stop the agent before deleting this task.";

// MARK: Checks and small predicates

// The store's section of the same id exists and equals it field by field.
bool sectionUnchanged(const ProjectSection& section, const Store& store);
// One of the task's labels is the name (case ignored).
bool taskHasLabel(const TaskItem& task, const QString& name);
// The task's section is the given one (both absent counts as equal).
bool taskInSection(const TaskItem& task, const std::optional<QUuid>& sectionID);
bool nameMatches(const Project& project, const QString& name);
bool nameMatches(const SavedFilter& filter, const QString& name);
// Inserts the id; true only the first time.
bool firstOccurrence(const QUuid& id, QSet<QUuid>& seen);
// firstOccurrence, and false when the store has no task with the id.
bool existingFirstOccurrence(const QUuid& id, QSet<QUuid>& seen, const Store& store);
// The task's id is listed and the store no longer has it.
bool removedFromStore(const TaskItem& task, const QList<QUuid>& ids, const Store& store);
// No task of the list has the task's id.
bool taskNotListed(const TaskItem& task, const QList<TaskItem>& tasks);
// The record with only those tasks that are kept, in order; a taskDuplicate keeps all.
TalkApplied restrictIDs(const TalkApplied& applied, const QSet<QUuid>& keep);
// The list, or none when empty.
std::optional<QList<QUuid>> nonEmptyIDs(const QList<QUuid>& ids);
// actionLabel of the operation's action.
QString operationLabel(const TalkOperation& operation);

}  // namespace qiro::TalkPreviews
