#pragma once
// The day grid's geometry: 08:00 at y 8, 72 points an hour, the hour labels
// in the 48 points at the left, blocks from x 56 to the right edge, split
// into equal lanes (2 points apart) where items share time. Rects contain
// their left and top edges, not their right and bottom ones. Pure functions
// of the grid's width; any thread.

#include "Qiro/DayPlanner/DayGridLanes.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QPointF>
#include <QRectF>

#include <cstdint>

namespace qiro::DayGridGeometry {

inline constexpr double topInset = 8;
inline constexpr double pointsPerMinute = 1.2;
inline constexpr double gutter = 48;
inline constexpr double column = 56;
inline constexpr double height = 736;
inline constexpr double laneGap = 2;

double y(std::int64_t minute);
double minuteAt(double y);
bool isShort(const DaySpan& span);
// The slot of [start, end) in its lane: 1 point inside at top and bottom,
// at least 1 tall.
QRectF blockRect(const DaySpan& span, double width, DayGridLane lane = {});
// The bottom 4 (short) or 7 points of a block and the 3 below it.
QRectF resizeEdgeRect(const DaySpan& span, double width, DayGridLane lane = {});
QRectF checkboxRect(const DaySpan& span, double width, DayGridLane lane = {});
QRectF lipRect(const DaySpan& span, double width, DayGridLane lane = {});
QRectF editorRect(const DaySpan& span, double width, DayGridLane lane = {});
// minX <= x < maxX and minY <= y < maxY.
bool contains(const QRectF& rect, QPointF point);

}  // namespace qiro::DayGridGeometry
