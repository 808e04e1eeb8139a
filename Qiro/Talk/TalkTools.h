#pragma once
// The tool-call dispatcher: the one place where the operations of an
// assistant step become changes. `applyToolCalls` plans every operation
// without changing anything (the owner's words, the task sets frozen into the
// operations, preview rows, a dry run of the day placement), asks the owner
// when the change is large, destructive or not plainly asked for, applies the
// operations one by one through the task, entity and view tools and the day
// placement, and records the whole step as one TalkEffect on its reply so
// that one Undo takes it back.
//
// Beside it: confirming a waiting change (re-checked against the store
// before it runs), answering "Which task do you mean?", Undo and redo of
// replies, and the conversation's action runner and read tools (the
// TalkToolCalls seam the agent loop calls).
//
// The application model makes it last, over the dispatcher's reach that the
// wiring made (Qiro/Model/TalkWiring): its own part and each tool family's,
// each family given only its own.
// Keeps no state between calls apart from what it writes (the store, the
// waiting change, the transcript, the last list, the memory-only hand-off
// records of Undo). Main thread only; every call runs to its end without
// suspension, except that a conversation step's reply waits for its write
// (TalkReplyOrder), and the conversation's calls made meanwhile wait behind it.

#include "Qiro/Talk/TalkAppServices.h"
#include "Qiro/Talk/TalkToolUndo.h"
#include "Qiro/Talk/TalkToolCalls.h"
#include "Qiro/Talk/TalkToolsReach.h"
#include "QiroCore/Assistant/TalkApplied.h"
#include "QiroCore/Assistant/InstructionEdit.h"
#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkMessage.h"
#include "QiroCore/Assistant/TalkPending.h"
#include "QiroCore/Assistant/TalkToolContext.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class CalendarIntegration;
class TalkEntityTools;
class TalkHandoffRoute;
class TalkLocalActions;
class TalkSession;
class TalkReplyOrder;
class TalkTaskTools;
struct TalkActionReply;

class TalkTools final : public TalkToolCalls {
public:
    using Sink = std::function<void(const TalkMessage& message)>;

    // `handoffs`: none uses the model's own hand-off layer.
    explicit TalkTools(const TalkToolsReach& reach, std::shared_ptr<TalkHandoffRoute> handoffs = nullptr);
    ~TalkTools() override;

    // Hooks the shell sets (data dialogs, login item, activity, archive zone).
    TalkAppServices& services() { return *m_services; }
    // The day planner's calendar events.
    CalendarIntegration& calendar();
    TalkHandoffRoute& handoffs() { return *m_handoffs; }

    // Applies one step. Never throws; every outcome is a message, handed to
    // `sink` when given, else appended to the transcript.
    void applyToolCalls(TalkIntent intent, const OwnerRequest& owner, bool confirmed,
                        const std::optional<QList<QUuid>>& confirmedIDs, bool picked, const Sink& sink,
                        const std::optional<QUuid>& taskID);

    // The owner's yes to the waiting change of the conversation (no task id)
    // or of a task chat: re-checked, settled, then applied.
    void confirmPending(const std::optional<QUuid>& taskID, const Sink& sink);
    // "Which task do you mean?": whether the reply answers the waiting pick
    // (and, when it does, carries it out or says the choice changed).
    bool resolveChoiceReply(const TalkIntent& intent, const QString& reply);
    // A listed row chosen in the sheet: as if its number had been typed.
    void chooseCandidate(const QUuid& taskID);

    // Undo of a reply (its effect, created tasks or local change).
    bool canUndo(const TalkMessage& message) const;
    // One effect against the present store and settings (the task chat's Undo);
    // its write follows without being waited for.
    bool canRestoreEffect(const TalkEffect& effect) const;
    TalkToolUndo::Restore restoreEffect(const TalkEffect& effect);
    bool undoMessage(const QUuid& messageID);

    // Whether a step's replies still wait for its write (the conversation's,
    // or a caller's that has not had them yet).
    bool awaitsWrite() const { return m_waiting || *m_reportsAwaited > 0; }
    // Quitting: a reply still waiting for its write (and what waited behind
    // it) is delivered now, once the store is written. Blocks on the disk.
    void deliverWaitingReplies();

    // The seam of the conversation and its agent loop.
    QCoro::Task<void> applyToolCalls(const TalkLoopReach& loop, const TalkIntent& intent, const OwnerRequest& owner,
                                     bool confirmed, const std::optional<QString>& value, bool fromPending,
                                     const Report& report, const std::optional<QUuid>& taskID) override;
    QCoro::Task<void> afterWaitingReplies() override;
    void runActionIntent(const TalkLoopReach& loop, const TalkIntent& intent, const OwnerRequest& owner) override;
    TalkReadTools::ReadResult runReadTool(const TalkLoopReach& loop, const TalkIntent& intent) override;

    // Fixed replies.
    static constexpr const char16_t* kSeparately = u"Please request confirmation-required changes or Undo separately.";
    static constexpr const char16_t* kValueUnusable = u"That value could not be used; please give a more specific value.";
    static constexpr const char16_t* kSetChanged = u"That set has changed; please ask again.";
    static constexpr const char16_t* kNoMatch = u"No matching tasks. Give a task title or show a list first.";
    static constexpr const char16_t* kListSeparately =
        u"Please request changes to that list separately so you can confirm them.";
    static constexpr const char16_t* kShowOnTask = u"I'll show that change on the task first.";
    static constexpr const char16_t* kNotSaved = u"Kiv couldn't save that change. Please retry after checking storage.";
    static constexpr const char16_t* kNothingToConfirm = u"There is no change awaiting confirmation.";
    static constexpr const char16_t* kWordsChanged = u"Those words changed, so I didn't change them.";
    static constexpr const char16_t* kRequestAgain = u"That set has changed; please request the change again.";
    static constexpr const char16_t* kNoUndo = u"There is no Talk change to undo.";
    static constexpr const char16_t* kNoSuchChange = u"I found no change like that to undo.";
    static constexpr const char16_t* kChangedSince =
        u"That task changed again since. Which change should I undo? Say \u201Cundo\u201D for the last one.";
    static constexpr const char16_t* kNoRedo = u"There is no unchanged Talk edit to redo.";
    static constexpr const char16_t* kFindBeforePlacing = u"Find the tasks before placing them.";

private:
    struct Step;
    struct Planned;
    struct RecoveryHost;

    // applyToolCalls; `proposal` is the confirmed proposal whose text is written as shown.
    void run(TalkIntent intent, const OwnerRequest& owner, bool confirmed, const std::optional<QList<QUuid>>& confirmedIDs,
             bool picked, const Sink& sink, const std::optional<QUuid>& taskID,
             const std::optional<InstructionEdit>& proposal);
    TalkToolContext context(const std::optional<QUuid>& taskID) const;
    TalkUndoContext undoContext() const;
    void deliver(const TalkMessage& message, const Sink& sink);
    // The step's reply, then its follow-up question (the conversation's list when in the transcript).
    void deliverReply(const TalkMessage& reply, const std::optional<TalkMessage>& followUp, const Sink& sink);
    // A reporting step's replies, once its write ends (saying so when it failed).
    void reportAfterWrite(const Step& step);
    // The conversation's waiting reply, once its write ended; what waited behind it runs.
    void settleWaitingReply(bool failed);
    // Runs a call of the conversation now, or behind a reply waiting for its write.
    void inOrder(std::function<void()> call);
    void runActionIntentNow(const TalkIntent& intent, const OwnerRequest& owner);
    void storePending(std::optional<TalkPending> pending, const std::optional<QUuid>& taskID);
    std::optional<TalkPending> pendingFor(const std::optional<QUuid>& taskID) const;
    void settlePending(const QString& word, const std::optional<QUuid>& taskID);
    void setLastResult(const QList<QUuid>& ids);
    // Saves the store, then appends the local answer (and its pick and last list).
    void appendActionReply(const TalkActionReply& answer);

    // Planning (TalkTools.cpp).
    TalkOperation normalised(TalkOperation operation, const Step& step) const;
    bool plan(TalkIntent& intent, Step& step);
    // Apply pass (TalkTools+Apply.cpp).
    enum class Next { next, stop, ended };
    void applyPass(TalkIntent& intent, Step& step);
    Next applyOne(TalkIntent& intent, int index, Step& step);
    // A question after the operations before it: alone when nothing changed, else after their reply.
    Next ask(const TalkMessage& question, Step& step);
    // Recording (TalkTools+Record.cpp).
    void record(const TalkIntent& intent, Step& step);
    // History and control actions (TalkTools+Record.cpp); each ends the call.
    void runHistoryAction(const TalkOperation& operation, Step& step);
    // "undo the rename of X": that change, or its one field when a later change touched the task.
    void undoChangeOf(Step& step);

    const TalkToolsReach m_reach;
    std::shared_ptr<TalkHandoffRoute> m_handoffs;
    std::unique_ptr<TalkAppServices> m_services;
    std::unique_ptr<TalkTaskTools> m_taskTools;
    std::unique_ptr<TalkEntityTools> m_entityTools;
    std::unique_ptr<TalkLocalActions> m_localActions;
    mutable QHash<QUuid, TalkAgentRestore> m_agentRestores;
    std::shared_ptr<TalkReplyOrder> m_order;
    struct WaitingReply {
        TalkMessage reply;
        std::optional<TalkMessage> followUp;
        bool settled = false;
    };
    std::shared_ptr<WaitingReply> m_waiting;  // the conversation's reply waiting for its write
    std::shared_ptr<int> m_reportsAwaited = std::make_shared<int>(0);  // callers waiting for their replies
    // While a reporting call runs: what tells its caller everything is reported.
    std::function<void()> m_reported;
};

// The conversation's dispatcher; none when the model was given other tools
// (tests that record the calls).
TalkTools* talkDispatcher(const TalkSession& session);

}  // namespace qiro
