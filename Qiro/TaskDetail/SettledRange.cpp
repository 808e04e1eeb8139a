#include "Qiro/TaskDetail/SettledRange.h"

#include <QQuickWindow>

namespace qiro {

SettledRange::SettledRange(QQuickItem* parent) : QQuickItem(parent) {}

void SettledRange::setFrom(qreal from) {
    if (m_from == from)
        return;
    m_from = from;
    Q_EMIT fromChanged();
    changed();
}

void SettledRange::setTo(qreal to) {
    if (m_to == to)
        return;
    m_to = to;
    Q_EMIT toChanged();
    changed();
}

void SettledRange::changed() {
    if (window())
        polish();
    else
        settle();
}

void SettledRange::settle() {
    if (m_settledFrom == m_from && m_settledTo == m_to)
        return;
    m_settledFrom = m_from;
    m_settledTo = m_to;
    Q_EMIT settled();
}

void SettledRange::updatePolish() {
    settle();
}

void SettledRange::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // Leaving the window: nothing polishes it any more.
    if (change == ItemSceneChange && !value.window)
        settle();
}

}  // namespace qiro
