#pragma once
// The least tool calls a conversation test needs: reads run the read tools on
// the store; every change is answered with one message saying it is not
// available yet (no effect, nothing changed); the action runner opens pages
// (through the entity tools' page opener) and searches, adds plain tasks, and
// answers anything else with the same sentence. The application uses the real
// tools (TalkTools). Main thread only.

#include "Qiro/Talk/TalkLoopReach.h"
#include "Qiro/Talk/TalkToolCalls.h"

namespace qiro {

class LeastTalkToolCalls final : public TalkToolCalls {
public:
    // "That change isn't available here yet."
    static const QString& unavailableText();

    QCoro::Task<void> applyToolCalls(const TalkLoopReach& loop, const TalkIntent& intent, const OwnerRequest& owner, bool confirmed,
                        const std::optional<QString>& value, bool fromPending, const Report& report,
                        const std::optional<QUuid>& taskID) override;
    void runActionIntent(const TalkLoopReach& loop, const TalkIntent& intent, const OwnerRequest& owner) override;
    TalkReadTools::ReadResult runReadTool(const TalkLoopReach& loop, const TalkIntent& intent) override;
};

}  // namespace qiro
