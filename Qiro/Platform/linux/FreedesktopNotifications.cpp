// Notifications over org.freedesktop.Notifications (Desktop Notifications
// Specification 1.2): Notify with actions and replaces_id, and the
// ActionInvoked and NotificationClosed signals. The signals are broadcast to
// every client, so only ids this center was given count, and only when the
// server itself sent them (the connection matches on the service's owner).
// Calls are asynchronous: the main thread never waits for the server.

#include "Qiro/Platform/NotificationCenter.h"

#include "QiroCore/Foundation/Logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QHash>
#include <QPointer>

namespace qiro {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

class FreedesktopNotifications final : public NotificationCenter {
    Q_OBJECT

public:
    explicit FreedesktopNotifications(const QDBusConnection& bus) : m_bus(bus) {
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onClosed(uint, uint)));
    }

    void post(const Notification& n) override {
        QStringList actions;
        for (const auto& [key, label] : n.actions)
            actions << key << label;
        QVariantMap hints;
        hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("com.fernwick.qiro"));
        hints.insert(QStringLiteral("category"), QStringLiteral("qiro.reminder"));
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));

        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        call << QStringLiteral("Qiro") << m_serverIds.value(n.key, 0u) << QStringLiteral("com.fernwick.qiro") << n.title
             << n.body << actions << hints << qint32(0);  // 0: never expires
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        const QString key = n.key;
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) {
                if (!m_warned) {
                    m_warned = true;
                    qCWarning(lcGeneral) << "Reminders can't be shown: no notification server answers"
                                         << reply.error().name() << reply.error().message();
                }
                return;
            }
            const uint id = reply.value();
            m_serverIds.insert(key, id);
            m_keys.insert(id, key);
        });
    }

    void withdraw(const QString& key) override {
        const uint id = m_serverIds.value(key, 0u);
        if (id == 0)
            return;
        forget(id);
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        call << id;
        m_bus.asyncCall(call);
    }

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& action) {
        const auto it = m_keys.constFind(id);
        if (it == m_keys.constEnd())
            return;  // another program's notification
        const QString key = it.value();
        Q_EMIT actionInvoked(key, action);
    }
    void onClosed(uint id, uint /*reason*/) { forget(id); }

private:
    void forget(uint id) {
        const auto it = m_keys.find(id);
        if (it == m_keys.end())
            return;
        m_serverIds.remove(it.value());
        m_keys.erase(it);
    }

    QDBusConnection m_bus;
    QHash<QString, uint> m_serverIds;  // our key -> the server's id
    QHash<uint, QString> m_keys;       // the server's id -> our key
    bool m_warned = false;
};

}  // namespace

std::unique_ptr<NotificationCenter> NotificationCenter::createFreedesktop(const QDBusConnection& bus) {
    return std::make_unique<FreedesktopNotifications>(bus);
}

}  // namespace qiro

#include "FreedesktopNotifications.moc"
