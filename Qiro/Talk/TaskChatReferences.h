#pragma once
// What a task chat's latest reply listed, as the conversation's archive keeps
// it: valid only while that reply is still the task's latest from the
// assistant, and only for tasks that still exist (subtasks of the task unless
// the reply listed tasks from anywhere). The conversation's context and the
// task chats read it.
//
// Pure functions over the store and the conversation; main thread (the store's).

#include "QiroCore/Model/Comment.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace qiro {

class Store;
class TalkState;

// From the last comment back, the first of the assistant that is not a notice
// (a system comment or a spending-limit stop).
std::optional<Comment> latestAssistantReply(const QList<Comment>& comments);

QList<QUuid> referencedTaskIDs(const Store& store, const TalkState& talk, const QUuid& taskID);

}  // namespace qiro
