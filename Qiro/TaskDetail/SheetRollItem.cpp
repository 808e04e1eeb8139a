#include "Qiro/TaskDetail/SheetRollItem.h"

namespace qiro {

SheetRollItem::SheetRollItem(QQuickItem* parent) : ChildLayoutItem(parent) {
    setClip(true);
}

void SheetRollItem::setProgress(qreal progress) {
    if (qFuzzyCompare(progress, m_progress))
        return;
    m_progress = progress;
    m_measure.inputsChanged(progress);
    setOpacity(SheetRoll::opacity(progress));
    Q_EMIT progressChanged();
    polish();
}

void SheetRollItem::layoutChildren() {
    const QList<QQuickItem*> children = laidChildren();
    if (children.isEmpty()) {
        setImplicitSize(0, 0);
        return;
    }
    QQuickItem* child = children.first();
    if (m_progress >= 1)
        m_measure.inputsChanged(m_progress);
    const QSizeF natural = m_measure.natural(width(), [child](std::optional<double>) {
        return QSizeF(child->implicitWidth(), child->implicitHeight());
    });
    const QSizeF shown = SheetRoll::size(natural, m_progress);
    setImplicitSize(shown.width(), shown.height());
    child->setSize(QSizeF(width(), natural.height()));
    child->setPosition(QPointF(0, SheetRoll::contentY(height(), natural)));
}

}  // namespace qiro
