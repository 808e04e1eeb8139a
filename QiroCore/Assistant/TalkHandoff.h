#pragma once
// What the assistant's tools read of a task's hand-off draft: the token that
// names one run and the run's flow. The application keeps the drafts; it hands
// the tools these two fields per task id, so the tools stay plain functions.
//
// Plain values and pure functions; any thread.

#include "QiroCore/Model/AgentHandoff.h"

#include <QHash>
#include <QSet>
#include <QUuid>

namespace qiro {

struct TalkHandoff {
    QUuid token;
    AgentHandoff flow;

    // Working, or finished with the outcome ready, question or suggest.
    bool isOpen() const { return flow.isOpen(); }
    // Finished with the outcome ready, question or suggest: the owner has to act.
    bool awaitsOwner() const;

    friend bool operator==(const TalkHandoff& a, const TalkHandoff& b) { return a.token == b.token && a.flow == b.flow; }
};

// Drafts by task id; a task without an entry has no draft.
using TalkHandoffs = QHash<QUuid, TalkHandoff>;

// The entries whose draft is open.
TalkHandoffs openHandoffDrafts(const TalkHandoffs& drafts);
// The entries whose draft is no longer open: finished as yours or done, or taken
// back. Their ids tell `PageViewRules::isKivWork` that the task is the owner's again.
TalkHandoffs filteredHandoffDrafts(const TalkHandoffs& drafts);
// The ids of those drafts.
QSet<QUuid> closedHandoffIDs(const TalkHandoffs& drafts);

// Whether the task's draft differs between `before` and `now`: by flow first (a
// missing draft is a flow of its own; finished flows compare by outcome), then
// by token (both missing, or equal, is unchanged).
bool handoffChanged(const TalkHandoffs& before, const QUuid& taskID, const TalkHandoffs& now);

}  // namespace qiro
