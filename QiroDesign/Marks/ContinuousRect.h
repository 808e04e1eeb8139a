#pragma once
// A filled and bordered rectangle with the design's continuous corners: the
// ground of the kit's controls (buttons, fields, tracks, menus, cells). Like
// Rectangle, but its corners blend into the sides, and the border lies inside
// the item. A transparent colour and border draw nothing.
//
// Main thread only, but for `paint`, which the scene graph may call on its
// render thread: it draws the Shape gathered at the last polish.

#include <QColor>
#include <QMutex>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class ContinuousRect : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY lookChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)

public:
    explicit ContinuousRect(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void lookChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    // What one paint draws: the colours and the outlines for one size.
    struct Shape {
        QColor color = Qt::transparent;
        QColor borderColor = Qt::transparent;
        qreal borderWidth = 0;
        QPainterPath outer;
        QPainterPath inner;
        bool empty = true;
    };

    void changed();
    void reshape();

    QColor m_color = Qt::transparent;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
    qreal m_radius = 0;
    // The outlines for the current size, radius and border, built on demand.
    bool m_shaped = false;
    QPainterPath m_outer;
    QPainterPath m_inner;
    // Written at polish, copied out by paint.
    QMutex m_paintedLock;
    Shape m_painted;
};

}  // namespace qiro
