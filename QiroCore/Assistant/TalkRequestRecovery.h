#pragma once
// The requests answered without a model, or turned into one fixed tool call: a
// typed confirmation of a waiting change, "what can you do", a day-plan
// request, a handful of things Talk cannot do (each with a fixed explanation),
// a request to bring back the last deleted task, and "show me all of them".
//
// The pure half lives here: the normalised request, the patterns, the fixed
// answers and the decision which case applies. Acting on it (confirming,
// running the tool call, appending the answer) is the application's.
//
// The patterns are searched with default options (case-sensitive) in the
// normalised request, which is lower case.
//
// Pure functions; any thread.

#include <QString>
#include <optional>

namespace qiro::TalkRequestRecovery {

// "I can find and edit tasks, ..." (255 characters).
const QString& helpText();
// "There is no recent Talk deletion to restore."
const QString& nothingToRestoreText();
// "Which list do you mean? Show the tasks first."
const QString& noListText();

// Lower-cased, U+2019 made "'", white space, line breaks and punctuation
// trimmed from both ends, one leading "please ", "can you ", "could you " or
// "would you " removed (not trimmed again).
QString normalizedRequest(const QString& words);
// The explanation of the first refusal rule whose pattern the normalised request holds.
std::optional<QString> refusalAnswer(const QString& words);
// "bring back / restore (the|my) (last) task (that) i (just) deleted", whole request.
bool asksToRestoreLastDeletion(const QString& words);
// "show / list (me) all (of) them/those/these (tasks)", whole request.
bool asksToShowAll(const QString& words);
// Exactly "what can you do".
bool asksForHelp(const QString& words);

// The case that answers the words, in the order they are tried.
enum class Case {
    confirm,      // a confirmation waits and the words confirm it
    help,         // append helpText
    daySchedule,  // cancel a waiting confirmation, then run one daySchedule operation
    refusal,      // drop the waiting change, then append the refusal's answer
    restore,      // run undo when the last undoable reply deleted tasks, else nothingToRestoreText
    showAll,      // list the last listed tasks again, else noListText
    none,
};
struct Decision {
    Case which = Case::none;
    QString answer;  // the refusal's explanation
};
// `confirmsWaitingChange`: a confirmation waits and the owner's request is its plain yes.
Decision decide(const QString& words, bool confirmsWaitingChange);

}  // namespace qiro::TalkRequestRecovery
