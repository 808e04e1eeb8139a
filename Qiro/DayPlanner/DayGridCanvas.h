#pragma once
// What the day grid draws with: a handful of shape and text calls, so the
// drawing can go to a QPainter (the window, a still image) or to a recorder
// (tests compare rectangles, sizes and colours). A canvas is used by one
// thread at a time; the painter's caches are per thread, so the window's
// render thread and the main thread may paint at once.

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
    // The placeholder hatch over `rect`: lines rising at 45 degrees from the
    // bottom edge, one every `spacing` points from `rect.left() - height`.
    // By default their segments go to `hatch`; a painter may tile them.
    virtual void diagonalHatch(const QRectF& rect, double spacing, const QColor& color);
    static QList<QLineF> diagonalSegments(const QRectF& rect, double spacing);
    // The width `text` takes at `pointSize` as `text` draws it (any thread).
    static double textWidth(const QString& text, double pointSize);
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
    // One fill with a small cached tile instead of a stroke per line.
    void diagonalHatch(const QRectF& rect, double spacing, const QColor& color) override;
    void fillEllipse(const QRectF& rect, const QColor& color) override;
    void text(const QRectF& rect, const QString& text, double pointSize, const QColor& color) override;

private:
    // A rounded frame (filled, or its outline with `lineWidth` > 0) from
    // cached corners and plain rectangles; false when it cannot be done so.
    bool drawNinePatch(const QRectF& rect, const QColor& color, double lineWidth);

    QPainter& m_painter;
};

}  // namespace qiro
