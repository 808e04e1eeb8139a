#include "QiroDesign/Marks/ContinuousRect.h"

#include "QiroDesign/Marks/ContinuousRoundedRect.h"

#include <QMutexLocker>
#include <QPainter>

namespace qiro {

ContinuousRect::ContinuousRect(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ContinuousRect::changed() {
    Q_EMIT lookChanged();
    polish();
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
    m_shaped = false;
    changed();
}

void ContinuousRect::setRadius(qreal radius) {
    if (m_radius == radius || !(radius >= 0))
        return;
    m_radius = radius;
    m_shaped = false;
    changed();
}

void ContinuousRect::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_shaped = false;
        polish();
    }
}

void ContinuousRect::reshape() {
    const QRectF bounds(0, 0, width(), height());
    m_outer = continuousRoundedRect(bounds, m_radius);
    const qreal w = m_borderWidth;
    m_inner = w > 0 ? continuousRoundedRect(bounds.adjusted(w, w, -w, -w), std::max<qreal>(m_radius - w, 0)) : m_outer;
    m_shaped = true;
}

void ContinuousRect::updatePolish() {
    Shape shape{m_color, m_borderColor, m_borderWidth, {}, {}, width() <= 0 || height() <= 0};
    if (!shape.empty) {
        if (!m_shaped)
            reshape();
        shape.outer = m_outer;
        shape.inner = m_inner;
    }
    QMutexLocker locked(&m_paintedLock);
    m_painted = std::move(shape);
}

// On the render thread under the threaded render loop: the gathered shape only.
void ContinuousRect::paint(QPainter* painter) {
    Shape shape;
    {
        QMutexLocker locked(&m_paintedLock);
        shape = m_painted;
    }
    if (shape.empty)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The canvas starts clear, so the fill can replace what lies below it
    // ("Source"): the same picture as blending, without the raster engine's
    // slow path for translucent colours. The border is the outer shape in
    // the border colour with the inner shape filled over it.
    const bool border = shape.borderWidth > 0 && shape.borderColor.alpha() > 0;
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    if (border)
        painter->fillPath(shape.outer, shape.borderColor);
    if (shape.color.alpha() > 0 || border)
        painter->fillPath(border ? shape.inner : shape.outer, shape.color);
}

}  // namespace qiro
