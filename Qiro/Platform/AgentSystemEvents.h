#pragma once
// What the hand-off connection hears from the desktop: the owner's setup left
// an enrolment ticket ("EnrollmentReady" on the session bus, from any sender:
// it only makes Qiro read the owner's private files again), and the computer
// woke from sleep (logind's PrepareForSleep(false)). Without a bus or a
// logind nothing is reported.
//
// The base class reports nothing by itself; tests emit its signals. Main thread.

#include <QObject>

#include <memory>

namespace qiro {

class AgentSystemEvents : public QObject {
    Q_OBJECT

public:
    static inline const QString enrollmentPath = QStringLiteral("/com/fernwick/qiro/Agent");
    static inline const QString enrollmentInterface = QStringLiteral("com.fernwick.qiro.Agent");
    static inline const QString enrollmentMember = QStringLiteral("EnrollmentReady");

    using QObject::QObject;
    ~AgentSystemEvents() override = default;

    // The session bus and logind of the running desktop.
    static std::unique_ptr<AgentSystemEvents> createDefault();

Q_SIGNALS:
    void enrollmentReady();
    void woke();
};

}  // namespace qiro
