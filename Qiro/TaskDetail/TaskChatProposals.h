#pragma once
// The answers to a description proposal from a task's chat (the card under
// the reply that made one), recorded in the task detail's conversation.
//
// Main thread only.

#include <QUuid>

namespace qiro {

struct TaskChatInputs;

// Applies the description proposal kept under the comment: "Updated the
// description." with its Undo, or "The description changed, so I didn't
// change it." when the words moved on meanwhile. Used up either way.
void acceptTaskChatProposal(const TaskChatInputs& in, const QUuid& commentID);
// "Not changed."; the proposal is used up.
void declineTaskChatProposal(const TaskChatInputs& in, const QUuid& commentID);
// The proposal under the comment was answered in words: its card goes.
void forgetTaskChatProposal(const TaskChatInputs& in, const QUuid& commentID);
// The card's answer to whatever the comment proposes: a description through
// accept/decline above; About me or a brief as the owner's yes or no to the
// task's waiting change that asks it (nothing once that change is gone).
void answerTaskChatProposal(const TaskChatInputs& in, const QUuid& commentID, bool yes);

}  // namespace qiro
