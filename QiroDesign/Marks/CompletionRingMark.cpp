#include "QiroDesign/Marks/CompletionRingMark.h"

#include "QiroDesign/Marks/MarkPictures.h"
#include "QiroDesign/Marks/TaskBoxGeometry.h"
#include "QiroDesign/Tokens.h"

#include <QPainter>

namespace qiro {

namespace {

QPen outlinePen(const QColor& color, qreal width, Qt::PenCapStyle cap) {
    QPen pen(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// The check drawn on the box: a bold check 10 points tall, whatever the box size.
QPainterPath boxCheck(QPointF centre) {
    QPainterPath path;
    path.moveTo(centre + QPointF(-3.7, 0.2));
    path.lineTo(centre + QPointF(-1.2, 2.9));
    path.lineTo(centre + QPointF(3.8, -3.2));
    return path;
}

}  // namespace

void paintCompletionRing(QPainter& painter, QPointF centre, const CompletionRingLook& look) {
    const bool dark = look.dark;
    const QColor tint = look.increasedContrast ? Tokens::theme(Tokens::Theme::HighContrastInk, dark)
                                               : Tokens::forPriority(look.priority, dark);
    const QColor fill = look.reduceTransparency ? Tokens::theme(Tokens::Theme::SolidGround, dark)
                                                : Tokens::theme(Tokens::Theme::AccentWash, dark);
    const QColor accent = Tokens::theme(Tokens::Theme::Accent, dark);
    const taskbox::BoxShape& shape = taskbox::boxShape(look.size);
    const QPainterPath& box = shape.outline;

    painter.save();
    // Everything below is drawn round the origin, where the cached outline sits.
    painter.translate(centre);
    centre = QPointF(0, 0);
    painter.fillPath(box, fill);

    QPen outline = outlinePen(tint, look.increasedContrast ? 1.8 : 1.4, Qt::FlatCap);
    // Dash lengths are in units of the pen width.
    if (look.appearance == CompletionAppearance::queued)
        outline.setDashPattern({3 / outline.widthF(), 2 / outline.widthF()});
    else if (look.appearance == CompletionAppearance::waiting)
        outline.setDashPattern({1 / outline.widthF(), 2 / outline.widthF()});
    painter.strokePath(box, outline);

    if (look.appearance == CompletionAppearance::working) {
        painter.strokePath(shape.measured.trimmed(0.05, 0.3), outlinePen(accent, 2, Qt::FlatCap));
    } else if (look.appearance == CompletionAppearance::needsYou || look.appearance == CompletionAppearance::stuck) {
        const QPointF badge = centre + QPointF(look.size * 0.5, -look.size * 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tokens::theme(Tokens::Theme::DeepBackground, dark));
        painter.drawEllipse(badge, 3.5, 3.5);
        painter.setBrush(accent);
        painter.drawEllipse(badge, 2, 2);
    }

    if (look.done || look.hovering) {
        QColor check = tint;
        if (!look.done)
            check.setAlphaF(check.alphaF() * 0.35f);
        painter.strokePath(boxCheck(centre), QPen(check, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    if (look.focused) {
        const QRectF ring = taskbox::boxRect(centre, look.size).adjusted(-3.7, -3.7, 3.7, 3.7);
        painter.strokePath(continuousRoundedRect(ring, taskbox::cornerRadius(look.size)),
                           outlinePen(accent, 2, Qt::FlatCap));
    }
    painter.restore();
}

void paintCompletionRingMark(QPainter& painter, QPointF centre, const CompletionRingLook& look) {
    const qint32 facts[] = {qint32(look.priority), look.done, qint32(look.appearance), look.hovering, look.focused,
                            look.increasedContrast, look.reduceTransparency, look.dark};
    QByteArray key("ring");
    key.append(reinterpret_cast<const char*>(facts), sizeof(facts));
    key.append(reinterpret_cast<const char*>(&look.size), sizeof(look.size));
    // The focus ring and the badge reach 5.5 past the box's edge.
    MarkPictures::paint(painter, centre, look.size / 2 + 5.5, key,
                        [&look](QPainter& p, QPointF c) { paintCompletionRing(p, c, look); });
}

CompletionRingMark::CompletionRingMark(QQuickItem* parent) : MarkItem(parent) {}

template <typename T>
void CompletionRingMark::change(T& field, T value) {
    if (field == value)
        return;
    field = value;
    Q_EMIT lookChanged();
    repaint();
}

void CompletionRingMark::setPriority(int priority) {
    change(m_look.priority, priorityFromRaw(priority).value_or(Priority::p4));
}

void CompletionRingMark::setDone(bool done) {
    change(m_look.done, done);
}

void CompletionRingMark::setSize(qreal size) {
    if (!(size >= 0))
        return;
    const qreal old = overhang();
    change(m_look.size, size);
    if (overhang() != old)
        relayoutCanvas();
}

void CompletionRingMark::setAppearance(Appearance appearance) {
    change(m_look.appearance, CompletionAppearance(appearance));
}

void CompletionRingMark::setHovering(bool hovering) {
    change(m_look.hovering, hovering);
}

void CompletionRingMark::setFocused(bool focused) {
    change(m_look.focused, focused);
}

qreal CompletionRingMark::overhang() const {
    // The focus ring (3.7 out, 2 wide) and the badge (3.5 round the corner).
    return taskbox::overhangFor(m_look.size, 0.5, 5.5);
}

MarkItem::MarkPainting CompletionRingMark::painting() const {
    CompletionRingLook look = m_look;
    look.dark = dark();
    look.increasedContrast = increasedContrast();
    look.reduceTransparency = reduceTransparency();
    return [look](QPainter& painter, QPointF centre) { paintCompletionRingMark(painter, centre, look); };
}

}  // namespace qiro
