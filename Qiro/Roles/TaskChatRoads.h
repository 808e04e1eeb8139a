#pragma once
// What a task's own conversation reaches beyond the task detail: reading the
// owner's words with the conversation's context, the conversation's waiting
// change for the task, the task tools, the exchange with a model, the task's
// running hand-off, and restoring an answer's effect through the
// conversation's tools. The root plays it over its features (they act over
// the whole program) and hands it to the task detail. Main thread only.

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkPending.h"

#include <QString>
#include <QUuid>
#include <qcoro/qcorotask.h>

#include <optional>

namespace qiro {

class TaskChatRoads {
public:
    virtual ~TaskChatRoads() = default;

    // The owner's words in the task's chat, read once where they are sent.
    virtual OwnerRequest readOwnerWords(const QString& words, const QUuid& taskID) const = 0;
    // The change the conversation waits on for the task (confirm or cancel).
    virtual std::optional<TalkPending> waitingChange(const QUuid& taskID) const = 0;
    // Runs a tools intent scoped to the task and posts the answer on it; ends
    // once the answer is posted (after the change's write).
    virtual QCoro::Task<> runTools(TalkIntent intent, const OwnerRequest& owner, const QUuid& taskID) = 0;
    // Starts the task's one exchange with a model (steering: its hand-off is open).
    virtual void startExchange(const OwnerRequest& owner, const QUuid& taskID, bool steering) = 0;
    // Hands the owner's words, already kept as their comment, to the task's open hand-off.
    virtual void passToHandoff(const QString& words, const QUuid& taskID) = 0;
    // Whether the conversation's tools can put back what an answer changed, and
    // putting it back; false when they refused and nothing changed.
    virtual bool canRestoreEffect(const TalkEffect& effect) const = 0;
    virtual bool restoreEffect(const TalkEffect& effect) = 0;
};

}  // namespace qiro
