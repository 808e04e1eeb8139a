#include "Qiro/TalkAgentLoop/AgentTurns.h"

#include "Qiro/Talk/TalkToolCalls.h"
#include "Qiro/Talk/TalkTurn.h"
#include "Qiro/Talk/TalkTurnReach.h"
#include "Qiro/TalkAgentLoop/SendTalkTurn.h"

namespace qiro {

AgentTurns::AgentTurns(std::shared_ptr<const TalkTurnReach> reach, TalkToolCalls& tools)
    : m_reach(std::move(reach)), m_tools(tools) {}

void AgentTurns::startTurn(TalkTurnInputs inputs, CancelToken cancel, quint64 generation) {
    inputs.reach = m_reach;
    sendTalkRequest(std::move(inputs), std::move(cancel), generation);
}

void AgentTurns::runActionIntent(const TalkIntent& intent, const OwnerRequest& owner) {
    m_tools.runActionIntent(m_reach->loop, intent, owner);
}

}  // namespace qiro
