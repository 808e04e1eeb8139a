#include "Qiro/Rows/RowDragImage.h"

#include "QiroCore/Model/Priority.h"
#include "QiroDesign/Tokens.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace qiro {

namespace {

constexpr qreal cardWidth = 300;

QFont systemFont(qreal pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    return font;
}

QColor theme(Tokens::Theme role, bool dark) {
    return Tokens::theme(role, dark);
}

void drawPlainCard(QPainter& p, const QString& title, bool dark) {
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, cardWidth, 40), 6, 6);
    p.fillPath(card, theme(Tokens::Theme::Surface, dark));
    QPen pen(theme(Tokens::Theme::MutedOutline, dark), 1.4);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The square sits at (10, 12) from the bottom-left corner, i.e. y 11 from the top.
    p.drawRoundedRect(QRectF(10, 40 - 12 - 17, 17, 17), 6, 6);
    p.setPen(theme(Tokens::Theme::Ink, dark));
    p.setFont(systemFont(14));
    const QRectF text(38, 40 - 10 - 22, 250, 22);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(title, Qt::ElideRight, text.width()));
}

void drawLiftedCard(QPainter& p, const QString& title, bool done, const BoardDragLift& lift, qreal height,
                    bool dark) {
    const QRectF bounds(0.5, 0.5, cardWidth - 1, height - 1);
    QPainterPath card;
    card.addRoundedRect(bounds, 8, 8);
    p.fillPath(card, theme(Tokens::Theme::Surface, dark));
    p.setPen(QPen(theme(Tokens::Theme::Hairline, dark), 1));
    p.drawPath(card);

    RobotGlyphLook look;
    look.face = lift.face.value_or(done ? RobotFace::checked : RobotFace::rest);
    look.priority = Priority::p4;
    look.size = 17;
    look.dotGround = theme(Tokens::Theme::DeepBackground, dark);
    look.reduceMotion = true;
    look.dark = dark;
    paintRobotGlyph(p, QPointF(12 + 8.5, 12 + 8.5), look);

    const qreal left = 12 + 17 + 10;
    const qreal right = cardWidth - 12;
    const QFont titleFont = systemFont(14);
    const QFont dateFont = systemFont(12);
    const QFontMetricsF titleMetrics(titleFont);
    qreal titleRight = right;
    if (lift.date) {
        p.setFont(dateFont);
        p.setPen(theme(Tokens::Theme::SecondaryInk, dark));
        const qreal width = QFontMetricsF(dateFont).horizontalAdvance(*lift.date);
        p.drawText(QRectF(right - width, 12, width, titleMetrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                   *lift.date);
        titleRight = right - width - 4;
    }
    p.setFont(titleFont);
    p.setPen(theme(Tokens::Theme::Ink, dark));
    const QRectF titleRect(left, 12, titleRight - left, titleMetrics.height());
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(title, Qt::ElideRight, titleRect.width()));
    if (lift.note) {
        p.setPen(theme(Tokens::Theme::SecondaryInk, dark));
        const QRectF noteRect(left, 12 + titleMetrics.height() + 5, right - left, titleMetrics.height());
        p.drawText(noteRect, Qt::AlignLeft | Qt::AlignVCenter,
                   titleMetrics.elidedText(*lift.note, Qt::ElideRight, noteRect.width()));
    }
}

}  // namespace

QImage liftCardImage(const QString& title, bool done, const std::optional<BoardDragLift>& lift, bool dark,
                     qreal scale) {
    const qreal height = !lift ? 40 : lift->note ? 70 : 48;
    const qreal ratio = scale > 0 ? scale : 1.0;
    QImage image(QSizeF(cardWidth * ratio, height * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (lift)
        drawLiftedCard(painter, title, done, *lift, height, dark);
    else
        drawPlainCard(painter, title, dark);
    return image;
}

}  // namespace qiro
