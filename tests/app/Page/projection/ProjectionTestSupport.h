#pragma once
// What the projection tests share: the Inbox and Today pages and the ids of a task list.

#include "Qiro/Base/Destination.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QUuid>

namespace qiro::projectiontest {

inline const Destination kInbox = Destination::fixed(Destination::Kind::inbox);
inline const Destination kToday = Destination::fixed(Destination::Kind::today);

inline QList<QUuid> idsOf(const QList<TaskItem>& tasks) {
    QList<QUuid> ids;
    for (const TaskItem& t : tasks)
        ids << t.id();
    return ids;
}

}  // namespace qiro::projectiontest
