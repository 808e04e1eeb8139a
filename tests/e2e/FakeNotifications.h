#pragma once
// A desktop's notification server (org.freedesktop.Notifications, Desktop
// Notifications Specification 1.2) on the journeys' private session bus:
// it keeps every Notify it is asked with the moment it came, hands out ids
// from 1, and sends ActionInvoked as the server does when the person clicks
// a notification or one of its buttons. Lives on a thread of its own, so it
// answers while the journey waits on the accessibility bus.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <memory>

namespace qiro::e2e {

struct Notified {
    uint id = 0;
    QString app;
    uint replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;  // key, label, key, label, ...
    QVariantMap hints;
    int timeout = -1;
    QDateTime at;
};

class FakeNotifications {
public:
    explicit FakeNotifications(const QString& sessionBus);
    ~FakeNotifications();
    FakeNotifications(const FakeNotifications&) = delete;
    FakeNotifications& operator=(const FakeNotifications&) = delete;

    // Owns the service's name on the bus; false with `problem` when it cannot.
    bool start(QString* problem);

    QList<Notified> notified() const;
    QList<uint> closed() const;
    // The person chose `action` ("default": the notification itself).
    void invokeAction(uint id, const QString& action);

    class Server;

private:
    QString m_address;
    QThread m_thread;
    Server* m_server = nullptr;
};

}  // namespace qiro::e2e
