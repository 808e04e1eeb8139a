#include "QiroDesign/Controls/KivContextKeys.h"

#include <QKeyEvent>

namespace qiro {

void KivContextKeys::setTarget(QQuickItem* target) {
    if (m_target == target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (m_target)
        m_target->installEventFilter(this);
    Q_EMIT targetChanged();
}

bool KivContextKeys::isMenuKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers relevant = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return (key == Qt::Key_Menu && relevant == Qt::NoModifier) || (key == Qt::Key_F10 && relevant == Qt::ShiftModifier);
}

bool KivContextKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isMenuKey(key->key(), key->modifiers())) {
            key->accept();
            Q_EMIT requested();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qiro
