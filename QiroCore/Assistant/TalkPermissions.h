#pragma once
// Whether the owner's own words for a turn permit an action, and the other
// tests that read intent straight from the owner's words: a confirmation or
// cancel reply, a question only, a request to stop the assistant or to mark
// something complete, a model reply that refuses.
//
// The tests are literal, never semantic: the words are lower-cased and cut into
// clauses at " and " and ";", and a clause asks for an action when its lead word
// (its first letter-word after the courtesy words "please", "can", "could",
// "would", "you", "kiv") is in the action's fixed verb list; a few fixed phrases
// and regular expressions complete them. Apostrophes split words ("don't" gives
// "don" and "t").
//
// Words are data, never permission beyond what they literally ask: the
// external, dialog, settings and agent actions are permitted only when the
// words ask for that very action and name it (`requiresOwnWords`,
// TalkActionNames: "turn on dark mode" names the appearance, "open the Work
// project" names no setting); the dispatcher holds anything else for the
// owner's yes.
//
// Pure functions of text and the action catalogue; any thread.

#include "QiroCore/Assistant/AppCommandRegistry.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace qiro::TalkPermissions {

using Action = AppCommandRegistry::Action;

// The three completion actions: taskComplete, taskCompleteForever, taskCompleteReset.
const QSet<Action>& completionActions();

// The runs of letters of a text, in order; views into `text`.
QList<QStringView> letterWords(QStringView text);
// The lower-cased text cut at every " and ", each piece at every ";". Pieces keep
// their spaces; empty pieces stay.
QStringList clauses(const QString& text);
// The first letter-word of the lower-cased text after the courtesy words; none
// when no word remains.
std::optional<QString> leadWord(const QString& text);
// Whether the first letter-word of the lower-cased text, after dropping leading
// "please", "can", "could", "would", "you", "kiv", is in `words`; false when no
// word remains.
bool startsWithWord(const QString& text, const QStringList& words);

// The lead words that ask for the action; empty for `confirm` (a phrase test).
const QStringList& verbs(Action action);

// Whether the text asks for the action by its verbs or phrases.
bool wordsAskFor(Action action, const QString& text);
// wordsAskFor for some action of the catalogue, tried in catalogue order.
bool wordsAskForAnyAction(const QString& text);
// A clause leads with "stop", "cancel", "halt" or "quit", or with "take" and
// holds "back" — unless the whole text asks to complete.
bool wordsAskToStop(const QString& text);
// Asks to mark something complete; negated forms ("not done yet") never do.
bool wordsAskToComplete(const QString& text);
// Only asks to see or to know something.
bool isReadOnlyRequest(const QString& text);
// The model's reply holds a refusal phrase ("can't", "unable", ...).
bool replyRefuses(const QString& reply);

// The quoted names of the words, in order, without their quote marks: straight
// or typographic double quotes, and straight single quotes not touching a letter.
QStringList quotedNames(const QString& words);
// The words with every quoted name replaced by " task " (unchanged without one).
QString withoutQuotedNames(const QString& words);

// The actions the words must ask for themselves before anything permits them:
// catalogue access external, confirmation dialog, a raw value beginning with
// "settings" or "agent". Read from the catalogue.
bool requiresOwnWords(Action action);
// The actions a read-only request permits: navigation access, raw values
// beginning with "view", and the four collapse and layout actions.
bool allowedForReadOnly(Action action);

// Whether the owner's words permit the action.
bool ownerAsked(Action action, const QString& words);

}  // namespace qiro::TalkPermissions
