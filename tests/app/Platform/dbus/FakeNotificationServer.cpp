#include "FakeNotificationServer.h"

#include <QDBusMessage>

namespace qiro::test {

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
}  // namespace

FakeNotificationServer::FakeNotificationServer(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {
    m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
    m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

std::vector<NotifyCall> FakeNotificationServer::calls() const {
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

std::vector<uint> FakeNotificationServer::closed() const {
    QMutexLocker lock(&m_mutex);
    return m_closed;
}

uint FakeNotificationServer::Notify(const QString& app, uint replacesId, const QString& icon, const QString& summary,
                                    const QString& body, const QStringList& actions, const QVariantMap& hints,
                                    int timeout) {
    QMutexLocker lock(&m_mutex);
    m_calls.push_back({app, replacesId, icon, summary, body, actions, hints, timeout});
    return replacesId != 0 ? replacesId : m_next++;
}

void FakeNotificationServer::CloseNotification(uint id) {
    {
        QMutexLocker lock(&m_mutex);
        m_closed.push_back(id);
    }
    closeNotification(id, 3);
}

QStringList FakeNotificationServer::GetCapabilities() {
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

void FakeNotificationServer::invokeAction(uint id, const QString& action) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
    signal << id << action;
    m_bus.send(signal);
}

void FakeNotificationServer::closeNotification(uint id, uint reason) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    m_bus.send(signal);
}

}  // namespace qiro::test
