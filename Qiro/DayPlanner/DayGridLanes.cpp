#include "Qiro/DayPlanner/DayGridLanes.h"

#include <algorithm>
#include <numeric>

namespace qiro::DayGridLanes {

QList<DayGridLane> assign(const QList<DaySpan>& spans) {
    QList<DayGridLane> lanes(spans.size());
    QList<qsizetype> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const DaySpan& x = spans.at(a);
        const DaySpan& y = spans.at(b);
        if (x.start != y.start)
            return x.start < y.start;
        return x.end > y.end;
    });

    // The group being laid out: its members, the end of each of its lanes,
    // and the latest end among its members.
    QList<qsizetype> group;
    QList<std::int64_t> laneEnds;
    std::int64_t groupEnd = 0;
    const auto closeGroup = [&] {
        for (qsizetype member : std::as_const(group))
            lanes[member].count = int(laneEnds.size());
        group.clear();
        laneEnds.clear();
    };
    for (qsizetype i : std::as_const(order)) {
        const DaySpan& span = spans.at(i);
        if (!group.isEmpty() && span.start >= groupEnd)
            closeGroup();
        qsizetype lane = 0;
        while (lane < laneEnds.size() && laneEnds.at(lane) > span.start)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(span.end);
        else
            laneEnds[lane] = span.end;
        lanes[i].index = int(lane);
        groupEnd = group.isEmpty() ? span.end : std::max(groupEnd, span.end);
        group.append(i);
    }
    closeGroup();
    return lanes;
}

}  // namespace qiro::DayGridLanes
