#include "Qiro/Handoff/ModelCompletionHandoffs.h"

#include "Qiro/Model/AppModel.h"

namespace qiro {

std::optional<AgentHandoff> ModelCompletionHandoffs::draftFlow(const QUuid& taskID) const {
    if (const std::optional<HandoffDraft> draft = m_model.handoffDraft(taskID))
        return draft->flow;
    return std::nullopt;
}

void ModelCompletionHandoffs::removeDraftFinishedDone(const QUuid& taskID) {
    const std::optional<HandoffDraft> draft = m_model.handoffDraft(taskID);
    const AgentHandoff::Outcome* outcome = draft ? draft->flow.outcome() : nullptr;
    if (outcome && outcome->as<AgentHandoff::Outcome::Done>())
        m_model.storeHandoffDraft(taskID, std::nullopt);
}

void ModelCompletionHandoffs::holdForCompletion(const QUuid& taskID, bool forever) {
    m_model.setCompletionHolds(taskID, m_model.holdCompletion(taskID, forever));
}

void ModelCompletionHandoffs::releaseHolds(const QUuid& taskID) {
    m_model.releaseHolds(taskID);
}

}  // namespace qiro
