#pragma once
// Turning the loose names of an operation into concrete records before any
// handler touches the store: the task set it acts on, the one project or section
// a name designates and on/off values; the guard that refuses stale or invented
// task ids; the owner-word tests ("all", "them") other parts consult; and the
// small batch tests and lookups the dispatcher applies to a step.
//
// Names compare by the localized case-insensitive comparison of whole names
// (`sameNameIgnoringCase`): letter case ignored, nothing else, nothing trimmed
// unless a step says so. A failure is always a TalkToolFailure carrying the
// sentence for the owner; the intent's own selection failure
// (TalkIntent::Failure) is the only other error that passes through.
//
// Reads the store on the main thread; the application state comes as values.

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace qiro::TalkResolution {

using Action = AppCommandRegistry::Action;

// The ids the operation acts on: explicit ids (guarded), else the task chat's
// own set, else the intent's selection of the candidates, else the scope's base
// list (named, last, open, query) narrowed by project and section, selected and
// checked fresh. The list may be empty; callers decide what that means.
QList<QUuid> resolveTaskSet(const TalkOperation& operation, const TalkIntent& intent,
                            const std::optional<QList<QUuid>>& candidates, const std::optional<QUuid>& taskChatID,
                            const TalkToolContext& context);
// Inside one task's chat: the named subtask, the chat's app-wide references or
// the task itself, selected and checked to belong to the chat.
QList<QUuid> resolveTaskChatSet(const TalkOperation& operation, const TalkIntent& intent, const QUuid& taskID,
                                const std::optional<QList<QUuid>>& candidates, const TalkToolContext& context);
// The stale-set guard: the ids unchanged when they are not empty, at most 100
// without candidates, distinct, all allowed (the candidates, else the turn's
// read ids), existing, outside archived projects and not completing; else
// "Find those tasks again before changing them.".
QList<QUuid> requireFreshSet(const QList<QUuid>& ids, const std::optional<QList<QUuid>>& candidates,
                             const TalkToolContext& context);

// The one project of that name among the live ones (the Inbox always, archived
// ones when asked).
Project resolveProject(const QString& name, bool includeArchived, const Store& store);
// The one section the operation's `target` (else `section`) names, of any
// project, archived or not, within the project its `project` names when given.
ProjectSection resolveSection(const TalkOperation& operation, const Store& store);
// "true", "yes", "on", "enable", "enabled" or their opposites, case ignored,
// nothing trimmed; else "Should that be on or off?".
bool resolveOnOff(const QString& value);
// resolveOnOff without the failure.
std::optional<bool> onOffValue(const QString& value);

// A run of letters of the lower-cased text equals one of the words.
bool containsAnyWord(const QString& text, const QStringList& words);
// "all", "every", "each", "both" as words.
bool asksForAll(const QString& text);
// "them", "those", "these" as words.
bool refersToThem(const QString& text);

// Access history or control, or confirmation dialog, in catalogue order.
QList<Action> standaloneActions();
bool containsAction(const QList<TalkOperation>& operations, const QSet<Action>& actions);
// taskDuplicate, projectDuplicate, labelRename or sectionMove among them.
bool containsCopyOrMove(const QList<TalkOperation>& operations);
// Every operation is a taskCreate (true for none).
bool onlyCreates(const QList<TalkOperation>& operations);
// The task ids of the task blocks, in block order.
QList<QUuid> plannedTaskIDs(const QList<DayBlock>& blocks);
// The ids that still name a task, in order.
QList<QUuid> existingTaskIDs(const QList<QUuid>& ids, const Store& store);
// The items whose id is one of the rows', in list order.
QList<Project> itemsNamedByRows(const QList<Project>& projects, const QList<TalkEntityRow>& rows);
QList<ProjectSection> itemsNamedByRows(const QList<ProjectSection>& sections, const QList<TalkEntityRow>& rows);

// The sentences.
inline constexpr const char16_t* kStaleIDs = u"Find those tasks again before changing them.";
inline constexpr const char16_t* kNoList = u"Which list or task do you mean? Show the tasks again first.";
inline constexpr const char16_t* kSetChanged = u"That set has changed; show the tasks again before changing them.";

}  // namespace qiro::TalkResolution
