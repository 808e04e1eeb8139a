#include "Qiro/Pages/DayGridCanvas.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace qiro {

namespace {
// The grid's rounded rectangles.
constexpr double kRadius = 6;
}  // namespace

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
    QFont font = QGuiApplication::font();
    font.setPixelSize(int(pointSize));  // the grid's sizes are fixed, whatever the text scale
    const QFontMetricsF metrics(font);
    m_painter.save();
    m_painter.setFont(font);
    m_painter.setPen(color);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    m_painter.drawText(QPointF(rect.left(), rect.top() + metrics.ascent() + (rect.height() - metrics.height()) / 2),
                       shown);
    m_painter.restore();
}

}  // namespace qiro
