#include "Qiro/DayPlanner/DayGridCanvas.h"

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
// Made once per colour and size on each thread that paints.
const QImage& hatchTile(int side, double lineWidth, const QColor& color) {
    thread_local QHash<QPair<QRgb, int>, QImage> tiles;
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

// The font of one fixed pixel size and its metrics, made once per thread.
struct SizedFont {
    QFont font;
    QFontMetricsF metrics;
};
const SizedFont& sizedFont(int pixelSize) {
    thread_local QHash<int, SizedFont> fonts;
    thread_local QFont base;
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

double DayGridCanvas::textWidth(const QString& text, double pointSize) {
    return sizedFont(int(pointSize)).metrics.horizontalAdvance(text);
}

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

// The rounded frames are drawn as nine pieces in whole device pixels: the
// four antialiased corners from a small cached image, the straight parts as
// plain rectangles. A path per block would be rasterised (and, large enough,
// split across threads) on every paint.
namespace {

// A rounded rectangle of 2 * corner device pixels square, filled (lineWidth
// 0) or as the ring of an outline `lineWidth` pixels wide.
const QImage& cornerImage(int corner, double radius, double lineWidth, const QColor& color) {
    struct Key {
        int corner;
        double radius;
        double lineWidth;
        QRgb color;
        bool operator==(const Key&) const = default;
    };
    thread_local QList<QPair<Key, QImage>> images;
    const Key key{corner, radius, lineWidth, color.rgba()};
    for (const auto& [k, image] : images)
        if (k == key)
            return image;
    QImage image(2 * corner, 2 * corner, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QRectF bounds(0, 0, 2 * corner, 2 * corner);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (lineWidth <= 0) {
        path.addRoundedRect(bounds, radius, radius);
    } else {
        const double half = lineWidth / 2;
        path.addRoundedRect(bounds, radius + half, radius + half);
        const double inner = std::max(0.0, radius - half);
        path.addRoundedRect(bounds.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth), inner, inner);
    }
    painter.drawPath(path);
    painter.end();
    if (images.size() >= 32)
        images.removeFirst();
    images.append({key, image});
    return images.last().second;
}

}  // namespace

bool PainterDayGridCanvas::drawNinePatch(const QRectF& rect, const QColor& color, double lineWidth) {
    const QTransform device = m_painter.deviceTransform();
    const double scale = device.m11();
    if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0)
        return false;
    const double radius = kRadius * scale;
    const double line = lineWidth * scale;
    const int corner = int(std::ceil(radius + line / 2));
    const QRectF d = device.mapRect(rect);
    const QRect px(QPoint(int(std::round(d.left())), int(std::round(d.top()))),
                   QPoint(int(std::round(d.right())) - 1, int(std::round(d.bottom())) - 1));
    if (px.width() < 2 * corner || px.height() < 2 * corner)
        return false;
    const QImage& image = cornerImage(corner, radius, line, color);
    const QTransform logical = device.inverted();
    const auto toLogical = [&](const QRectF& r) { return logical.mapRect(r); };
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, lineWidth > 0);
    const int l = px.left(), t = px.top(), r = px.left() + px.width(), b = px.top() + px.height();
    // Corners, one to one in device pixels.
    m_painter.drawImage(toLogical(QRectF(l, t, corner, corner)), image, QRectF(0, 0, corner, corner));
    m_painter.drawImage(toLogical(QRectF(r - corner, t, corner, corner)), image, QRectF(corner, 0, corner, corner));
    m_painter.drawImage(toLogical(QRectF(l, b - corner, corner, corner)), image, QRectF(0, corner, corner, corner));
    m_painter.drawImage(toLogical(QRectF(r - corner, b - corner, corner, corner)), image,
                        QRectF(corner, corner, corner, corner));
    if (lineWidth <= 0) {
        m_painter.fillRect(toLogical(QRectF(l + corner, t, r - l - 2 * corner, b - t)), color);
        m_painter.fillRect(toLogical(QRectF(l, t + corner, corner, b - t - 2 * corner)), color);
        m_painter.fillRect(toLogical(QRectF(r - corner, t + corner, corner, b - t - 2 * corner)), color);
    } else {
        m_painter.fillRect(toLogical(QRectF(l + corner, t, r - l - 2 * corner, line)), color);
        m_painter.fillRect(toLogical(QRectF(l + corner, b - line, r - l - 2 * corner, line)), color);
        m_painter.fillRect(toLogical(QRectF(l, t + corner, line, b - t - 2 * corner)), color);
        m_painter.fillRect(toLogical(QRectF(r - line, t + corner, line, b - t - 2 * corner)), color);
    }
    m_painter.restore();
    return true;
}

void PainterDayGridCanvas::fillRounded(const QRectF& rect, const QColor& color) {
    if (drawNinePatch(rect, color, 0))
        return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(color);
    m_painter.drawRoundedRect(rect, kRadius, kRadius);
    m_painter.restore();
}

void PainterDayGridCanvas::strokeOutline(const QRectF& rect, const QColor& color, double lineWidth) {
    if (drawNinePatch(rect, color, lineWidth))
        return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(QPen(color, lineWidth));
    m_painter.setBrush(Qt::NoBrush);
    const double half = lineWidth / 2;
    m_painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), kRadius, kRadius);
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
