#include "Qiro/Talk/TalkAppContext.h"

#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/HandoffState/RowHandoffRules.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Roles/HeldCompletions.h"
#include "Qiro/Roles/SavedFilterShelf.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Talk/TalkReadReach.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkState.h"

#include <QSet>

namespace qiro {

TalkToolContext talkToolContext(const TalkReadReach& reach, const TalkHandoffRoute& handoffs,
                                const std::optional<QList<QUuid>>& lastResultIDs, const QSet<QUuid>& resolvedToolIDs) {
    TalkToolContext context(reach.store);
    context.lastResultIDs = lastResultIDs;
    context.openTask = reach.pane.openTask();
    context.pendingCompletions = reach.completions.pendingCompletions();
    context.resolvedToolIDs = resolvedToolIDs;
    context.handoffDrafts = handoffs.drafts();
    context.agentTaskIDs = reach.handoffInputs.agentTaskIDs();
    for (auto it = context.handoffDrafts.cbegin(); it != context.handoffDrafts.cend(); ++it)
        context.agentTaskIDs.insert(it.key());
    context.savedFilters = reach.filters.savedFilters();
    // The words "yes", "no" and "cancel" read against the change that waits.
    if (const std::optional<TalkPending>& pending = reach.talk.archive().pending())
        context.pendingConfirmation = pending->confirmation;
    context.needsYou = [&store = reach.store, &state = reach.handoffState](const TaskItem& task) {
        return taskNeedsYou(task, store, state.facts());
    };
    return context;
}

}  // namespace qiro
