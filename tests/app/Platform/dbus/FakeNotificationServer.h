#pragma once
// A notification server (org.freedesktop.Notifications) for tests: records
// what it is asked, hands out ids from 1 and emits the server's signals.
// Lives on a service thread; its records are read from the test's thread.

#include <QDBusConnection>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace qiro::test {

struct NotifyCall {
    QString app;
    uint replacesId;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
};

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit FakeNotificationServer(const QDBusConnection& bus, QObject* parent = nullptr);

    std::vector<NotifyCall> calls() const;
    std::vector<uint> closed() const;

    // Sends the server's signals (from the service thread's connection).
    void invokeAction(uint id, const QString& action);
    void closeNotification(uint id, uint reason);

public Q_SLOTS:
    uint Notify(const QString& app, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

private:
    QDBusConnection m_bus;
    mutable QMutex m_mutex;
    std::vector<NotifyCall> m_calls;
    std::vector<uint> m_closed;
    uint m_next = 1;
};

}  // namespace qiro::test
