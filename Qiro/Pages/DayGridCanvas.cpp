#include "Qiro/Pages/DayGridCanvas.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qiro {

namespace {
// The grid's rounded rectangles.
constexpr double kRadius = 6;

// One period of the diagonal hatch, `side` device pixels square: the lines
// x + y = 0, side and 2 * side, antialiased, so tiles join seamlessly.
// Made once per colour and size (main thread only).
const QImage& hatchTile(int side, double lineWidth, const QColor& color) {
    static QHash<QPair<QRgb, int>, QImage> tiles;
    const auto key = qMakePair(color.rgba(), side);
    if (const auto hit = tiles.constFind(key); hit != tiles.cend())
        return *hit;
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, lineWidth));
    for (int k = 0; k <= 2; ++k)
        painter.drawLine(QLineF(k * side, 0, (k - 1) * side, side));
    painter.end();
    if (tiles.size() > 16)
        tiles.clear();
    return *tiles.insert(key, tile);
}

// The font of one fixed pixel size and its metrics, made once.
struct SizedFont {
    QFont font;
    QFontMetricsF metrics;
};
const SizedFont& sizedFont(int pixelSize) {
    static QHash<int, SizedFont> fonts;
    static QFont base;
    const QFont appFont = QGuiApplication::font();
    if (appFont != base) {
        fonts.clear();
        base = appFont;
    }
    if (const auto hit = fonts.constFind(pixelSize); hit != fonts.cend())
        return *hit;
    QFont font = appFont;
    font.setPixelSize(pixelSize);
    return *fonts.insert(pixelSize, SizedFont{font, QFontMetricsF(font)});
}
}  // namespace

QList<QLineF> DayGridCanvas::diagonalSegments(const QRectF& r, double spacing) {
    QList<QLineF> segments;
    const double h = r.height();
    for (double x = -h; x <= r.width(); x += spacing)
        segments.append(QLineF(r.left() + x, r.bottom(), r.left() + x + h, r.top()));
    return segments;
}

void DayGridCanvas::diagonalHatch(const QRectF& rect, double spacing, const QColor& color) {
    hatch(rect, diagonalSegments(rect, spacing), color);
}

void PainterDayGridCanvas::diagonalHatch(const QRectF& rect, double spacing, const QColor& color) {
    // The lines meet x + y = rect.left() + rect.top() (mod spacing): a tile
    // anchored at the top left corner repeats them. Only for a plain scale
    // that makes the period whole device pixels; otherwise line by line.
    const QTransform device = m_painter.deviceTransform();
    const double scale = device.m11();
    const double side = spacing * scale;
    if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0 ||
        std::abs(side - std::round(side)) > 1e-6 || side < 2) {
        PainterDayGridCanvas::hatch(rect, diagonalSegments(rect, spacing), color);
        return;
    }
    QBrush brush(hatchTile(int(std::round(side)), scale, color));
    brush.setTransform(QTransform::fromTranslate(rect.left(), rect.top()).scale(1 / scale, 1 / scale));
    m_painter.fillRect(rect, brush);
}

void PainterDayGridCanvas::fillRect(const QRectF& rect, const QColor& color) {
    m_painter.fillRect(rect, color);
}

void PainterDayGridCanvas::fillRounded(const QRectF& rect, const QColor& color) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(color);
    m_painter.drawRoundedRect(rect, kRadius, kRadius);
    m_painter.restore();
}

void PainterDayGridCanvas::strokeOutline(const QRectF& rect, const QColor& color, double lineWidth) {
    // The stroke's area filled as a ring (outer edge on `rect`, the inner one
    // `lineWidth` in): the same pixels as stroking the rounded rectangle
    // inset by half the width, without running the stroker.
    const double half = lineWidth / 2;
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRoundedRect(rect, kRadius + half, kRadius + half);
    ring.addRoundedRect(rect.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth), std::max(0.0, kRadius - half),
                        std::max(0.0, kRadius - half));
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(color);
    m_painter.drawPath(ring);
    m_painter.restore();
}

void PainterDayGridCanvas::line(const QLineF& line, const QColor& color, double lineWidth) {
    m_painter.save();
    m_painter.setPen(QPen(color, lineWidth));
    m_painter.drawLine(line);
    m_painter.restore();
}

void PainterDayGridCanvas::hatch(const QRectF& clip, const QList<QLineF>& segments, const QColor& color) {
    m_painter.save();
    m_painter.setClipRect(clip, Qt::IntersectClip);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(QPen(color, 1));
    m_painter.drawLines(segments.constData(), int(segments.size()));
    m_painter.restore();
}

void PainterDayGridCanvas::fillEllipse(const QRectF& rect, const QColor& color) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(color);
    m_painter.drawEllipse(rect);
    m_painter.restore();
}

void PainterDayGridCanvas::text(const QRectF& rect, const QString& text, double pointSize, const QColor& color) {
    if (text.isEmpty() || rect.width() <= 0)
        return;
    // The grid's sizes are fixed, whatever the text scale.
    const SizedFont& sized = sizedFont(int(pointSize));
    const QFontMetricsF& metrics = sized.metrics;
    m_painter.save();
    m_painter.setFont(sized.font);
    m_painter.setPen(color);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    m_painter.drawText(QPointF(rect.left(), rect.top() + metrics.ascent() + (rect.height() - metrics.height()) / 2),
                       shown);
    m_painter.restore();
}

}  // namespace qiro
