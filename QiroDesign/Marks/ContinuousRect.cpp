#include "QiroDesign/Marks/ContinuousRect.h"

#include "QiroDesign/Marks/ContinuousRoundedRect.h"

#include <QPainter>

namespace qiro {

ContinuousRect::ContinuousRect(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ContinuousRect::changed() {
    Q_EMIT lookChanged();
    update();
}

void ContinuousRect::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    changed();
}

void ContinuousRect::setBorderColor(const QColor& color) {
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    changed();
}

void ContinuousRect::setBorderWidth(qreal width) {
    if (m_borderWidth == width || !(width >= 0))
        return;
    m_borderWidth = width;
    changed();
}

void ContinuousRect::setRadius(qreal radius) {
    if (m_radius == radius || !(radius >= 0))
        return;
    m_radius = radius;
    changed();
}

void ContinuousRect::paint(QPainter* painter) {
    const QRectF bounds(0, 0, width(), height());
    if (bounds.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const bool border = m_borderWidth > 0 && m_borderColor.alpha() > 0;
    if (m_color.alpha() > 0)
        painter->fillPath(continuousRoundedRect(bounds, m_radius), m_color);
    if (border) {
        // The stroke is centred on an outline inset by half its width, so it stays inside.
        const qreal half = m_borderWidth / 2;
        QPen pen(m_borderColor, m_borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter->strokePath(continuousRoundedRect(bounds.adjusted(half, half, -half, -half), std::max<qreal>(m_radius - half, 0)),
                            pen);
    }
}

}  // namespace qiro
