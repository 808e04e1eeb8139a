#pragma once
// The pure half of the local action intents, their Undo and the answers about
// one task: the catalogue action of an intent's action and the fixed sentences
// of the local path; whether a reply's local change or created tasks can still
// be undone; the one-field answer about a task, the match count sentence and the
// tasks a reply lists.
//
// Running an intent (changing the store, handing tasks off, appending the reply)
// and undoing one is the application's; it reads its state into these.
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkChange.h"
#include "QiroCore/Assistant/TalkHandoff.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro {

class Store;

namespace TalkActions {

// MARK: Local action intents

// complete -> taskComplete, reschedule -> taskDue, start -> agentStart, open ->
// viewOpen; none for `none` (refused).
std::optional<AppCommandRegistry::Action> catalogueAction(TalkIntent::Action action);
// "Completed 1 task.", "Rescheduled 3 tasks.", "Started 2 tasks."; empty for none and open.
QString localChangeText(TalkIntent::Action action, qsizetype count);
// The reply of a start on the local model (no hosted model key).
const QString& startedLocallyText();
// A chat reply that asks which task(s) the owner means ("which tasks?", any case).
bool asksWhichTasks(const QString& reply);
// "forever" or "reset" as a word: a completion the dispatcher must handle.
bool asksForeverOrReset(const QString& words);

// The fixed answers of the local path.
inline constexpr const char16_t* kWhichTasks = u"Which tasks do you mean?";
inline constexpr const char16_t* kWhichTaskAndChange = u"Which task and change do you mean?";
inline constexpr const char16_t* kNoTasksToChange = u"No tasks to change.";
inline constexpr const char16_t* kSetChanged = u"That set has changed; show the tasks again before changing them.";
inline constexpr const char16_t* kWhichTaskToStop = u"Which task should Kiv stop?";
inline constexpr const char16_t* kNoTasksChanged = u"No tasks changed.";
inline constexpr const char16_t* kOpened = u"Opened.";
inline constexpr const char16_t* kUndone = u"Undone.";

// MARK: Local changes and their Undo

// The task still holds what the change gave it: complete keeps the store's
// completion change and the after copy's completedAt, status and due;
// reschedule its due and start; start an open draft with the recorded token.
bool changeStillHolds(const TaskItem& after, const TalkChange& change, const Store& store, const TalkHandoffs& drafts);
// Every created task still exists, equals its copy and has no hand-off draft.
bool createdStillUndoable(const QList<TaskItem>& created, const Store& store, const TalkHandoffs& drafts);
// A reply without an effect can be undone: its created tasks decide when there
// are any; else its change, whose day blocks (as sets) and tasks must still be
// as it left them; without either, false. A reply with an effect asks
// TalkEffect::canRestore instead.
bool canUndoLocal(const QList<TaskItem>& created, const std::optional<TalkChange>& change, const Store& store,
                  const TalkHandoffs& drafts);

// MARK: Answers about one task

// The one-field answer about the one existing task of `tasks`; none for no
// field, `none`, or any other number of existing tasks.
std::optional<QString> oneTaskAnswer(const std::optional<TalkIntent::Field>& field, const QList<QUuid>& tasks,
                                     const Store& store);
// "No matching tasks.", "Here is 1 matching task.", "Here are N matching tasks."
// counting the ids the store still has (repeats count each time).
QString matchCountSentence(const QList<QUuid>& ids, const Store& store);
// The existing tasks of the reply, all when the owner asked to see all, else
// the first `displayLimit` (8 when absent).
QList<TaskItem> visibleTasks(const QList<QUuid>& tasks, const std::optional<std::int64_t>& displayLimit,
                             bool showAll, const Store& store);

}  // namespace TalkActions

}  // namespace qiro
