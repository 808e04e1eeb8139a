#include "FakeNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMutex>
#include <QObject>

namespace qiro::e2e {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kConnection = QStringLiteral("e2e-notifications");
}  // namespace

// The service object; its slots are the server's methods on the bus.
class FakeNotifications::Server : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit Server(QDBusConnection bus) : m_bus(std::move(bus)) {}

    QList<Notified> notified() const {
        QMutexLocker lock(&m_mutex);
        return m_notified;
    }
    QList<uint> closed() const {
        QMutexLocker lock(&m_mutex);
        return m_closed;
    }
    void signal(const QString& name, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, name);
        message.setArguments(arguments);
        m_bus.send(message);
    }

public Q_SLOTS:
    uint Notify(const QString& app, uint replacesId, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout) {
        QMutexLocker lock(&m_mutex);
        const uint id = replacesId != 0 ? replacesId : m_next++;
        m_notified << Notified{id, app, replacesId, icon, summary, body, actions, hints, timeout,
                               QDateTime::currentDateTime()};
        return id;
    }
    void CloseNotification(uint id) {
        {
            QMutexLocker lock(&m_mutex);
            m_closed << id;
        }
        signal(QStringLiteral("NotificationClosed"), {id, 3u});  // 3: closed by a call
    }
    QStringList GetCapabilities() {
        return {QStringLiteral("actions"), QStringLiteral("body")};
    }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("Qiro journeys");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake-notifications");
    }

private:
    QDBusConnection m_bus;
    mutable QMutex m_mutex;
    QList<Notified> m_notified;
    QList<uint> m_closed;
    uint m_next = 1;
};

FakeNotifications::FakeNotifications(const QString& sessionBus) : m_address(sessionBus) {
    m_thread.setObjectName(QStringLiteral("fake-notifications"));
}

FakeNotifications::~FakeNotifications() {
    if (m_server) {
        QDBusConnection bus(kConnection);
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
        Server* server = m_server;
        QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    }
    m_thread.quit();
    m_thread.wait();
    QDBusConnection::disconnectFromBus(kConnection);
}

bool FakeNotifications::start(QString* problem) {
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, kConnection);
    if (!bus.isConnected()) {
        *problem = QStringLiteral("the session bus does not answer");
        return false;
    }
    m_thread.start();
    m_server = new Server(bus);
    m_server->moveToThread(&m_thread);
    if (!bus.registerObject(kPath, m_server, QDBusConnection::ExportAllSlots)) {
        *problem = QStringLiteral("cannot export the notification server");
        return false;
    }
    // Replacing none: a server already there is a fault of the desktop.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned = bus.interface()->registerService(
        kService, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid() || owned.value() != QDBusConnectionInterface::ServiceRegistered) {
        *problem = QStringLiteral("another notification server owns ") + kService;
        return false;
    }
    return true;
}

QList<Notified> FakeNotifications::notified() const {
    return m_server ? m_server->notified() : QList<Notified>();
}

QList<uint> FakeNotifications::closed() const {
    return m_server ? m_server->closed() : QList<uint>();
}

void FakeNotifications::invokeAction(uint id, const QString& action) {
    // Sent on the connection that owns the service's name, as the server's own.
    m_server->signal(QStringLiteral("ActionInvoked"), {id, action});
}

}  // namespace qiro::e2e

#include "FakeNotifications.moc"
