#include "Qiro/TaskDetail/PinnedColumnItem.h"

#include "Qiro/TaskDetail/PinnedColumn.h"

namespace qiro {

PinnedColumnItem::PinnedColumnItem(QQuickItem* parent) : ChildLayoutItem(parent) {}

void PinnedColumnItem::setFlexible(int index) {
    if (index == m_flexible)
        return;
    m_flexible = index;
    Q_EMIT flexibleChanged();
    polish();
}

void PinnedColumnItem::layoutChildren() {
    const QList<QQuickItem*> children = laidChildren();
    QList<double> natural;
    QList<QSizeF> sizes;
    for (QQuickItem* child : children) {
        natural << child->implicitHeight();
        sizes << QSizeF(child->implicitWidth(), child->implicitHeight());
    }
    setImplicitSize(PinnedColumn::measure(std::nullopt, std::nullopt, sizes).width(),
                    PinnedColumn::measure(width(), std::nullopt, sizes).height());
    const QList<double> heights = PinnedColumn::heights(natural, m_flexible, height());
    double y = 0;
    for (int i = 0; i < children.size(); ++i) {
        children.at(i)->setPosition(QPointF(0, y));
        children.at(i)->setSize(QSizeF(width(), heights.at(i)));
        y += heights.at(i);
    }
}

}  // namespace qiro
