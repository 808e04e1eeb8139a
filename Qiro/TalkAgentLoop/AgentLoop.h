#pragma once
// The agent loop of one assistant turn: up to six model steps through the
// caller's step function, each reply decoded as an intent (marked as coming
// from the model), reads fed back as tool results, changes passed through
// the guards to the dispatcher, and the turn recorded as one reply with one
// Undo (`finishAgentTurn`). A reply that needs no read and comes before any
// read is handed back to the caller instead.
//
// Limits: six step calls whatever happens (parse retries count); the last six
// tool results are sent; a request over 120,000 UTF-8 bytes is not sent. A
// parse failure is retried once with a note when the failed request had no
// note and was not the sixth. Any other failure ends the run: after a read or
// a change the turn is finished with the failure's sentence (a tool failure's
// own, else the generic one); before anything the failure goes to the caller.
//
// Main thread; the run holds the reach and throws Cancelled once its owner is
// gone or the token is cancelled (checked before each
// request and after each reply).

#include "Qiro/Talk/TalkLoopReach.h"
#include "Qiro/Talk/TalkStep.h"
#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkMessage.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <qcoro/qcorotask.h>

#include <optional>

namespace qiro {


// `owner`: the owner's words, read once when they were sent; every decision of the turn reads it.
QCoro::Task<std::optional<TalkIntent>> runAgentSteps(Json base, OwnerRequest owner, std::optional<QUuid> taskID,
                                                     TalkStep step, TalkLoopReach reach, CancelToken cancel);

// Records a turn that read or changed something: one message (the last change
// message's, or a new one) with the merged effect, the turn's tasks and the
// joined texts; in the transcript for a Talk turn, as the task's record for a
// task chat. Nothing when there are neither tool results nor change messages.
void finishAgentTurn(const std::optional<QString>& reply, const QList<Json>& toolResults,
                     const QList<TalkMessage>& changeMessages, const QList<QUuid>& listedIDs,
                     const TalkRecordReach& reach, const std::optional<QUuid>& taskID);

// The effects of these messages as one Undo: the first's before side, the
// last's after side, the store deltas merged, hand-offs united, the agent-undo
// entries combined under a new key. None when no message has an effect.
std::optional<TalkEffect> mergedEffect(const QList<TalkMessage>& messages, const TalkRecordReach& reach);

}  // namespace qiro
