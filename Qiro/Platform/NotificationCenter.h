#pragma once
// Desktop notifications with action buttons. The center only shows and
// withdraws them and reports what the owner chose; when to show one is the
// caller's business (our own timers decide, not the notification server).
//
// Main thread.

#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QDBusConnection;

namespace qiro {

struct Notification {
    // The caller's name for the notification. Posting again under the same key
    // replaces the one on screen.
    QString key;
    QString title;
    QString body;
    // (action key, label) pairs in button order.
    std::vector<std::pair<QString, QString>> actions;
};

class NotificationCenter : public QObject {
    Q_OBJECT

public:
    // The action reported when the owner clicks the notification itself.
    static constexpr const char* kDefaultAction = "default";

    using QObject::QObject;
    virtual void post(const Notification& notification) = 0;
    // Removes the notification of `key` when it is still shown.
    virtual void withdraw(const QString& key) = 0;

    // org.freedesktop.Notifications on `bus` (the session bus normally).
    static std::unique_ptr<NotificationCenter> createFreedesktop(const QDBusConnection& bus);

Q_SIGNALS:
    void actionInvoked(const QString& key, const QString& action);
};

}  // namespace qiro
