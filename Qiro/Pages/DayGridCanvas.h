#pragma once
// What the day grid draws with: a handful of shape and text calls, so the
// drawing can go to a QPainter (the window, a still image) or to a recorder
// (tests compare rectangles, sizes and colours). Main thread only.

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace qiro {

class DayGridCanvas {
public:
    virtual ~DayGridCanvas() = default;
    virtual void fillRect(const QRectF& rect, const QColor& color) = 0;
    virtual void fillRounded(const QRectF& rect, const QColor& color) = 0;
    // An outline of `rect` inset by half the line width.
    virtual void strokeOutline(const QRectF& rect, const QColor& color, double lineWidth) = 0;
    virtual void line(const QLineF& line, const QColor& color, double lineWidth) = 0;
    // One path of segments clipped to `clip`.
    virtual void hatch(const QRectF& clip, const QList<QLineF>& segments, const QColor& color) = 0;
    virtual void fillEllipse(const QRectF& rect, const QColor& color) = 0;
    // One line from the rect's top left, cut with an ellipsis; a fixed point size.
    virtual void text(const QRectF& rect, const QString& text, double pointSize, const QColor& color) = 0;
};

class PainterDayGridCanvas final : public DayGridCanvas {
public:
    explicit PainterDayGridCanvas(QPainter& painter) : m_painter(painter) {}
    void fillRect(const QRectF& rect, const QColor& color) override;
    void fillRounded(const QRectF& rect, const QColor& color) override;
    void strokeOutline(const QRectF& rect, const QColor& color, double lineWidth) override;
    void line(const QLineF& line, const QColor& color, double lineWidth) override;
    void hatch(const QRectF& clip, const QList<QLineF>& segments, const QColor& color) override;
    void fillEllipse(const QRectF& rect, const QColor& color) override;
    void text(const QRectF& rect, const QString& text, double pointSize, const QColor& color) override;

private:
    QPainter& m_painter;
};

}  // namespace qiro
