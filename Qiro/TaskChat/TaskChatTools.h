#pragma once
// The word tests the task chat's tools use to scope a change to one task:
// whether the owner speaks of the subtasks, picks one by its place ("the
// second one"), and whether an operation is a plain edit of the open task.
//
// Pure functions; any thread.

#include <QString>

namespace qiro {

class TalkOperation;

namespace TaskChatTools {

// "them", "those", "these" as words, or subtask words ("subtasks", "children",
// "the second one").
bool mentionsSubtasks(const QString& text);
// "<ordinal> one|subtask|child|call" in the lower-cased text.
bool mentionsOrdinalPick(const QString& ordinal, const QString& lowercased);
// Scope open and not a creation, confirm, cancel, undo or proposal.
bool isOpenTaskEdit(const TalkOperation& operation);
// The model declines ("can't", "unable", ...).
bool declines(const QString& reply);
// Calls, phone or dialling are spoken of.
bool speaksOfCalls(const QString& text);
// Any of the words as a whole word (runs of letters, lower-cased).
bool hasWholeWord(const QString& text, const QStringList& words);

}  // namespace TaskChatTools

}  // namespace qiro
