#pragma once
// The geometry the completion box, the robot glyph and the resting box share:
// a rounded square of `size` points with corner radius size x 6 / 17, measured
// inside in units of size / 17, in a 24 x 24 layout box.

#include "QiroDesign/Marks/ContinuousRoundedRect.h"

#include <QPointF>
#include <QRectF>

namespace qiro::taskbox {

constexpr qreal kLayoutBox = 24;

constexpr qreal unit(qreal size) { return size / 17; }

constexpr qreal cornerRadius(qreal size) { return size * 6 / 17; }

inline QRectF boxRect(QPointF centre, qreal size) {
    return QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size);
}

// The box outline of a size, centred on the origin, measured for trimming.
// Kept per thread for the last few sizes: marks repaint with the same
// outline again and again.
struct BoxShape {
    QPainterPath outline;
    TrimmablePath measured;
};
const BoxShape& boxShape(qreal size);

inline QPainterPath boxPath(QPointF centre, qreal size) {
    return continuousRoundedRect(boxRect(centre, size), cornerRadius(size));
}

// A point given in head units (the box runs from 0 to 17).
inline QPointF headPoint(const QRectF& box, qreal x, qreal y) {
    return {box.left() + x * box.width() / 17, box.top() + y * box.height() / 17};
}

// A point given on the 24-unit canvas in which the box runs from 3.5 to 20.5.
inline QPointF canvasPoint(const QRectF& box, qreal x, qreal y) {
    return headPoint(box, x - 3.5, y - 3.5);
}

// How far a mark of `size` may reach past its 24 x 24 box (its own
// outline, ring or antenna and a margin for antialiasing).
inline qreal overhangFor(qreal size, qreal reachPerPoint, qreal extra) {
    const qreal reach = size * reachPerPoint + extra - kLayoutBox / 2;
    return reach > 0 ? reach : 0;
}

}  // namespace qiro::taskbox
