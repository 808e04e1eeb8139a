#pragma once
// A task's own conversation with Kiv, as operations over what it acts on
// (TaskChatInputs, made by the model's wiring) or the few features a reading
// needs: the roads of the owner's message, the exchange with a model, the
// task tools, the answers with their Undo and references, the task's spend
// account, and the readings rows and the detail show (whose it is, what a run
// is doing and spent, whether it has a record).
//
// The task detail's members of the conversation (sendTaskChat, the ownership
// line, recordTaskChatChange, the task chat's Undo, answerTaskToolPending) and
// the answers to its description proposals live in Qiro/TaskDetail/.
//
// Main thread only.

#include "Qiro/Talk/TaskChatReferences.h"
#include "Qiro/TaskChat/TaskChatInputs.h"
#include "QiroCore/Assistant/OwnerRequest.h"

#include <qcoro/qcorotask.h>
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Foundation/Instant.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace qiro {

class HandoffState;
class Store;
class TalkState;
class TaskDetail;
class TaskItem;

// MARK: Readings

// "3 searches · $0.12 of this task's $0.50" once an own-key run has stopped.
std::optional<QString> spendDetailLine(const HandoffState& handoffs, const TaskItem& task);
// The task has something to show under "Record" besides its comments.
bool taskHasRecord(const TaskDetail& detail, const TaskItem& task);
// A record entry's time at the store's clock and calendar.
QString recordTimeText(const Store& store, Instant at);

// MARK: Roads and the exchange

// Picks the route and starts the task's one exchange (a newer one cancels it).
void startTaskChatExchange(const TaskChatInputs& in, const OwnerRequest& owner, const QUuid& taskID, bool steering);
// Hands the owner's words (already stored as their comment) to the task's open
// hand-off: queued for a working direct run, sent to the hand-off server or
// the direct run as the hand-off's route and state allow. Adds no comment.
void passWordsToHandoff(const TaskChatInputs& in, const QString& words, const QUuid& taskID);
// The exchange's answer as comments or tool operations on the task.
void landTaskChatReply(const TaskChatInputs& in, const TalkIntent& intent, const OwnerRequest& owner, const QUuid& taskID);

// MARK: Tools, answers, Undo, references

// Its replies are posted once the step's changes are written (the window goes on meanwhile).
QCoro::Task<> runTaskChatTools(const TaskChatInputs& in, TalkIntent intent, const OwnerRequest& owner,
                               const QUuid& taskID);

// MARK: The task's own spend account (its own-key direct run)

// Holds `amount`; throws TalkToolFailure at the limit, Cancelled when the hold
// could not be saved (it is rolled back in memory).
void reserveTaskSpend(Store& store, const QUuid& taskID, std::int64_t amount);
// A reported cost; none keeps the hold (the provider may still bill it).
void settleTaskSpend(Store& store, std::optional<std::int64_t> cost, const QUuid& taskID, std::int64_t held);
// A hold whose request got no reply goes back.
void releaseTaskSpend(Store& store, const QUuid& taskID, std::int64_t held);

}  // namespace qiro
