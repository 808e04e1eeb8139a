#pragma once
// The day plan of one day on a page: the blocks placed on the day's hour grid
// that the page shows, and beside them the page's tasks for that day. A plain
// value, made by AppModel::todayPlan and AppModel::dayPlan and cached in the
// page projection.

#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QList>

namespace qiro {

struct TodayPlan {
    QList<DayBlock> blocks;    // placeholders and blocks of shown tasks, in the store's day order
    QList<TaskItem> waiting;   // tasks that need the owner
    QList<TaskItem> overdue;   // due before the day
    QList<TaskItem> due;       // due on the day

    friend bool operator==(const TodayPlan&, const TodayPlan&) = default;
};

}  // namespace qiro
