#pragma once
// The answer to "Which task do you mean?": when the words fit several tasks the
// program lists the candidates and holds a pick (a TalkPending with
// `confirmation` false). The owner answers by typing ("the second one",
// "first", "3", or the task's title) or by choosing a listed row, which counts
// as typing its number.
//
// The pure half lives here: making the pick, deciding whether a reply answers
// it and which task it chooses, checking that task is still what was listed,
// and the intent to run for it. Settling the pick, opening the task and running
// the intent is the application's.
//
// A reply equal to a candidate's title picks that candidate before anything
// else, and ordinals count only as whole words, so a task called "Plastic bags"
// or "First aid kit" is chosen by its title, not read as "last" or "first".
//
// Reads the store on the main thread.

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkPending.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro::TalkChoice {

// "Which task do you mean?"
const QString& questionText();
// "That choice changed; please ask again."
const QString& changedText();

// The pick over `ids` (in display order): a new id, the intent, the ids, the
// store's tasks of them (missing ones skipped), confirmation false.
TalkPending makePick(const TalkIntent& intent, const QList<QUuid>& ids, const Store& store);

struct Reply {
    enum class Kind {
        notAnswer,  // the words are no answer: treat them as usual, the pick stays
        chosen,     // one listed task, unchanged since
        changed,    // an answer that no longer fits: clear the pick, say changedText
    };
    Kind kind = Kind::notAnswer;
    std::optional<TaskItem> task;  // the chosen task
    QString resultLine;            // "Chosen: " + the title
};

// How the reply answers the pick. `intent` gives the selection's other fields
// (an empty intent is fine).
Reply resolveChoiceReply(const TalkPending& pick, const TalkIntent& intent, const QString& reply, const Store& store);
// The reply typed for choosing a listed row: its 1-based position as digits;
// none when the id is not a candidate.
std::optional<QString> candidateReply(const TalkPending& pick, const QUuid& id);

// What the chosen pick runs: the pick's intent with selection all; an action
// intent other than open becomes one operation (taskComplete, taskDue or
// agentStart, scope last, the intent's date as its value). `opens`: an open
// action, which opens the task in the side pane instead.
struct Run {
    bool opens = false;
    TalkIntent intent;
};
Run runFor(const TalkPending& pick);

}  // namespace qiro::TalkChoice
