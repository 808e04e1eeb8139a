#include "Qiro/TaskDetail/ChildLayoutItem.h"

namespace qiro {

ChildLayoutItem::ChildLayoutItem(QQuickItem* parent) : QQuickItem(parent) {}

QList<QQuickItem*> ChildLayoutItem::laidChildren() const {
    QList<QQuickItem*> out;
    for (QQuickItem* child : childItems())
        if (child->isVisible())
            out << child;
    return out;
}

void ChildLayoutItem::updatePolish() {
    layoutChildren();
}

void ChildLayoutItem::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange && value.item) {
        QQuickItem* child = value.item;
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange && value.item) {
        value.item->disconnect(this);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void ChildLayoutItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

}  // namespace qiro
