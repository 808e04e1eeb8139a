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

struct TalkReadReach;
class TalkHandoffRoute;

// The reach's objects must outlive the context (`needsYou` reads the store and drafts).
TalkToolContext talkToolContext(const TalkReadReach& reach, const TalkHandoffRoute& handoffs,
                                const std::optional<QList<QUuid>>& lastResultIDs = std::nullopt,
                                const QSet<QUuid>& resolvedToolIDs = {});

}  // namespace qiro
