#pragma once
// A private session bus (its own dbus-daemon) with a small Secret Service on
// it: one default collection that can be locked, items found by attributes,
// "plain" sessions, and unlock prompts that complete or are dismissed. Runs on
// its own thread, because the client blocks while it calls.

#include <QByteArray>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

namespace qiro::test {

class FakeSecretServiceDaemon {
public:
    FakeSecretServiceDaemon();
    ~FakeSecretServiceDaemon();

    bool started() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }

    // Puts the service on the bus (a fresh bus has none).
    void registerService();
    void setLocked(bool locked);
    void setDismissPrompts(bool dismiss);
    int prompts() const;
    int itemCount() const;

    struct State;

private:
    QProcess m_daemon;
    QString m_address;
    QThread m_thread;
    std::shared_ptr<State> m_state;
    QString m_connectionName;
};

}  // namespace qiro::test
