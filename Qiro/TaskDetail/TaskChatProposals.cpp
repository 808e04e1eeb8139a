// A description proposal from a task's chat, answered on its card: applied
// (when the description still reads what the proposal was made against, with
// the task chat's Undo) or declined. Either answer uses the proposal up, and
// the task's waiting change that asked the same question goes with it, so
// neither the card nor a typed "yes" can apply it twice.

#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/TaskDetail/TaskChatProposals.h"

#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkToolUndo.h"
#include "QiroCore/Assistant/AnswerNotes.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Assistant/TalkArchive.h"

namespace qiro {

namespace {

// The proposal kept under the comment, taken out of the archive.
std::optional<InstructionEdit> takeProposal(const TaskChatInputs& in, const QUuid& commentID) {
    std::optional<InstructionEdit> taken;
    const auto& kept = in.talk.archive().taskChatProposals;
    if (!kept || !kept->contains(commentID))
        return std::nullopt;
    in.talk.modifyArchive([&](TalkArchive& archive) {
        QMap<QUuid, InstructionEdit> proposals = archive.taskChatProposals.value_or(QMap<QUuid, InstructionEdit>());
        taken = proposals.take(commentID);
        archive.taskChatProposals = proposals.isEmpty() ? std::nullopt : std::optional(proposals);
    });
    in.preferences.scheduleSave();
    return taken;
}

// The task whose record holds the comment; else the proposal's own task.
QUuid conversationTask(const TaskChatInputs& in, const QUuid& commentID, const InstructionEdit& proposal) {
    for (const Comment& comment : in.store.snapshot().comments)
        if (comment.id == commentID)
            return comment.taskID;
    return proposal.target.id();
}

// The waiting change that asks under this comment is answered by the card.
void dropWaitingChange(const TaskChatInputs& in, const QUuid& commentID, const QUuid& taskID) {
    if (const std::optional<TalkPending> pending = in.talkSession.taskToolPending(taskID);
        pending && pending->recordCommentID == commentID)
        in.talkSession.setTaskToolPending(std::nullopt, taskID);
}

}  // namespace

void acceptTaskChatProposal(const TaskChatInputs& in, const QUuid& commentID) {
    const std::optional<InstructionEdit> proposal = takeProposal(in, commentID);
    if (!proposal || proposal->target.kind() != InstructionEdit::Target::Kind::description)
        return;
    Store& store = in.store;
    const QUuid conversation = conversationTask(in, commentID, *proposal);
    dropWaitingChange(in, commentID, conversation);
    const QUuid target = proposal->target.id();
    const std::optional<TaskItem> task = store.task(target);
    if (!task)
        return;
    if (task->description() != proposal->old) {
        in.taskDetail.recordTaskChatChange(QStringLiteral("The description changed, so I didn't change it."), conversation,
                                   std::nullopt, false, {}, false);
        return;
    }
    const Snapshot before = store.snapshot();
    const TalkViewState views = TalkToolUndo::currentViewState(in.views);
    const QString zone = TalkToolUndo::currentZone(store);
    setTaskDescriptionKeepingAnswer(store, proposal->new_, target);
    TalkEffect effect;
    effect.delta = TalkStoreDelta::between(before, store.snapshot());
    effect.viewsBefore = views;
    effect.viewsAfter = views;
    effect.zoneBefore = zone;
    effect.zoneAfter = zone;
    in.taskDetail.recordTaskChatChange(proposal->new_.isEmpty() ? QStringLiteral("Cleared the description.")
                                                        : QStringLiteral("Updated the description."),
                               conversation, effect, false, {}, false);
}

void declineTaskChatProposal(const TaskChatInputs& in, const QUuid& commentID) {
    const std::optional<InstructionEdit> proposal = takeProposal(in, commentID);
    if (!proposal || proposal->target.kind() != InstructionEdit::Target::Kind::description)
        return;
    const QUuid conversation = conversationTask(in, commentID, *proposal);
    dropWaitingChange(in, commentID, conversation);
    in.taskDetail.recordTaskChatChange(QStringLiteral("Not changed."), conversation, std::nullopt, false, {}, false);
}

void forgetTaskChatProposal(const TaskChatInputs& in, const QUuid& commentID) {
    (void)takeProposal(in, commentID);
}

void answerTaskChatProposal(const TaskChatInputs& in, const QUuid& commentID, bool yes) {
    const auto& kept = in.talk.archive().taskChatProposals;
    if (!kept || !kept->contains(commentID))
        return;
    const InstructionEdit proposal = kept->value(commentID);
    if (proposal.target.kind() == InstructionEdit::Target::Kind::description) {
        yes ? acceptTaskChatProposal(in, commentID) : declineTaskChatProposal(in, commentID);
        return;
    }
    // About me and briefs are written by the waiting change's own confirmation.
    const QUuid conversation = conversationTask(in, commentID, proposal);
    const std::optional<TalkPending> pending = in.talkSession.taskToolPending(conversation);
    forgetTaskChatProposal(in, commentID);
    if (pending && pending->recordCommentID == commentID)
        in.taskDetail.answerTaskToolPending(yes ? QStringLiteral("confirm") : QStringLiteral("cancel"),
                                    conversation.toString(QUuid::WithoutBraces));
}

}  // namespace qiro
