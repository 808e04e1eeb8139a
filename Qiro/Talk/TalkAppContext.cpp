#include "Qiro/Rows/RowInputs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkAppContext.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkState.h"

#include <QSet>

namespace qiro {

TalkToolContext talkToolContext(const AppModel& model, const TalkHandoffRoute& handoffs,
                                const std::optional<QList<QUuid>>& lastResultIDs, const QSet<QUuid>& resolvedToolIDs) {
    TalkToolContext context(model.store());
    context.lastResultIDs = lastResultIDs;
    context.openTask = model.sidePane()->openTask();
    context.pendingCompletions = model.completion()->pendingCompletions();
    context.resolvedToolIDs = resolvedToolIDs;
    context.handoffDrafts = handoffs.drafts();
    context.agentTaskIDs = model.rows()->agentTaskIDs();
    for (auto it = context.handoffDrafts.cbegin(); it != context.handoffDrafts.cend(); ++it)
        context.agentTaskIDs.insert(it.key());
    context.savedFilters = model.page()->savedFilters();
    // The words "yes", "no" and "cancel" read against the change that waits.
    if (const std::optional<TalkPending>& pending = model.talk()->archive().pending())
        context.pendingConfirmation = pending->confirmation;
    const AppModel* owner = &model;
    context.needsYou = [owner](const TaskItem& task) { return owner->rows()->taskNeedsYou(task); };
    return context;
}

}  // namespace qiro
