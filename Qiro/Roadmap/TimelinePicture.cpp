// The roadmap's painting, in one pass: month lines, the today line, bars with
// their titles and marks, the Undo line, band separators, then the pinned
// gutter and header over them, and the empty message.

#include "Qiro/Roadmap/TimelinePicture.h"

#include "Qiro/Roadmap/TimelineGeometry.h"
#include "QiroDesign/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

namespace qiro {

namespace G = TimelineGeometry;

QFont TimelinePicture::font(double pixelSize, bool semibold) {
    QFont font;
    font.setPixelSize(int(pixelSize));
    if (semibold)
        font.setWeight(QFont::DemiBold);
    return font;
}

double TimelinePicture::Band::separator() const {
    return G::separatorBelow(end);
}

void TimelinePicture::draw(QPainter& painter) const {
    using T = Tokens::Theme;
    const auto colour = [&](T role) { return Tokens::theme(role, dark); };
    const QRectF& V = visible;
    const double top = V.top();

    painter.save();
    painter.translate(-V.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(V, colour(T::DeepBackground));
    if (!anchored) {
        // Until the first bands are in: no empty message for a moment.
        painter.restore();
        return;
    }

    const QFont row = font(14);
    const QFont rowBold = font(14, true);
    const QFont small = font(12);
    const QFont smallBold = font(12, true);
    const QFont tiny = font(11);
    const auto line = [&](QPointF a, QPointF b, const QColor& c) {
        QPen pen(c, 1);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(a, b);
    };
    const auto text = [&](const QString& s, const QColor& c, const QRectF& r, const QFont& f) {
        painter.setFont(f);
        painter.setPen(c);
        const QString shown = QFontMetricsF(f).elidedText(s, Qt::ElideRight, r.width());
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    };

    for (const double mx : monthLines)
        line({mx, top + 32}, {mx, maxY}, colour(T::Hairline));
    line({todayX, top + 32}, {todayX, maxY}, colour(T::Ink));

    for (const Bar& bar : bars) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar.tint);
        painter.drawRoundedRect(bar.rect, 6, 6);
        if (!bar.label.isNull()) {
            if (bar.outside)
                painter.fillRect(bar.label, colour(T::DeepBackground));
            text(bar.title, colour(T::Ink), bar.label, row);
        }
        if (bar.kivWork) {
            // The assistant's mark: a head with two antennae and eyes.
            const QRectF R(bar.rect.left() + 2, bar.rect.top() + 6, 12, 12);
            const double u = R.width() / 17;
            const double v = R.height() / 17;
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour(T::Accent), 1));
            painter.drawRoundedRect(R, 6 * u, 6 * v);
            const QPointF l0(R.center().x() - 3 * u, R.top()), l1(R.center().x() - 4.5 * u, R.top() - 2.7 * v);
            const QPointF r0(R.center().x() + 3 * u, R.top()), r1(R.center().x() + 4.5 * u, R.top() - 2.7 * v);
            painter.drawLine(l0, l1);
            painter.drawLine(r0, r1);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour(T::Accent));
            painter.drawEllipse(l1, 0.6, 0.6);
            painter.drawEllipse(r1, 0.6, 0.6);
            if (bar.needsYou)
                painter.drawEllipse(QRectF(R.right() - 1, R.top() - 3, 4, 4));
            painter.setBrush(colour(T::Ink));
            const double leftEye = bar.needsYou ? 4 : 3;
            painter.drawRoundedRect(QRectF(R.left() + 5 * u, R.top() + (10 - leftEye) * v, 2 * u, leftEye * v), u, u);
            painter.drawRoundedRect(QRectF(R.left() + 10 * u, R.top() + 7 * v, 2 * u, 3 * v), u, u);
        }
        if (bar.dragged) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour(T::Accent), 1));
            painter.drawRect(bar.rect);
            QPen dashed(colour(T::SecondaryInk), 1);
            dashed.setDashPattern({3, 3});
            painter.setPen(dashed);
            painter.drawRect(bar.was);
            text(bar.range, colour(T::Accent), bar.rangeRect, small);
        }
    }
    if (!undoRect.isNull())
        text(undoText, colour(T::Accent), undoRect, tiny);
    for (const Band& band : bands)
        line({0, band.separator()}, {maxX, band.separator()}, colour(T::Hairline));

    // Gutter, pinned to the visible area.
    painter.fillRect(QRectF(V.left(), top, G::kGutter, V.height()), colour(T::DeepBackground));
    for (const Band& band : bands) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(band.color);
        painter.drawEllipse(QRectF(V.left() + G::kBandDotX, band.top + 7, 8, 8));
        text(band.name, colour(T::Ink), QRectF(V.left() + G::bandNameX(), band.top + 3, G::kGutter - 6 - G::bandNameX(), 24),
             rowBold);
        if (!band.undatedText.isEmpty())
            text(band.undatedText, colour(T::SecondaryInk), band.undatedRect, small);
        // The grid's separator, continued through the gutter.
        line({V.left(), band.separator()}, {V.left() + G::kGutter, band.separator()}, colour(T::Hairline));
    }

    // Header, pinned to the visible top.
    painter.fillRect(QRectF(V.left(), top, V.width(), G::kHeaderBand), colour(T::DeepBackground));
    for (const MonthLabel& label : monthLabels)
        text(label.text, colour(T::SecondaryInk), label.rect, small);
    if (todayShown)
        text(QStringLiteral("Today"), colour(T::Ink), todayRect, smallBold);
    line({V.left(), top + 35}, {V.right(), top + 35}, colour(T::Hairline));

    if (!emptyMessage.isEmpty())
        text(emptyMessage, colour(T::SecondaryInk), emptyRect, row);
    painter.restore();
}

}  // namespace qiro
