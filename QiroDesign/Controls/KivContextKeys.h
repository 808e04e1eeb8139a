#pragma once
// The keyboard half of the kit's context menu: watches key presses that
// reach `target` (the view, or an item inside it that let the key pass) and
// asks for the menu on the Menu key or Shift+F10.
//
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class KivContextKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

public:
    using QObject::QObject;

    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);

    // True for the keys that ask for a context menu.
    static bool isMenuKey(int key, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void targetChanged();
    void requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> m_target;
};

}  // namespace qiro
