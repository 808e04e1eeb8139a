#pragma once
// What the task chat's replies refer to: the task's latest assistant reply
// (the one a kept reference belongs to) and the subtasks a text names.
//
// Pure functions over comments and the store; main thread (the store's).

#include "QiroCore/Model/Comment.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class Store;

// From the last comment back, the first of the assistant that is not a notice
// (a system comment or a spending-limit stop).
std::optional<Comment> latestAssistantReply(const QList<Comment>& comments);

// The task's subtasks whose titles the text contains (any case), ordered by
// where each first occurs (child order on ties).
QList<QUuid> taskToolReferencesFor(const QString& text, const QUuid& taskID, const Store& store);

}  // namespace qiro
