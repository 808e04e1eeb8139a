#pragma once
// Ctrl+Z and Ctrl+Shift+Z in the main window: the focused text field takes
// them when it can undo (redo) its own typing; otherwise they undo (redo) the
// application's last data change. A text field that has nothing to undo does
// not swallow the key, so Ctrl+Z right after deleting a task brings the task
// back even while the cursor sits in the search field; nor does a hidden one. A focused view with a
// `gridUndo()` of its own (the day grid) takes Undo first.
//
// An event filter on the window, installed by the shell. Main thread only.

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QQuickItem;
class QQuickWindow;

namespace qiro {

class UndoManager;

class UndoKeyRouter final : public QObject {
    Q_OBJECT

public:
    // Installs itself on `window`; both must outlive it or go with it.
    UndoKeyRouter(QQuickWindow& window, UndoManager& manager, QObject* parent = nullptr);
    ~UndoKeyRouter() override;

    // The focused text field when it would take Undo (or Redo) itself, else null.
    QQuickItem* textFieldTaking(bool redo) const;

    // Undo or redo as the key would: the text field first, else the manager.
    void route(bool redo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // 0 for no undo key, 1 for Undo, 2 for Redo.
    static int undoKind(const QKeyEvent& event);

    QPointer<QQuickWindow> m_window;
    QPointer<UndoManager> m_manager;
};

}  // namespace qiro
