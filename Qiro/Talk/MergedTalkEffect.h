#pragma once
// Several changes of one reply as one Undo: the first's before side, the
// last's after side, the store deltas merged, hand-offs united, the
// agent-undo entries the conversation keeps combined under a new key. The
// agent loop's turns and the direct runs' replies record their changes so.
//
// Main thread only (the conversation's state).

#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Assistant/TalkHandoff.h"
#include "QiroCore/Assistant/TalkMessage.h"

#include <QList>

#include <optional>

namespace qiro {

class HandoffState;
class TalkState;

// None when no message has an effect. `draftsNow`: the hand-off drafts as
// they are, which a combined agent-undo entry puts back to.
std::optional<TalkEffect> mergedEffect(const QList<TalkMessage>& messages, TalkState& talk,
                                       const TalkHandoffs& draftsNow);

// The hand-off drafts as the assistant reads them and its Undo keeps them.
TalkHandoffs talkHandoffDrafts(const HandoffState& drafts);

}  // namespace qiro
