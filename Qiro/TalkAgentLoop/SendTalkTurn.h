#pragma once
// The conversation's turn run end to end: it builds the turn's documents,
// runs the agent loop on the route's step function, hands a single-step
// answer to the action runner and reports a failure on the conversation.
//
// Main thread only.

#include "Qiro/Talk/TalkTurn.h"
#include "QiroCore/Foundation/CancelToken.h"

#include <qcoro/qcorotask.h>

namespace qiro {

// The turn; started by TalkSession::sendTalk, which keeps `job` in TalkState.job.
QCoro::Task<> sendTalkRequest(TalkTurnInputs inputs, CancelToken cancel, quint64 generation);

}  // namespace qiro
