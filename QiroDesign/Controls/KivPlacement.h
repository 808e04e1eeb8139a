#pragma once
// Where a pop-up of the kit goes in its window: a menu under (or over) what
// opened it, a submenu beside its item, a help tag below (or over) its
// control. All rectangles are in one coordinate space (the window's); `room`
// is the part of the window a pop-up may cover (the window less its margin).
//
// A menu takes the height it needs: under the anchor when it fits there, else
// over it when it fits there, else moved inside the window over the anchor;
// only a menu taller than the window scrolls.
// Pure arithmetic, any thread.

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace qiro {

namespace KivPlacementRules {

// A menu for `anchor` (a trigger's bounds, or a 1 x 1 point for a menu at the
// pointer): `gap` below its bottom edge or above its top edge, left-aligned
// with it and moved left as far as the room needs. When neither side holds
// it, it starts on the roomier side and is moved back inside the room (so it
// covers the anchor); it is as tall as `need` unless the room is shorter.
QRectF menu(const QRectF& anchor, const QSizeF& need, const QRectF& room, qreal gap);

// A submenu beside `item` (the row that opened it): `gap` right of the item,
// else `gap` left of it when only that side holds the width (else the side
// with more room); its top `lift` above the item's, moved up as far as the
// room needs; no taller than the room.
QRectF submenu(const QRectF& item, const QSizeF& need, const QRectF& room, qreal gap, qreal lift);

// A help tag for `control`: `gap` below it, else `gap` above it when it does
// not fit below, so it never covers the control itself; centred on `centreX`
// and kept inside the room sideways.
QRectF tag(const QRectF& control, qreal centreX, const QSizeF& need, const QRectF& room, qreal gap);

// A help tag beside `control` (a line of a list whose neighbours it must not
// cover): `gap` right of it, else `gap` left of it when only that side holds
// the width (else the side with more room), vertically centred on it and
// kept inside the room.
QRectF tagBeside(const QRectF& control, const QSizeF& need, const QRectF& room, qreal gap);

}  // namespace KivPlacementRules

// The rules for QML.
class KivPlacement : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QRectF menu(const QRectF& anchor, const QSizeF& need, const QRectF& room, qreal gap) const {
        return KivPlacementRules::menu(anchor, need, room, gap);
    }
    Q_INVOKABLE QRectF submenu(const QRectF& item, const QSizeF& need, const QRectF& room, qreal gap,
                               qreal lift) const {
        return KivPlacementRules::submenu(item, need, room, gap, lift);
    }
    Q_INVOKABLE QRectF tag(const QRectF& control, qreal centreX, const QSizeF& need, const QRectF& room,
                           qreal gap) const {
        return KivPlacementRules::tag(control, centreX, need, room, gap);
    }
    Q_INVOKABLE QRectF tagBeside(const QRectF& control, const QSizeF& need, const QRectF& room, qreal gap) const {
        return KivPlacementRules::tagBeside(control, need, room, gap);
    }
};

}  // namespace qiro
