#include "Qiro/HandoffState/HandoffDraft.h"

namespace qiro {

HandoffDraft::HandoffDraft(QString originalDescription, QString targetDescription, double uptime)
    : workStageChangedAt(uptime),
      token(QUuid::createUuid()),
      m_originalDescription(std::move(originalDescription)),
      m_targetDescription(std::move(targetDescription)) {}

bool HandoffDraft::awaitsOwner() const {
    const AgentHandoff::Outcome* outcome = flow.outcome();
    if (!outcome)
        return false;
    return outcome->as<AgentHandoff::Outcome::Ready>() || outcome->as<AgentHandoff::Question>() ||
           outcome->as<AgentHandoff::Outcome::Suggest>();
}

}  // namespace qiro
