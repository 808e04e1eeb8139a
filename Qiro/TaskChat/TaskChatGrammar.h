#pragma once
// The task chat's local grammar: plain edits of one task typed into its
// composer (a priority, done or reopened, a date, a move, a rename, subtasks,
// a label change, start or hand over) read without a model as a tools intent
// of one operation. Anything read only partly gives none and goes on.
//
// Pure functions of the words and the store (its date parser, clock and
// projects); main thread (the store's).

#include "QiroCore/Assistant/TalkIntent.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qiro {

class Store;

namespace TaskChatGrammar {

// The grammar; none when the words are a question, longer than 200
// characters, a compound request or no rule's whole match.
std::optional<TalkIntent> localIntent(const QString& message, const Store& store);

// The pattern must match the whole text, ignoring case: the whole match
// first, then every group; none without a match or for a bad pattern.
std::optional<QStringList> wholeMatch(const QString& pattern, const QString& text);

// Trimmed of blanks and line breaks, then of quotes ("'“”‘’), then of blanks again.
QString stripQuotes(const QString& text);

// The one active project (not archived, or the Inbox) of that name in any
// case, as stored; none for no or several.
std::optional<QString> projectNamed(const QString& name, const Store& store);

// Words the local rules leave to the model: the weekly review, several
// changes joined by " and ", " then " or ";", a read or a question.
bool isCompoundRequest(const QString& words);

}  // namespace TaskChatGrammar

}  // namespace qiro
