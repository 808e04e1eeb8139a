// The hand-off connection's desktop events over D-Bus: the owner's setup
// signals "EnrollmentReady" on the session bus; logind announces the end of a
// sleep with PrepareForSleep(false) on the system bus.

#include "Qiro/Platform/AgentSystemEvents.h"

#include <QDBusConnection>

namespace qiro {

namespace {

class DBusAgentSystemEvents final : public AgentSystemEvents {
    Q_OBJECT

public:
    DBusAgentSystemEvents() {
        QDBusConnection session = QDBusConnection::sessionBus();
        if (session.isConnected())
            session.connect(QString(), enrollmentPath, enrollmentInterface, enrollmentMember, this,
                            SLOT(onEnrollmentReady()));
        QDBusConnection system = QDBusConnection::systemBus();
        if (system.isConnected())
            system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                           SLOT(onPrepareForSleep(bool)));
    }

    ~DBusAgentSystemEvents() override {
        QDBusConnection session = QDBusConnection::sessionBus();
        if (session.isConnected())
            session.disconnect(QString(), enrollmentPath, enrollmentInterface, enrollmentMember, this,
                               SLOT(onEnrollmentReady()));
        QDBusConnection system = QDBusConnection::systemBus();
        if (system.isConnected())
            system.disconnect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                              QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                              this, SLOT(onPrepareForSleep(bool)));
    }

private Q_SLOTS:
    void onEnrollmentReady() { Q_EMIT enrollmentReady(); }
    // True before the sleep, false after the wake.
    void onPrepareForSleep(bool sleeping) {
        if (!sleeping)
            Q_EMIT woke();
    }
};

}  // namespace

std::unique_ptr<AgentSystemEvents> AgentSystemEvents::createDefault() {
    return std::make_unique<DBusAgentSystemEvents>();
}

}  // namespace qiro

#include "DBusAgentSystemEvents.moc"
