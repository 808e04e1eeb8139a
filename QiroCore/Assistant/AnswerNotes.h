#pragma once
// Keeping the assistant's answer on a task in the task's notes: which answer
// a task has (its own result, else the latest comment that kept one), when a
// proposed description is really the answer notes, and writing a description
// so that the answer notes go through the store's answer-keeping write (which
// also records where the notes stand and the answer's comment).
//
// The cleaning and composition of the notes are TaskAnswerNotes'. Reads and
// writes the store on the main thread; nothing fails.

#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Model/TaskResult.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class Store;

// The last of `comments` (in stored order) that kept a result.
std::optional<Comment> latestResultComment(const QList<Comment>& comments);
// The task's own result, else the result the latest of its comments kept; none
// for a task the store does not hold and no such comment.
std::optional<TaskResult> taskAnswerResult(const Store& store, const QUuid& taskID);
// The description a proposal shows: the answer notes when the task has an
// answer and the owner's words ask to keep it (or the text already carries
// it), else the text combined with the current description as the words ask
// (a blank line between).
QString answerNotesProposal(const QString& proposed, const QString& words, const TaskItem& task, const Store& store);
// Writes `text` as the task's description; exactly the answer notes (of an
// answer that cleans to something) are kept through Store::keepAnswerInNotes.
// A task the store does not hold is left alone.
void setTaskDescriptionKeepingAnswer(Store& store, const QString& text, const QUuid& taskID);

}  // namespace qiro
