#include "Qiro/Shell/AccountMenuKeys.h"

#include "Qiro/AccountMenu/AccountMenu.h"

#include <QKeyEvent>

namespace qiro {

AccountMenuKeys::AccountMenuKeys(QWindow& window, AccountMenu& menu) : m_window(&window), m_menu(&menu) {
    window.installEventFilter(this);
}

AccountMenuKeys::~AccountMenuKeys() {
    if (m_window)
        m_window->removeEventFilter(this);
}

bool AccountMenuKeys::eventFilter(QObject* watched, QEvent* event) {
    if (!m_menu || !m_menu->accountMenuPresented())
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys the menu takes are not window shortcuts while it is open.
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        static const QList<int> taken{Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Up,    Qt::Key_Down,
                                      Qt::Key_Left,  Qt::Key_Right,   Qt::Key_Escape, Qt::Key_Return,
                                      Qt::Key_Enter, Qt::Key_Space};
        if (taken.contains(key->key()) && (held == Qt::NoModifier || held == Qt::ShiftModifier))
            event->accept();
        return false;
    }
    return m_menu->handleAccountMenuKey(key->key(), key->modifiers(), window);
}

}  // namespace qiro
