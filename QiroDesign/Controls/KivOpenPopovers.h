#pragma once
// Which of the kit's pop-overs (menus, the date picker, context menus) are
// open, so that help tags keep out of their way: a tag whose control lies
// outside every pop-over does not show while one is open. A pop-over reports
// each change of its visibility; one destroyed while open counts as closed.
//
// Main thread only. One per QML engine.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class KivOpenPopovers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool any READ any NOTIFY anyChanged)

public:
    using QObject::QObject;

    bool any() const { return !m_open.isEmpty(); }

    // `popover` is now open (`open`) or closed.
    Q_INVOKABLE void report(QObject* popover, bool open);
    // A line in the pop-overs' trail (off unless its logging category is on).
    Q_INVOKABLE void trace(QObject* control, const QString& what) const;

Q_SIGNALS:
    void anyChanged();

private:
    void forget(QObject* popover);

    QList<QPointer<QObject>> m_open;
};

}  // namespace qiro
