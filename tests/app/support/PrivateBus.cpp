#include "app/support/PrivateBus.h"

#include <QMetaObject>
#include <QUuid>

namespace qiro::test {

PrivateBus::PrivateBus() {
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--print-address=1")});
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start();
    if (!m_daemon.waitForStarted(5000))
        return;
    // The daemon prints its address once it listens.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(5000))
            return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : std::as_const(m_names))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}

QDBusConnection PrivateBus::connect() {
    const QString name = QStringLiteral("test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    m_names << name;
    return QDBusConnection::connectToBus(m_address, name);
}

ServiceThread::ServiceThread(const QString& busAddress, std::function<void(QDBusConnection&, QObject&)> setUp)
    : m_connectionName(QStringLiteral("service-%1").arg(QUuid::createUuid().toString(QUuid::Id128))) {
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_context,
        [this, busAddress, setUp] {
            m_owner = new QObject;
            QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
            setUp(bus, *m_owner);
        },
        Qt::BlockingQueuedConnection);
}

ServiceThread::~ServiceThread() {
    run([this] {
        delete m_owner;
        QDBusConnection::disconnectFromBus(m_connectionName);
    });
    m_thread.quit();
    m_thread.wait();
    delete m_context;
}

void ServiceThread::run(const std::function<void()>& work) {
    QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

}  // namespace qiro::test
