#pragma once
// Calls a script function once the event loop turns, like Qt.callLater, but
// only while the object that asked is still in use: a list's delegate or a
// page being let go has its QML context cut off at once and the object
// itself deleted later, and a call left for it would run against that dead
// context and crash. Asked again for the same owner and function before the
// turn, the function runs once (the later request's place in the order).
//
// Main thread only. One per QML engine.

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class KivLater : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Runs `function` on the next turn of the event loop unless `owner` is
    // gone or its QML context was cut off by then.
    Q_INVOKABLE void call(QObject* owner, const QJSValue& function);

    // How many calls wait for the next turn.
    int waiting() const { return int(m_waiting.size()); }

private:
    struct Waiting {
        QPointer<QObject> owner;
        QJSValue function;
    };

    void run();
    static bool inUse(QObject* owner);

    QList<Waiting> m_waiting;
    bool m_posted = false;
};

}  // namespace qiro
