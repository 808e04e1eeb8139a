#pragma once
// Sort keys of due-dated task lists. Comparisons are plain floating-point
// comparisons: a NaN compares neither less nor equal, so the next field is not
// consulted when `time` (or `dayOrder`) is NaN on either side.

#include "QiroCore/Model/TaskItem.h"

namespace qiro {

struct DueKey {
    double time = 0;   // seconds since 2001 of the due; +infinity without a due
    int priority = 4;  // 1 for p1 ... 4 for p4
    double order = 0;  // childOrder

    friend bool operator==(const DueKey&, const DueKey&) = default;
    friend bool operator<(const DueKey& a, const DueKey& b) {
        if (a.time < b.time)
            return true;
        if (!(a.time == b.time))
            return false;
        if (a.priority != b.priority)
            return a.priority < b.priority;
        return a.order < b.order;
    }
};

struct TodayKey {
    double dayOrder = 0;
    DueKey due;

    friend bool operator==(const TodayKey&, const TodayKey&) = default;
    friend bool operator<(const TodayKey& a, const TodayKey& b) {
        if (a.dayOrder < b.dayOrder)
            return true;
        if (!(a.dayOrder == b.dayOrder))
            return false;
        return a.due < b.due;
    }
};

DueKey dueKey(const TaskItem& task);

}  // namespace qiro
