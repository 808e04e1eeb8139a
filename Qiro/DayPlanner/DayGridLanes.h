#pragma once
// Side-by-side lanes for the day grid's items that share time: calendar
// events and blocks that overlap split the block column between them, as a
// calendar lays out clashing meetings, so that nothing is drawn under
// anything else. Items that touch only at an edge do not share time.
//
// A group of items linked by overlaps (directly or through others) gets as
// many lanes as the most items that overlap at one moment; each item takes
// the leftmost lane free at its start, in order of start, the longer first,
// then in the order given. An item alone keeps the whole column.
//
// Pure; any thread.

#include "QiroCore/Rules/DayPlan.h"

#include <QList>

namespace qiro {

struct DayGridLane {
    int index = 0;  // from the left
    int count = 1;  // lanes in the item's group
    friend bool operator==(const DayGridLane&, const DayGridLane&) = default;
};

namespace DayGridLanes {

// One lane per span, in the order of `spans`.
QList<DayGridLane> assign(const QList<DaySpan>& spans);

}  // namespace DayGridLanes
}  // namespace qiro
