#pragma once
// The tool context of the application's state now: the store, the
// conversation's last list, the task open in the side pane, ticked
// completions, the turn's read ids, the hand-off drafts, the assistant's
// tasks, the owner's test of "needs you" and the saved filters.
//
// Main thread only.

#include "QiroCore/Assistant/TalkToolContext.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

namespace qiro {

struct TalkReach;
class TalkHandoffRoute;

// The model must outlive the context (it captures the model for `needsYou`).
TalkToolContext talkToolContext(const TalkReach& reach, const TalkHandoffRoute& handoffs,
                                const std::optional<QList<QUuid>>& lastResultIDs = std::nullopt,
                                const QSet<QUuid>& resolvedToolIDs = {});

}  // namespace qiro
