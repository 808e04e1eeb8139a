#pragma once
// The local recovery answers: the owner's words answered without a model, in a
// fixed order (a typed confirmation, help, a day plan, the things Talk cannot
// do, restoring the last deletion, showing the last list again). The words are
// read by TalkRequestRecovery; acting on them needs the conversation, which
// gives its transcript and dispatcher through `TalkRecoveryHost`.
//
// Main thread only.

#include "Qiro/Talk/TalkLocalActions.h"

#include <QList>
#include <QString>
#include <QUuid>
#include "QiroCore/Assistant/OwnerRequest.h"

#include <optional>

namespace qiro {

class Store;

class TalkRecoveryHost {
public:
    virtual ~TalkRecoveryHost() = default;
    // The owner's words confirm the transcript's waiting change.
    virtual bool confirmedBy(const OwnerRequest& owner) const = 0;
    virtual void confirmPending() = 0;
    // Cancels a change that awaits confirmation, noted "Cancelled".
    virtual void cancelPending() = 0;
    // Removes the waiting change and hands it to the conversation to discard.
    virtual void discardPending() = 0;
    // Runs the intent through the dispatcher with the owner's words.
    virtual void applyToolCalls(const TalkIntent& intent, const OwnerRequest& owner) = 0;
    // Appends an answer (and sets the transcript's last list when it says so).
    virtual void append(const TalkActionReply& reply) = 0;
    // The last reply that can still be undone deleted tasks.
    virtual bool lastRestorableReplyDeleted() const = 0;
    // The tasks the transcript listed last; none without a list.
    virtual std::optional<QList<QUuid>> lastListedTaskIDs() const = 0;
};

namespace TalkRecovery {

// Answers the words when one of the cases applies; false leaves the turn to the model.
bool answerLocally(const OwnerRequest& owner, TalkRecoveryHost& host, const Store& store);

}  // namespace TalkRecovery

}  // namespace qiro
