#pragma once
// The check mark of the robot glyph and the resting box: three points joined
// by two lines, placed on the 24-unit canvas of the box (the box square runs
// from 3.5 to 20.5): (8, 12.3), (10.9, 15.1), (16.2, 9.3). Callers stroke it.

#include <QPainterPath>
#include <QRectF>

namespace qiro {

// The check for the box square `box` (not the 24-unit layout box).
QPainterPath checkShapePath(const QRectF& box);

}  // namespace qiro
