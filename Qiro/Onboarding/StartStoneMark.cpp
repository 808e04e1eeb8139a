#include "Qiro/Onboarding/StartStoneMark.h"

#include "QiroDesign/Marks/Cairn.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace qiro {

StartStoneMark::StartStoneMark(QQuickItem* parent) : MarkItem(parent) {}

void StartStoneMark::setStone(int stone) {
    if (m_stone == stone)
        return;
    m_stone = stone;
    repaint();
    Q_EMIT lookChanged();
}

void StartStoneMark::setFilled(bool filled) {
    if (m_filled == filled)
        return;
    m_filled = filled;
    repaint();
    Q_EMIT lookChanged();
}

double StartStoneMark::topEdge(int count) {
    if (count <= 0)
        return 0;
    const Stone last = kAllStones[size_t(std::min(count, 3) - 1)];
    return stoneBodyBounds(last).top();
}

MarkItem::MarkPainting StartStoneMark::painting() const {
    const std::optional<Stone> stone = stoneFromRaw(m_stone);
    if (!stone)
        return [](QPainter&, QPointF) {};
    const qreal side = std::min(width(), height());
    const bool filled = m_filled;
    const bool dark = this->dark();
    return [stone = *stone, side, filled, dark](QPainter& painter, QPointF centre) {
        const QRectF square(centre.x() - side / 2, centre.y() - side / 2, side, side);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath body = StoneShape{stone, StoneShape::Part::body}.path(square);
        if (filled) {
            painter.fillPath(body, Tokens::theme(Tokens::Theme::StoneBody, dark));
            painter.fillPath(StoneShape{stone, StoneShape::Part::belly}.path(square),
                             Tokens::theme(Tokens::Theme::StoneBelly, dark));
            return;
        }
        QPen line(Tokens::theme(Tokens::Theme::StartOutline, dark), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        line.setMiterLimit(10);
        painter.strokePath(body, line);
    };
}

}  // namespace qiro
