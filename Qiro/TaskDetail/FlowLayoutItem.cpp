#include "Qiro/TaskDetail/FlowLayoutItem.h"

#include "Qiro/TaskDetail/FlowLayout.h"

namespace qiro {

FlowLayoutItem::FlowLayoutItem(QQuickItem* parent) : ChildLayoutItem(parent) {}

void FlowLayoutItem::setSpacing(qreal spacing) {
    if (qFuzzyCompare(spacing, m_spacing))
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void FlowLayoutItem::layoutChildren() {
    const QList<QQuickItem*> children = laidChildren();
    QList<QSizeF> sizes;
    for (QQuickItem* child : children)
        sizes << QSizeF(child->implicitWidth(), child->implicitHeight());
    const QList<QPointF> corners = FlowLayout::place(sizes, width(), m_spacing);
    for (int i = 0; i < children.size(); ++i) {
        children.at(i)->setPosition(corners.at(i));
        children.at(i)->setSize(sizes.at(i));
    }
    const QSizeF open = FlowLayout::measure(sizes, std::nullopt, m_spacing);
    setImplicitSize(open.width(), FlowLayout::measure(sizes, width() > 0 ? std::optional<double>(width()) : std::nullopt,
                                                      m_spacing).height());
}

}  // namespace qiro
