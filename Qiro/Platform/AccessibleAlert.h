#pragma once
// Announces a view to assistive technology, as a screen reader's alert: Qt
// 6.4 has no announcement call, so the item (with the accessible role
// AlertMessage) is posted as a QAccessible::Alert event. QML reaches it as the
// singleton `AccessibleAlert`. Main thread only.

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace qiro {

class AccessibleAlert : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AccessibleAlert(QObject* parent = nullptr) : QObject(parent) {}

    // Posts the alert for `item` (and says so through `posted`); nothing for a null item.
    Q_INVOKABLE void post(QQuickItem* item);

Q_SIGNALS:
    void posted(QQuickItem* item);
};

}  // namespace qiro
