#include "QiroDesign/Controls/KivPlacement.h"

#include <algorithm>

namespace qiro::KivPlacementRules {

namespace {

// `start` moved so that [start, start + length] lies inside [low, high] where
// it can; a length longer than the span starts at `low`.
qreal keepInside(qreal start, qreal length, qreal low, qreal high) {
    return std::max(low, std::min(start, high - length));
}

}  // namespace

QRectF menu(const QRectF& anchor, const QSizeF& need, const QRectF& room, qreal gap) {
    const qreal width = std::min(need.width(), room.width());
    const qreal x = keepInside(anchor.left(), width, room.left(), room.right());
    const qreal below = room.bottom() - (anchor.bottom() + gap);
    const qreal above = (anchor.top() - gap) - room.top();
    if (need.height() <= below)
        return {x, anchor.bottom() + gap, width, need.height()};
    if (need.height() <= above)
        return {x, anchor.top() - gap - need.height(), width, need.height()};
    // Neither side holds it: from the roomier side, moved back inside the
    // window over the anchor, as a desktop menu does; only a menu taller than
    // the window scrolls.
    if (need.height() > room.height())
        return {x, room.top(), width, room.height()};
    const qreal start = above > below ? anchor.top() - gap - need.height() : anchor.bottom() + gap;
    return {x, keepInside(start, need.height(), room.top(), room.bottom()), width, need.height()};
}

QRectF submenu(const QRectF& item, const QSizeF& need, const QRectF& room, qreal gap, qreal lift) {
    const qreal width = std::min(need.width(), room.width());
    const qreal height = std::min(need.height(), room.height());
    const qreal right = room.right() - (item.right() + gap);
    const qreal left = (item.left() - gap) - room.left();
    qreal x;
    if (width <= right)
        x = item.right() + gap;
    else if (width <= left)
        x = item.left() - gap - width;
    else
        x = right >= left ? room.right() - width : room.left();
    const qreal y = keepInside(item.top() - lift, height, room.top(), room.bottom());
    return {x, y, width, height};
}

QRectF tag(const QRectF& control, qreal centreX, const QSizeF& need, const QRectF& room, qreal gap) {
    const qreal width = std::min(need.width(), room.width());
    const qreal x = keepInside(centreX - width / 2, width, room.left(), room.right());
    const qreal below = control.bottom() + gap;
    if (below + need.height() <= room.bottom() || control.top() - gap - need.height() < room.top())
        return {x, below, width, need.height()};
    return {x, control.top() - gap - need.height(), width, need.height()};
}

QRectF tagBeside(const QRectF& control, const QSizeF& need, const QRectF& room, qreal gap) {
    const qreal width = std::min(need.width(), room.width());
    const qreal right = room.right() - (control.right() + gap);
    const qreal left = (control.left() - gap) - room.left();
    qreal x;
    if (width <= right)
        x = control.right() + gap;
    else if (width <= left)
        x = control.left() - gap - width;
    else
        x = right >= left ? room.right() - width : room.left();
    const qreal y = keepInside(control.center().y() - need.height() / 2, need.height(), room.top(), room.bottom());
    return {x, y, width, need.height()};
}

}  // namespace qiro::KivPlacementRules
