#pragma once
// What the assistant is given about one task: the context object of every
// model step of a task-chat exchange, the task object inside it, the
// task-chat text appended to the instruction document, and a direct run's
// request (the task object alone with the task-chat text).
//
// Built afresh from the store for each message; main thread (the store's).

#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

namespace qiro {

class Store;
class TaskItem;

// The task chat's own instructions (2,619 bytes, seven paragraphs).
const QString& taskChatText();

// title, notes, project, section, due, priority, labels, completed, result,
// research, referencedSubtasks, subtasks (first 30), in that order.
Json taskChatTaskFields(const TaskItem& task, const Store& store, const QList<QUuid>& referencedIDs);

// version, message, history (the last 8 comments before the message being
// answered), today, timeZone, currentTime, hasLastResult (false), projects,
// labels, task, steering.
Json taskChatContextObject(const QString& message, const TaskItem& task, bool steering, const Store& store,
                     const QList<QUuid>& referencedIDs);

// (input, instructions) of a direct run: the task object with sorted keys and
// the task-chat text; none for a task the store does not hold.
std::optional<std::pair<QString, QString>> taskChatPayload(const QUuid& taskID, const Store& store,
                                                           const QList<QUuid>& referencedIDs);

}  // namespace qiro
