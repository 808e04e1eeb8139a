#include "Qiro/DayPlanner/DayGridGeometry.h"

#include <algorithm>

namespace qiro::DayGridGeometry {

double y(std::int64_t minute) {
    return double(minute - 480) * 72.0 / 60.0 + topInset;
}

double minuteAt(double yValue) {
    return (yValue - topInset) * 60.0 / 72.0 + 480.0;
}

bool isShort(const DaySpan& span) {
    return span.end - span.start == 15;
}

QRectF blockRect(const DaySpan& span, double width, DayGridLane lane) {
    const double y0 = y(span.start);
    const double y1 = y(span.end);
    const double whole = std::max(0.0, width - gutter - 8);
    const int count = std::max(1, lane.count);
    const double each = whole / count;
    // Every lane but the last keeps the gap to its right neighbour.
    const double w = lane.index < count - 1 ? std::max(0.0, each - laneGap) : each;
    return QRectF(column + lane.index * each, y0 + 1, w, std::max(1.0, y1 - y0 - 2));
}

QRectF resizeEdgeRect(const DaySpan& span, double width, DayGridLane lane) {
    const QRectF r = blockRect(span, width, lane);
    const double h = isShort(span) ? 4 : 7;
    return QRectF(r.left(), r.bottom() - h, r.width(), h + 3);
}

QRectF checkboxRect(const DaySpan& span, double width, DayGridLane lane) {
    const QRectF r = blockRect(span, width, lane);
    return QRectF(r.left() + 10, isShort(span) ? r.top() - 4 : r.top() + 2, 24, 24);
}

QRectF lipRect(const DaySpan& span, double width, DayGridLane lane) {
    const QRectF r = blockRect(span, width, lane);
    const double h = isShort(span) ? 2 : 6;
    return QRectF(r.left(), r.bottom() - h, r.width(), h);
}

QRectF editorRect(const DaySpan& span, double width, DayGridLane lane) {
    const QRectF r = blockRect(span, width, lane);
    return QRectF(r.left() + 40, isShort(span) ? r.top() : r.top() + 7, std::max(1.0, r.width() - 60), 24);
}

bool contains(const QRectF& rect, QPointF p) {
    return rect.width() > 0 && rect.height() > 0 && rect.left() <= p.x() && p.x() < rect.right()
        && rect.top() <= p.y() && p.y() < rect.bottom();
}

}  // namespace qiro::DayGridGeometry
