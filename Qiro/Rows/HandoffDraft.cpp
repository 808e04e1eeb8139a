#include "Qiro/Rows/HandoffDraft.h"

namespace qiro {

bool HandoffDraft::awaitsOwner() const {
    const AgentHandoff::Outcome* outcome = flow.outcome();
    return outcome && (outcome->as<AgentHandoff::Outcome::Ready>() || outcome->as<AgentHandoff::Question>() ||
                       outcome->as<AgentHandoff::Outcome::Suggest>());
}

}  // namespace qiro
