#pragma once
// The connection to the owner's hand-off server: making the live link (on the
// "qiro.agent" thread, with its two callbacks into the server hand-offs),
// starting it at launch from the saved address, restoring and resuming it
// (again after a wake or a failed restore), and enrolling this computer, typed
// or from the owner's enrolment ticket.
//
// Every connection job goes through the server hand-offs' one job chain
// (`agentJob`), so it starts only after the job before it (a command, a
// start-up, another enrolment) has ended. Jobs hold this object weakly and end
// quietly once the hand-offs (and so the model that owns them) are gone.
//
// Reads the model connection (RouterConnection) and the chosen local model
// (AssistantPreferences), reports to the hand-offs (Handoffs, whose signals
// also tell the model that the server connected and that interrupted direct
// runs should come back) and retries on the scheduler.
// Owned by ServerHandoffRuns beside the server hand-offs; main thread only.
// The links it makes live on its own "qiro.agent" thread unless the services
// say otherwise (tests).

#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Handoff/AgentEndpoint.h"
#include "QiroCore/Handoff/AgentLink.h"
#include "QiroCore/Handoff/AgentOwnerEnrollmentFile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class AgentSystemEvents;
class AssistantPreferences;
class AgentThread;
class Handoffs;
class RouterConnection;
class ServerHandoffRuns;
class ServerHandoffs;

class AgentConnection final : public std::enable_shared_from_this<AgentConnection> {
public:
    // The transport of a live link to `endpoint`, keeping its device key in `keyFile`.
    using TransportFactory =
        std::function<std::shared_ptr<AgentTransport>(const AgentEndpoint& endpoint, const QString& keyFile)>;

    struct Services {
        // None: AgentHTTP with the loopback probe off.
        TransportFactory transport;
        // The link's scheduler, clock and network path monitor; none: the system's
        // (and the QNetworkInformation monitor).
        AgentLink::Services link;
        bool pathMonitor = true;
        // None: the desktop's session bus and logind.
        std::function<std::unique_ptr<AgentSystemEvents>()> systemEvents;
        // Overrides the agent folder; none: beside the store under test isolation,
        // else "Qiro/Agent" in the owner's data folder.
        std::optional<QString> agentDirectory;
        // Links live on a "qiro.agent" thread of their own; false keeps them on
        // the main thread (tests with a transport that is not thread-safe).
        bool agentThread = true;
    };

    static constexpr double kRetrySeconds = 30;
    static inline const QString enrollFailedText =
        QStringLiteral("Couldn't enroll this device. Check the code and connection.");
    static inline const QString ownerSetupFailedText =
        QStringLiteral("Couldn't finish owner setup. Check the private enrollment file and try again.");
    static inline const QString restoreFailedText =
        QStringLiteral("Couldn't restore the saved hand-offs. Your tasks are still here.");
    // Names the hosting platform's domain suffix.
    static QString enrollmentPrompt();

    AgentConnection(RouterConnection& router, const AssistantPreferences& preferences, Handoffs& handoffs,
                    std::shared_ptr<DelayScheduler> scheduler, ServerHandoffRuns& runs, Services services);
    ~AgentConnection();
    AgentConnection(const AgentConnection&) = delete;
    AgentConnection& operator=(const AgentConnection&) = delete;

    // The folder of the link's files, "server.txt" and the owner's ticket; none
    // under test isolation without a folder of the test's own.
    std::optional<QString> agentDirectory() const;
    // A new link to `endpoint` with the model's callbacks; stores nothing. None
    // without a folder.
    std::shared_ptr<AgentLink> makeLiveAgentLink(const AgentEndpoint& endpoint);

    // A launch measurement's socket probe (QIRO_AGENT_PERF_URL on http://127.0.0.1,
    // files in a new "socket-probe-<UUID>" folder beside QIRO_STORE): restore,
    // enrol with the fixture code, queue one hand-off. Nothing without
    // `measuring` or with another address; a failure prints "agent-probe-failed".
    static inline const QString fixtureCode = QStringLiteral("quick-throughput-dummyset");
    void startAgentPerformanceFixture(bool measuring);

    // Starts the server route once (until a model key stood it down): the saved
    // address (or QIRO_AGENT_URL) makes and starts the link; without one the
    // route turns itself off and the model key is loaded again. Listens for
    // enrolment tickets and wakes from then on.
    void observeAgentEnrollment();
    // Restores and resumes `link` in a new job; a failed restore is retried every 30 s.
    void startAgentLink(std::shared_ptr<AgentLink> link);
    // The typed enrolment (after the model marked the attempt as saving): checks
    // the address and code, then enrols in a new job. Ends the attempt through
    // `Handoffs::finishConnectionAttempt`.
    void enrollWithServer(const QString& address, const QString& code);
    // Enrols with the owner's ticket when one waits in the agent folder (none:
    // the default file there); retries every 30 s while enrolment fails.
    void checkOwnerEnrollment(std::optional<AgentOwnerEnrollmentFile> file = std::nullopt);

    // Before quitting: the link stops its job and writes its journal. This
    // thread's loop runs while the link's thread works (at most a few seconds).
    // The sentence when the journal could not be written.
    static inline const QString quitSaveFailedText =
        QStringLiteral("Couldn't save the hand-offs. Please try quitting again.");
    std::optional<QString> suspendBeforeQuit();

    // The route's hooks in the model connection: a model key came into use; no key is in use any more.
    void standDown();
    void serverRouteWanted();

    bool agentStarted() const { return m_agentStarted; }
    bool hasEnrollmentRetry() const { return m_retry.isPending(); }
    AgentSystemEvents* systemEvents() const { return m_events.get(); }
    // The address the current link was made with (none for a link made elsewhere).
    const std::optional<QString>& linkEndpoint() const { return m_linkEndpoint; }

private:
    struct EnrolRequest {
        AgentEndpoint endpoint;
        QString code;
    };

    RouterConnection& connection() const;
    ServerHandoffs* server() const;
    bool usesModelKey() const;
    void setConnected(bool connected);
    void setLink(std::shared_ptr<AgentLink> link, std::optional<QString> endpoint);
    QObject* workContext() const;
    void listenToSystem();

    QCoro::Task<void> startUpJob(std::optional<QString> folder);
    QCoro::Task<void> startLinkJob(std::shared_ptr<AgentLink> link);
    QCoro::Task<void> enrolJob(EnrolRequest request);
    QCoro::Task<void> ownerFileJob(AgentOwnerEnrollmentFile file);
    void restoreFailed(std::shared_ptr<AgentLink> link);

    RouterConnection& m_router;
    const AssistantPreferences& m_preferences;
    Handoffs& m_handoffs;
    // A job that resumes after the model went touches nothing of it (nor of the runs it owns).
    QPointer<Handoffs> m_alive;
    std::shared_ptr<DelayScheduler> m_scheduler;
    ServerHandoffRuns& m_runs;
    Services m_services;
    std::unique_ptr<AgentThread> m_thread;
    QPointer<QObject> m_worker;  // file work off the main thread
    std::unique_ptr<AgentSystemEvents> m_events;
    std::optional<QString> m_linkEndpoint;
    ScheduledJob m_retry;
    bool m_agentStarted = false;
    bool m_stoodDown = false;
    // Set while the owner-file job enrols: the enrolment runs inside that job
    // instead of queuing behind it.
    std::optional<EnrolRequest>* m_inlineEnrolment = nullptr;
};

}  // namespace qiro
