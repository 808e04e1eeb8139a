#include "Qiro/Handoffs/PressTrackingView.h"

#include <QMouseEvent>

namespace qiro {

PressTrackingView::PressTrackingView(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(false);
}

PressTrackingView::~PressTrackingView() {
    // A press never outlives its view; the signal still reaches connections
    // made from outside (the control's own handlers are gone with it).
    if (m_pressed) {
        m_pressed = false;
        Q_EMIT cancel();
    }
}

void PressTrackingView::setTaskID(const QString& taskID) {
    if (m_taskID == taskID)
        return;
    m_taskID = taskID;
    Q_EMIT taskIDChanged();
}

bool PressTrackingView::containsPoint(const QPointF& point) const {
    return point.x() >= 0 && point.y() >= 0 && point.x() < width() && point.y() < height();
}

void PressTrackingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_pressed)
        return;
    m_pressed = true;
    Q_EMIT pressedChanged();
    Q_EMIT down();
}

void PressTrackingView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (m_pressed && !containsPoint(event->position()))
        cancelPress();
}

void PressTrackingView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    if (!containsPoint(event->position())) {
        cancelPress();
        return;
    }
    m_pressed = false;
    Q_EMIT pressedChanged();
    Q_EMIT up();
}

void PressTrackingView::mouseUngrabEvent() {
    cancelPress();
}

void PressTrackingView::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    switch (change) {
    case ItemSceneChange:
        if (!data.window)
            cancelPress();
        break;
    case ItemVisibleHasChanged:
    case ItemEnabledHasChanged:
        if (!data.boolValue)
            cancelPress();
        break;
    case ItemParentHasChanged:
        if (!data.item)
            cancelPress();
        break;
    default:
        break;
    }
}

void PressTrackingView::cancelPress() {
    if (!m_pressed)
        return;
    m_pressed = false;
    Q_EMIT pressedChanged();
    Q_EMIT cancel();
}

}  // namespace qiro
