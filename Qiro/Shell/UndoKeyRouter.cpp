#include "Qiro/Shell/UndoKeyRouter.h"

#include "Qiro/UndoToasts/UndoManager.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace qiro {

UndoKeyRouter::UndoKeyRouter(QQuickWindow& window, UndoManager& manager, QObject* parent)
    : QObject(parent), m_window(&window), m_manager(&manager) {
    window.installEventFilter(this);
}

UndoKeyRouter::~UndoKeyRouter() {
    if (m_window)
        m_window->removeEventFilter(this);
}

int UndoKeyRouter::undoKind(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Redo))
        return 2;
    if (event.matches(QKeySequence::Undo))
        return 1;
    // The spelled-out keys, should the platform theme bind others.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Z && mods == Qt::ControlModifier)
        return 1;
    if (event.key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return 2;
    return 0;
}

QQuickItem* UndoKeyRouter::textFieldTaking(bool redo) const {
    if (!m_window)
        return nullptr;
    QQuickItem* focus = m_window->activeFocusItem();
    // TextInput and TextEdit (and the controls built on them) keep their own
    // undo history and say whether it has a step.
    if (!focus || !(focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")))
        return nullptr;
    // A field hidden with its line (a closed editor) may keep the keyboard;
    // its history is not the owner's to undo any more.
    if (focus->property("readOnly").toBool() || !focus->isVisible() || !focus->isEnabled())
        return nullptr;
    return focus->property(redo ? "canRedo" : "canUndo").toBool() ? focus : nullptr;
}

void UndoKeyRouter::route(bool redo) {
    if (QQuickItem* field = textFieldTaking(redo)) {
        QMetaObject::invokeMethod(field, redo ? "redo" : "undo");
        return;
    }
    // A focused view with an Undo of its own (the day grid's removed
    // placeholder and last resize) takes Undo; it passes on what it lacks.
    if (QQuickItem* focus = m_window ? m_window->activeFocusItem() : nullptr; focus && !redo) {
        if (focus->metaObject()->indexOfMethod("gridUndo()") >= 0) {
            QMetaObject::invokeMethod(focus, "gridUndo");
            return;
        }
    }
    if (!m_manager)
        return;
    if (redo)
        m_manager->redo();
    else
        m_manager->undo();
}

bool UndoKeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int kind = undoKind(*key);
    if (kind == 0)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep window shortcuts off these keys: the key press comes here.
        event->accept();
        return true;
    }
    route(kind == 2);
    return true;
}

}  // namespace qiro
