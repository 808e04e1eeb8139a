#include "Qiro/TaskDetail/ShellLayoutItem.h"

#include "Qiro/TaskDetail/ShellLayout.h"

namespace qiro {

ShellLayoutItem::ShellLayoutItem(QQuickItem* parent) : ChildLayoutItem(parent) {}

void ShellLayoutItem::setPaneOpen(bool open) {
    if (open == m_paneOpen)
        return;
    m_paneOpen = open;
    Q_EMIT paneOpenChanged();
    polish();
}

bool ShellLayoutItem::narrow() const {
    return ShellLayout::narrow(width());
}

void ShellLayoutItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    ChildLayoutItem::geometryChange(newGeometry, oldGeometry);
    if (ShellLayout::narrow(newGeometry.width()) != ShellLayout::narrow(oldGeometry.width()))
        Q_EMIT narrowChanged();
}

void ShellLayoutItem::layoutChildren() {
    // Every child counts here, also a hidden pane: it keeps its place.
    const QList<QQuickItem*> children = childItems();
    const QList<QRectF> frames =
        ShellLayout::place(int(children.size()), QRectF(QPointF(0, 0), size()), m_paneOpen, false);
    for (int i = 0; i < frames.size(); ++i) {
        children.at(i)->setPosition(frames.at(i).topLeft());
        children.at(i)->setSize(frames.at(i).size());
    }
}

}  // namespace qiro
