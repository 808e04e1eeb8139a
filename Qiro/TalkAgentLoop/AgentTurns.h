#pragma once
// The conversation's turns and at-once intents, run over the turn's reach with
// the assistant's tools. The root makes one once the reach exists and hands it to the
// conversation, which was made before the reach could be.
//
// Main thread only; the tools outlive it.

#include "Qiro/Roles/TalkTurnRunner.h"

#include <memory>

namespace qiro {

class TalkToolCalls;
struct TalkTurnReach;

class AgentTurns final : public TalkTurnRunner {
public:
    AgentTurns(std::shared_ptr<const TalkTurnReach> reach, TalkToolCalls& tools);

    void startTurn(TalkTurnInputs inputs, CancelToken cancel, quint64 generation) override;
    void runActionIntent(const TalkIntent& intent, const OwnerRequest& owner) override;

private:
    std::shared_ptr<const TalkTurnReach> m_reach;
    TalkToolCalls& m_tools;
};

}  // namespace qiro
