#include "Qiro/Talk/TalkAppContext.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/HandoffState/RowHandoffRules.h"
#include "Qiro/Talk/TalkReach.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkState.h"

#include <QSet>

namespace qiro {

TalkToolContext talkToolContext(const TalkReach& reach, const TalkHandoffRoute& handoffs,
                                const std::optional<QList<QUuid>>& lastResultIDs, const QSet<QUuid>& resolvedToolIDs) {
    TalkToolContext context(reach.store);
    context.lastResultIDs = lastResultIDs;
    context.openTask = reach.sidePane.openTask();
    context.pendingCompletions = reach.completion.pendingCompletions();
    context.resolvedToolIDs = resolvedToolIDs;
    context.handoffDrafts = handoffs.drafts();
    context.agentTaskIDs = reach.handoffInputs.agentTaskIDs();
    for (auto it = context.handoffDrafts.cbegin(); it != context.handoffDrafts.cend(); ++it)
        context.agentTaskIDs.insert(it.key());
    context.savedFilters = reach.page.savedFilters();
    // The words "yes", "no" and "cancel" read against the change that waits.
    if (const std::optional<TalkPending>& pending = reach.talk.archive().pending())
        context.pendingConfirmation = pending->confirmation;
    context.needsYou = [&store = reach.store, &state = reach.handoffState](const TaskItem& task) {
        return taskNeedsYou(task, store, state.facts());
    };
    return context;
}

}  // namespace qiro
