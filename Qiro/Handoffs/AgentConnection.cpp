#include "Qiro/Handoffs/AgentConnection.h"

#include "Qiro/Handoffs/AgentJobChain.h"
#include "Qiro/Handoffs/ServerHandoffRuns.h"
#include "Qiro/Handoffs/ServerHandoffs.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Platform/AgentSystemEvents.h"
#include "QiroCore/Foundation/ThreadTask.h"
#include "QiroCore/Handoff/AgentFolder.h"
#include "QiroCore/Handoff/AgentHTTP.h"
#include "QiroCore/Handoff/AgentJournal.h"
#include "QiroCore/Handoff/AgentPathMonitor.h"
#include "QiroCore/Handoff/AgentThread.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <QUrl>

namespace qiro {

namespace {

// What work on another thread gave: its value, or why it failed.
// How long quitting waits for the link to write its journal.
constexpr int kQuitWaitMilliseconds = 5000;

template <typename T>
struct Attempt {
    std::optional<T> value;
    std::exception_ptr error;
    bool ok() const { return value.has_value(); }
};

// Runs `work` on `context`'s thread and waits for it without blocking this
// thread's event loop. A context gone before the work started counts as a failure.
template <typename T>
QCoro::Task<Attempt<T>> attemptOn(QObject* context, std::function<QCoro::Task<T>()> work) {
    QFuture<Attempt<T>> future = startOn<Attempt<T>>(context, [work]() -> QCoro::Task<Attempt<T>> {
        Attempt<T> attempt;
        try {
            attempt.value = co_await work();
        } catch (...) {
            attempt.error = std::current_exception();
        }
        co_return attempt;
    });
    co_await qCoro(future).waitForFinished();
    if (future.isCanceled() || future.resultCount() == 0)
        co_return Attempt<T>{};
    co_return future.result();
}

// The same for plain (non-coroutine) work.
template <typename T>
QCoro::Task<Attempt<T>> attemptSync(QObject* context, std::function<T()> work) {
    std::function<QCoro::Task<T>()> wrapped = [work]() -> QCoro::Task<T> { co_return work(); };
    co_return co_await attemptOn<T>(context, wrapped);
}

// The address check of a typed (or ticket) enrolment, on the text as written.
std::optional<AgentEndpoint> enrolmentEndpoint(const QString& address) {
    const std::optional<AgentEndpoint> endpoint = AgentEndpoint::parse(address);
    if (!endpoint || endpoint->writtenScheme() != QLatin1String("https"))
        return std::nullopt;
    const QString host = endpoint->writtenHost();
    if (host.isEmpty() || !hostHasAgentSuffix(host))
        return std::nullopt;
    // A user name or password would be refused by the transport (and must not be stored).
    if (endpoint->hasUserInfo())
        return std::nullopt;
    const QString path = endpoint->url.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && path != QLatin1String("/"))
        return std::nullopt;
    if (endpoint->url.hasQuery() || endpoint->url.hasFragment())
        return std::nullopt;
    return endpoint;
}

// Two addresses of the same server (a trailing "/" makes no other server).
bool sameServer(const QString& a, const QString& b) {
    const std::optional<AgentEndpoint> first = AgentEndpoint::parse(a);
    const std::optional<AgentEndpoint> second = AgentEndpoint::parse(b);
    if (!first || !second)
        return a == b;
    const auto path = [](const QUrl& url) {
        QString p = url.path(QUrl::FullyEncoded);
        while (p.endsWith(QLatin1Char('/')))
            p.chop(1);
        return p;
    };
    return first->url.scheme() == second->url.scheme() && first->url.host() == second->url.host() &&
           first->url.port() == second->url.port() && path(first->url) == path(second->url);
}

}  // namespace

QString AgentConnection::enrollmentPrompt() {
    return QStringLiteral("Enter Kiv's server URL (https://…%1) and the enrollment code.").arg(agentDomainSuffix());
}

AgentConnection::AgentConnection(RouterConnection& router, const AssistantPreferences& preferences,
                                 Handoffs& handoffs, std::shared_ptr<DelayScheduler> scheduler,
                                 ServerHandoffRuns& runs, Services services)
    : m_router(router),
      m_preferences(preferences),
      m_handoffs(handoffs),
      m_alive(&handoffs),
      m_scheduler(std::move(scheduler)),
      m_runs(runs),
      m_services(std::move(services)) {
    if (m_services.agentThread) {
        m_thread = std::make_unique<AgentThread>();
        m_worker = m_thread->adopt(new QObject);
    }
}

AgentConnection::~AgentConnection() {
    m_retry.cancel();
    // The thread stops last: what the link still holds is deleted on it.
    m_events.reset();
    m_thread.reset();
}

RouterConnection& AgentConnection::connection() const {
    return m_router;
}

ServerHandoffs* AgentConnection::server() const {
    return m_runs.server();
}

bool AgentConnection::usesModelKey() const {
    return connection().hasRouterKey() || m_preferences.localModelName().has_value();
}

QObject* AgentConnection::workContext() const {
    return m_worker ? m_worker.data() : QCoreApplication::instance();
}

std::optional<QString> AgentConnection::agentDirectory() const {
    if (m_services.agentDirectory)
        return *m_services.agentDirectory;
    if (!connection().agentDirectory().isEmpty())
        return connection().agentDirectory();
    // The owner's folder is never touched by a test.
    if (TestDataIsolation::isolation())
        return std::nullopt;
    try {
        return AgentFolder::path();
    } catch (...) {
        return std::nullopt;
    }
}

void AgentConnection::setConnected(bool connected) {
    if (m_runs.serverConnected() == connected)
        return;
    m_runs.setServerConnected(connected);
    m_handoffs.noteConnectionRouteChanged();
    Q_EMIT m_handoffs.serverConnectedChanged();
}

void AgentConnection::setLink(std::shared_ptr<AgentLink> link, std::optional<QString> endpoint) {
    if (ServerHandoffs* handoffs = server())
        handoffs->setAgentLink(std::move(link));
    m_linkEndpoint = std::move(endpoint);
    m_handoffs.noteConnectionRouteChanged();
}

// MARK: The live link

std::shared_ptr<AgentLink> AgentConnection::makeLiveAgentLink(const AgentEndpoint& endpoint) {
    const std::optional<QString> where = agentDirectory();
    if (!where)
        return nullptr;
    const QString folder = *where;
    const QString keyFile = folder + QLatin1Char('/') + AgentFolder::keyFileName;
    const QString file = folder + QLatin1Char('/') + AgentFolder::journalFileName;
    const QString legacyFile = folder + QLatin1Char('/') + AgentFolder::legacyJournalFileName;

    std::shared_ptr<AgentTransport> transport;
    if (m_services.transport) {
        transport = m_services.transport(endpoint, keyFile);
    } else {
        transport = std::shared_ptr<AgentHTTP>(new AgentHTTP(endpoint, keyFile, false),
                                               [](AgentHTTP* http) { http->deleteLater(); });
    }

    // Both callbacks run on the link's thread. They touch the hand-offs only on the
    // main thread, through a queued call they await without blocking: the main
    // thread may itself be waiting for the link (at quit, with its loop running).
    const std::weak_ptr<ServerHandoffs> handoffs = m_runs.serverShared();
    const QPointer<Handoffs> alive(&m_handoffs);
    AgentLink::Apply apply = [handoffs, alive](QList<AgentRun> runs) -> QCoro::Task<void> {
        QFuture<bool> applied = startOn<bool>(QCoreApplication::instance(), [handoffs, alive, runs]() -> QCoro::Task<bool> {
            if (const std::shared_ptr<ServerHandoffs> server = handoffs.lock(); server && alive)
                server->applyAgentRuns(runs);
            co_return true;
        });
        co_await qCoro(applied).waitForFinished();
    };
    AgentLink::Interrupted interrupted = [handoffs, alive]() -> QCoro::Task<std::optional<QStringList>> {
        using Answer = std::optional<QStringList>;
        QFuture<Answer> asked = startOn<Answer>(QCoreApplication::instance(), [handoffs, alive]() -> QCoro::Task<Answer> {
            const std::shared_ptr<ServerHandoffs> server = handoffs.lock();
            if (!server || !alive)
                co_return std::nullopt;
            co_return server->returnInterruptedHandoffs();
        });
        co_await qCoro(asked).waitForFinished();
        if (asked.isCanceled() || asked.resultCount() == 0)
            co_return std::nullopt;
        co_return asked.result();
    };

    AgentLink::Services services = m_services.link;
    if (!services.heldHere)
        services.heldHere = [handoffs, alive]() -> QCoro::Task<std::optional<QStringList>> {
            using Answer = std::optional<QStringList>;
            QFuture<Answer> asked = startOn<Answer>(QCoreApplication::instance(), [handoffs, alive]() -> QCoro::Task<Answer> {
                const std::shared_ptr<ServerHandoffs> server = handoffs.lock();
                if (!server || !alive)
                    co_return std::nullopt;
                co_return server->handoffsHeldHere();
            });
            co_await qCoro(asked).waitForFinished();
            if (asked.isCanceled() || asked.resultCount() == 0)
                co_return std::nullopt;
            co_return asked.result();
        };
    if (!services.pathMonitor && m_services.pathMonitor) {
        // The network information backend is loaded here, on the main thread,
        // before the link's thread asks for it.
        NetworkPathMonitor::prepare();
        services.pathMonitor = NetworkPathMonitor::factory();
    }
    std::shared_ptr<AgentLink> link = AgentLink::create(file, legacyFile, keyFile, transport, std::move(apply),
                                                        std::move(interrupted), std::move(services));
    if (m_thread) {
        if (auto* object = dynamic_cast<QObject*>(transport.get()))
            object->moveToThread(m_thread->thread());
        link->moveToThread(m_thread->thread());
    }
    return link;
}

// MARK: The launch measurement's probe

void AgentConnection::startAgentPerformanceFixture(bool measuring) {
    if (!measuring)
        return;
    const QString address = qEnvironmentVariable("QIRO_AGENT_PERF_URL");
    const std::optional<AgentEndpoint> endpoint = AgentEndpoint::parse(address);
    if (!endpoint || endpoint->writtenScheme() != QLatin1String("http") ||
        endpoint->writtenHost() != QLatin1String("127.0.0.1"))
        return;
    if (!qEnvironmentVariableIsSet("QIRO_STORE"))
        return;
    const QString store = qEnvironmentVariable("QIRO_STORE");
    const QString folder = QFileInfo(store).absolutePath() + QStringLiteral("/socket-probe-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString keyFile = folder + QLatin1Char('/') + AgentFolder::keyFileName;
    std::shared_ptr<AgentTransport> transport(new AgentHTTP(*endpoint, keyFile, true),
                                              [](AgentHTTP* http) { http->deleteLater(); });
    AgentLink::Services services = m_services.link;
    std::shared_ptr<AgentLink> link = AgentLink::create(
        folder + QLatin1Char('/') + AgentFolder::journalFileName, std::nullopt, std::nullopt, transport,
        [](QList<AgentRun>) -> QCoro::Task<void> { co_return; },
        []() -> QCoro::Task<std::optional<QStringList>> { co_return QStringList{}; }, std::move(services));
    if (m_thread) {
        if (auto* object = dynamic_cast<QObject*>(transport.get()))
            object->moveToThread(m_thread->thread());
        link->moveToThread(m_thread->thread());
    }
    setLink(link, std::nullopt);
    ServerHandoffs* handoffs = server();
    if (!handoffs)
        return;
    handoffs->agentJob().append([link]() -> QCoro::Task<void> {
        std::function<QCoro::Task<bool>()> probe = [link]() -> QCoro::Task<bool> {
            co_await link->restore();
            co_await link->enroll(fixtureCode);
            AgentEnvelope envelope;
            envelope.runId = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            envelope.taskId = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            envelope.title = QStringLiteral("Socket performance fixture");
            link->enqueue(AgentCommand::run(envelope));
            co_return true;
        };
        Attempt<bool> probed = co_await attemptOn<bool>(link.get(), probe);
        if (!probed.ok()) {
            std::fputs("agent-probe-failed\n", stdout);
            std::fflush(stdout);
        }
    });
}

// MARK: Start-up

void AgentConnection::observeAgentEnrollment() {
    if (usesModelKey())
        return;
    if (m_agentStarted)
        return;
    m_agentStarted = true;
    connection().setCloudHandoffs(true);
    // Runs interrupted before the route started come back paused (again a no-op for restored tasks).
    if (m_alive)
        Q_EMIT m_handoffs.directRunsResumeAsked();
    ServerHandoffs* handoffs = server();
    if (!handoffs)
        return;
    std::weak_ptr<AgentConnection> self = weak_from_this();
    const std::optional<QString> folder = agentDirectory();
    handoffs->agentJob().append([self, folder]() -> QCoro::Task<void> {
        if (const std::shared_ptr<AgentConnection> connection = self.lock())
            co_await connection->startUpJob(folder);
    });
    listenToSystem();
}

QCoro::Task<void> AgentConnection::startUpJob(std::optional<QString> folder) {
    auto self = shared_from_this();
    std::optional<QString> saved;
    if (folder) {
        const QString path = *folder;
        std::function<std::optional<QString>()> read = [path] { return AgentFolder::readServerAddress(path); };
        Attempt<std::optional<QString>> attempt = co_await attemptSync<std::optional<QString>>(workContext(), read);
        if (attempt.ok())
            saved = *attempt.value;
    }
    if (!m_alive || usesModelKey())
        co_return;
    const std::optional<QString> address = AgentFolder::startUpAddress(saved);
    m_handoffs.setConnectionServerDraft(address.value_or(QString()));
    if (address) {
        if (const std::optional<AgentEndpoint> endpoint = AgentEndpoint::parse(*address)) {
            std::shared_ptr<AgentLink> link = server() ? server()->agentLink() : nullptr;
            if (!link) {
                link = makeLiveAgentLink(*endpoint);
                if (link)
                    setLink(link, endpoint->text);
            }
            if (link) {
                startAgentLink(link);
                co_return;
            }
        }
    }
    // No server to go to: hand-offs use the model key (when the owner adds one).
    connection().setCloudHandoffs(false);
    connection().loadRouterKey();
}

void AgentConnection::startAgentLink(std::shared_ptr<AgentLink> link) {
    ServerHandoffs* handoffs = server();
    if (!handoffs || !link)
        return;
    std::weak_ptr<AgentConnection> self = weak_from_this();
    handoffs->agentJob().append([self, link]() -> QCoro::Task<void> {
        if (const std::shared_ptr<AgentConnection> connection = self.lock())
            co_await connection->startLinkJob(link);
    });
}

QCoro::Task<void> AgentConnection::startLinkJob(std::shared_ptr<AgentLink> link) {
    auto self = shared_from_this();
    if (connection().hasRouterKey())
        co_return;
    std::function<QCoro::Task<bool>()> restore = [link]() -> QCoro::Task<bool> {
        co_await link->restore();
        co_return link->journal().enrolled;
    };
    Attempt<bool> restored = co_await attemptOn<bool>(link.get(), restore);
    if (!m_alive)
        co_return;
    if (!restored.ok()) {
        restoreFailed(link);
        co_return;
    }
    if (connection().hasRouterKey())
        co_return;
    setConnected(*restored.value);
    m_handoffs.setConnectionError(std::nullopt);
    std::function<bool()> resume = [link] {
        link->resume();
        return true;
    };
    Attempt<bool> resumed = co_await attemptSync<bool>(link.get(), resume);
    Q_UNUSED(resumed)
    if (m_alive && m_runs.serverConnected())
        m_handoffs.routerKeyChanged();
}

void AgentConnection::restoreFailed(std::shared_ptr<AgentLink> link) {
    if (connection().hasRouterKey())
        return;
    m_handoffs.setConnectionError(restoreFailedText);
    m_retry.cancel();
    std::weak_ptr<AgentConnection> self = weak_from_this();
    m_retry = m_scheduler->schedule(kRetrySeconds, &m_handoffs, [self, link] {
        if (const std::shared_ptr<AgentConnection> connection = self.lock())
            connection->startAgentLink(link);
    });
}

void AgentConnection::listenToSystem() {
    // A new start (after a model key stood the route down) replaces the old listener.
    m_events = m_services.systemEvents ? m_services.systemEvents() : AgentSystemEvents::createDefault();
    if (!m_events)
        return;
    std::weak_ptr<AgentConnection> self = weak_from_this();
    QObject::connect(m_events.get(), &AgentSystemEvents::enrollmentReady, m_events.get(), [self] {
        if (const std::shared_ptr<AgentConnection> connection = self.lock())
            connection->checkOwnerEnrollment();
    });
    QObject::connect(m_events.get(), &AgentSystemEvents::woke, m_events.get(), [self] {
        const std::shared_ptr<AgentConnection> connection = self.lock();
        if (!connection)
            return;
        const std::shared_ptr<AgentLink> link = connection->server() ? connection->server()->agentLink() : nullptr;
        if (!connection->connection().hasRouterKey() && link)
            connection->startAgentLink(link);
        else
            connection->checkOwnerEnrollment();
    });
}

void AgentConnection::standDown() {
    m_retry.cancel();
    m_stoodDown = true;
    setConnected(false);
    // A model key is in use: the server link stops talking to the server.
    if (ServerHandoffs* handoffs = server(); handoffs && handoffs->agentLink()) {
        std::shared_ptr<AgentLink> link = handoffs->agentLink();
        startOn<bool>(link.get(), [link]() -> QCoro::Task<bool> {
            link->suspend();
            co_return true;
        });
    }
}

void AgentConnection::serverRouteWanted() {
    // The owner stopped using a model key: the route may start again.
    if (m_stoodDown) {
        m_stoodDown = false;
        m_agentStarted = false;
    }
    observeAgentEnrollment();
}

std::optional<QString> AgentConnection::suspendBeforeQuit() {
    ServerHandoffs* handoffs = server();
    const std::shared_ptr<AgentLink> link = handoffs ? handoffs->agentLink() : nullptr;
    if (!link)
        return std::nullopt;
    m_retry.cancel();
    QFuture<bool> suspended = startOn<bool>(link.get(), [link]() -> QCoro::Task<bool> {
        link->suspend();
        co_return true;
    });
    // Not a blocking call: the link may be waiting for this thread (runs it applies here).
    QEventLoop loop;
    QFutureWatcher<bool> watcher;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(suspended);
    QTimer::singleShot(kQuitWaitMilliseconds, &loop, &QEventLoop::quit);
    if (!suspended.isFinished())
        loop.exec();
    if (!suspended.isFinished() || suspended.isCanceled() || suspended.resultCount() == 0)
        return quitSaveFailedText;
    return std::nullopt;
}

// MARK: Enrolment

void AgentConnection::enrollWithServer(const QString& address, const QString& code) {
    // The code is taken as typed (a single space passes); the address must be
    // https on the hosting platform's domain with no path, query or fragment.
    const std::optional<AgentEndpoint> endpoint = enrolmentEndpoint(address);
    if (connection().hasRouterKey() || code.isEmpty() || !endpoint) {
        m_handoffs.finishConnectionAttempt(enrollmentPrompt());
        return;
    }
    EnrolRequest request{*endpoint, code};
    if (m_inlineEnrolment) {
        *m_inlineEnrolment = std::move(request);
        return;
    }
    ServerHandoffs* handoffs = server();
    if (!handoffs) {
        m_handoffs.finishConnectionAttempt(enrollFailedText);
        return;
    }
    std::weak_ptr<AgentConnection> self = weak_from_this();
    handoffs->agentJob().append([self, request]() -> QCoro::Task<void> {
        if (const std::shared_ptr<AgentConnection> connection = self.lock())
            co_await connection->enrolJob(request);
    });
}

QCoro::Task<void> AgentConnection::enrolJob(EnrolRequest request) {
    auto self = shared_from_this();
    ServerHandoffs* handoffs = server();
    if (!handoffs)
        co_return;
    std::shared_ptr<AgentLink> link = handoffs->agentLink();
    bool newServer = false;
    if (link && m_linkEndpoint && !sameServer(*m_linkEndpoint, request.endpoint.text)) {
        // Another server: the old one gets nothing more (not even the stops of
        // the hand-offs given back), and the journal forgets it before enrolling.
        std::shared_ptr<AgentLink> old = link;
        setLink(nullptr, std::nullopt);
        handoffs->withdrawServerHandoffs();
        std::function<bool()> suspend = [old] {
            old->suspend();
            return true;
        };
        co_await attemptSync<bool>(old.get(), suspend);
        if (!m_alive)
            co_return;
        link.reset();
        newServer = true;
    }
    if (!link) {
        link = makeLiveAgentLink(request.endpoint);
        if (!link) {
            m_handoffs.finishConnectionAttempt(enrollFailedText);
            co_return;
        }
        setLink(link, request.endpoint.text);
    }

    const QString code = request.code;
    std::function<QCoro::Task<bool>()> enrol = [link, code, newServer]() -> QCoro::Task<bool> {
        co_await link->restore();
        if (newServer)
            link->forgetServer();
        co_await link->enroll(code);
        co_return true;
    };
    Attempt<bool> enrolled = co_await attemptOn<bool>(link.get(), enrol);
    if (!m_alive)
        co_return;
    if (enrolled.ok()) {
        const QString address = request.endpoint.text;
        const QString folder = agentDirectory().value_or(QString());
        std::function<bool()> write = [address, folder] {
            AgentFolder::writeServerAddress(address, folder);
            return true;
        };
        enrolled = co_await attemptSync<bool>(workContext(), write);
        if (!m_alive)
            co_return;
    }
    if (!enrolled.ok()) {
        m_handoffs.finishConnectionAttempt(enrollFailedText);
        co_return;
    }
    setLink(link, m_linkEndpoint);
    setConnected(true);
    m_handoffs.finishConnectionAttempt(std::nullopt);
    std::function<bool()> resume = [link] {
        link->resume();
        return true;
    };
    co_await attemptSync<bool>(link.get(), resume);
    if (m_alive)
        m_handoffs.routerKeyChanged();
}

void AgentConnection::checkOwnerEnrollment(std::optional<AgentOwnerEnrollmentFile> file) {
    if (connection().hasRouterKey() || !connection().cloudHandoffs() || m_handoffs.connectionSaving())
        return;
    m_retry.cancel();
    ServerHandoffs* handoffs = server();
    if (!handoffs)
        return;
    if (!file) {
        const std::optional<QString> folder = agentDirectory();
        if (!folder)
            return;
        file = AgentOwnerEnrollmentFile(*folder);
    }
    std::weak_ptr<AgentConnection> self = weak_from_this();
    handoffs->agentJob().append([self, file = *file]() -> QCoro::Task<void> {
        if (const std::shared_ptr<AgentConnection> connection = self.lock())
            co_await connection->ownerFileJob(file);
    });
}

QCoro::Task<void> AgentConnection::ownerFileJob(AgentOwnerEnrollmentFile file) {
    auto self = shared_from_this();
    using Ticket = std::optional<AgentOwnerEnrollmentFile::Ticket>;
    std::function<Ticket()> read = [file] { return file.readTicket(); };
    Attempt<Ticket> ticket = co_await attemptSync<Ticket>(workContext(), read);
    if (!m_alive)
        co_return;
    if (!ticket.ok()) {
        m_handoffs.setConnectionError(ownerSetupFailedText);
        co_return;
    }
    if (!*ticket.value || m_handoffs.connectionSaving())
        co_return;
    const AgentOwnerEnrollmentFile::Ticket found = **ticket.value;
    connection().setCloudHandoffs(true);
    m_handoffs.setConnectionServerDraft(found.endpoint);

    // The enrolment runs inside this job: queued behind it, this job would wait for itself.
    std::optional<EnrolRequest> request;
    m_inlineEnrolment = &request;
    m_handoffs.enrollWithServer(found.code);
    m_inlineEnrolment = nullptr;
    if (request)
        co_await enrolJob(*request);
    if (!m_alive)
        co_return;

    if (m_runs.serverConnected() && !m_handoffs.connectionError()) {
        std::function<bool()> consume = [file, found] {
            file.consume(found.endpoint, found.code);
            return true;
        };
        Attempt<bool> consumed = co_await attemptSync<bool>(workContext(), consume);
        if (m_alive && !consumed.ok())
            m_handoffs.setConnectionError(ownerSetupFailedText);
        co_return;
    }
    // Not connected: the ticket stays, and is tried again in 30 s.
    std::weak_ptr<AgentConnection> weak = weak_from_this();
    m_retry = m_scheduler->schedule(kRetrySeconds, &m_handoffs, [weak, file] {
        if (const std::shared_ptr<AgentConnection> connection = weak.lock())
            connection->checkOwnerEnrollment(file);
    });
}

}  // namespace qiro
