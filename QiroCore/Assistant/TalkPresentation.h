#pragma once
// How a stored assistant message is shown: re-worded against the live store
// every time (answers to questions from the store now, entity rows relabelled,
// repeated task ids and stale chips dropped, the text cleaned, plain task lists
// replaced by a live one-sentence summary). Never written back.
//
// The message record belongs to the conversation; this takes the fields it
// reads and gives back the four it replaces (text, tasks, chips, entities).
//
// Reads the store on the main thread; changes nothing.

#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkToolContext.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro::TalkPresentation {

struct Outcome {
    bool owner = false;
    QString text;
    QList<QUuid> tasks;
    QList<QUuid> chips;
    std::optional<QString> resultKind;  // "query", "action", "outcome", "choice", ...
    std::optional<QList<TalkEntityRow>> entities;
    bool asksSomething = false;  // carries a confirmation, a pick or a proposal
    std::optional<TalkIntent::Field> field;
};

// The five texts never replaced by a summary.
const QStringList& fixedConfirmationTexts();

// The message as shown.
Outcome presentOutcome(const Outcome& message, const TalkToolContext& context);
// "You have three Home tasks: one is finished, one needs you and one is due
// tomorrow."; "Those tasks are no longer here." when none is left.
QString taskListSummary(const QList<QUuid>& ids, const TalkToolContext& context);
// The count in words in the collation locale ("three"), its digits when the
// locale spells none.
QString spelledCount(qsizetype count);

}  // namespace qiro::TalkPresentation
