#pragma once
// A private D-Bus daemon for one test: started on construction, stopped on
// destruction, never the desktop's own bus. Fake services run on a thread of
// their own (ServiceThread), since a service on the test's thread could never
// answer a call the test's thread is waiting on.

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

namespace qiro::test {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A new connection of the test's thread, under a unique connection name.
    QDBusConnection connect();

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// A thread that owns objects registered on a bus. `setUp` runs on the thread
// with a connection of its own; what it makes must be children of `owner`
// (deleted on the thread before it ends).
class ServiceThread {
public:
    ServiceThread(const QString& busAddress, std::function<void(QDBusConnection&, QObject& owner)> setUp);
    ~ServiceThread();
    // Runs `work` on the service thread and waits for it.
    void run(const std::function<void()>& work);

private:
    QThread m_thread;
    QObject* m_context = nullptr;  // lives on the thread; calls are queued to it
    QObject* m_owner = nullptr;
    QString m_connectionName;
};

}  // namespace qiro::test
