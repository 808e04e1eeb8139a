#pragma once
// The seam between the conversation and the assistant's tools: the dispatcher
// that applies a step's operations (`applyToolCalls`), the action runner that
// carries out an intent at once (`runActionIntent`) and the read tools
// (`runReadTool`). The agent loop and the send reach the tools only here; the
// tool handlers and the dispatcher implement it. Each call is handed the
// loop's reach (the conversation the call runs in); the application's
// dispatcher holds its own reach and reads nothing of it.
//
// Main thread only.

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkMessage.h"
#include "QiroCore/Assistant/TalkReadTools.h"

#include <QString>
#include <QUuid>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "QiroCore/Assistant/OwnerRequest.h"

namespace qiro {

struct TalkLoopReach;

class TalkToolCalls {
public:
    using Report = std::function<void(const TalkMessage& message)>;

    virtual ~TalkToolCalls() = default;

    // Applies the intent's resolved operations and reports every resulting
    // message, in order: a step whose changes are written reports once the
    // write ends, while the window goes on; the task ends when everything is
    // reported. May leave one change waiting for the owner. Throws
    // TalkToolFailure. Every intent from a model reply arrives marked
    // `modelReply`; only the owner's own words or the Confirm button confirm.
    // `owner`: the owner's words, read once where the message was sent.
    virtual QCoro::Task<void> applyToolCalls(const TalkLoopReach& loop, const TalkIntent& intent,
                                             const OwnerRequest& owner, bool confirmed,
                                             const std::optional<QString>& value, bool fromPending,
                                             const Report& report, const std::optional<QUuid>& taskID) = 0;
    // Ends once the conversation's replies still waiting for their writes are
    // in the transcript (at once when none waits).
    virtual QCoro::Task<void> afterWaitingReplies() { co_return; }
    // Carries out the intent at once and records its outcome in the transcript.
    virtual void runActionIntent(const TalkLoopReach& loop, const TalkIntent& intent, const OwnerRequest& owner) = 0;
    // Runs the intent's read tool. Throws TalkToolFailure.
    virtual TalkReadTools::ReadResult runReadTool(const TalkLoopReach& loop, const TalkIntent& intent) = 0;
};

}  // namespace qiro
