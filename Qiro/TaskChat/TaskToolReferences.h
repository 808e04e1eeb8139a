#pragma once
// What the task chat's replies refer to: the subtasks a text names (the
// task's latest assistant reply, the one a kept reference belongs to, is
// the conversation's).
//
// Pure functions over comments and the store; main thread (the store's).

#include "Qiro/Talk/TaskChatReferences.h"
#include "QiroCore/Model/Comment.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class Store;

// The task's subtasks whose titles the text contains (any case), ordered by
// where each first occurs (child order on ties).
QList<QUuid> taskToolReferencesFor(const QString& text, const QUuid& taskID, const Store& store);

}  // namespace qiro
