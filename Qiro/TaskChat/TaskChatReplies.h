#pragma once
// The task chat's fixed words: the quick answers to a few questions about one
// task (its due date, priority, notes, what is left of its subtasks), the
// one-line confirmations of applied operations, and the tests that route a
// message (an undo request, words that need the model, a task edit).
//
// Pure functions over the store; main thread (the store's).

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/OwnerRequest.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class Store;
class TalkOperation;
class TaskItem;

namespace TaskChatReplies {

// Lower case, ’ as ', words of letters and apostrophes joined by single blanks.
QString normalizedPhrase(const QString& text);

// The quick answer to a fixed question about the task; none otherwise (and
// for "what's left" on a task without subtasks).
std::optional<QString> quickAnswer(const QString& text, const QUuid& taskID, const Store& store);

// A question ("?" at the end or a question word first) or words that tell Kiv
// to change something, as the owner's request reads them.
bool needsModel(const OwnerRequest& owner);

// The action begins with "task" and is not taskUncomplete.
bool isTaskEditAction(AppCommandRegistry::Action action);

// The sentence for one applied operation (the task read after the change).
QString confirmation(const TalkOperation& operation, const TaskItem& task, const Store& store);
// The sentences for the operations joined by blanks; "Done." for a task gone.
QString confirmationText(const QList<TalkOperation>& operations, const QUuid& taskID, const Store& store);

}  // namespace TaskChatReplies

}  // namespace qiro
