// The WebSocket through which the server says that new events exist. Messages
// are never read: each one only runs the action (the link then polls events).

#include "QiroCore/Foundation/Wakeup.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentHTTP.h"

#include <QPointer>
#include <QTimer>
#include <QWebSocket>

namespace qiro {

namespace {

// One open socket: counts messages, remembers how it ended, and keeps it alive
// with a ping 60 s after the last pong. A ping that gets no pong before the next
// one is due means the connection is gone: the socket is aborted, which ends the
// receive loop with an error (a half-open TCP connection would never end it).
class AgentSocketSession : public QObject {
public:
    AgentSocketSession(std::shared_ptr<ThreadScheduler> scheduler, QObject* parent)
        : QObject(parent), m_scheduler(std::move(scheduler)), m_socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this)) {
        m_socket->setMaxAllowedIncomingMessageSize(AgentHTTP::kMaxSocketMessageBytes);
        connect(m_socket, &QWebSocket::textMessageReceived, this, [this] { message(); });
        connect(m_socket, &QWebSocket::binaryMessageReceived, this, [this] { message(); });
        connect(m_socket, &QWebSocket::connected, this, [this] { schedulePing(); });
        connect(m_socket, &QWebSocket::pong, this, [this] {
            m_awaitingPong = false;
            schedulePing();
        });
        connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this](QAbstractSocket::SocketError error) {
            end(AgentError::fromSocket(error, m_socket->errorString()));
        });
        connect(m_socket, &QWebSocket::disconnected, this, [this] { end(closedError()); });
        m_handshakeDeadline = m_scheduler->after(AgentHTTP::kDeadlineSeconds, this, [this] {
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                end(AgentError(AgentError::Code::timedOut, QStringLiteral("/v1/socket handshake")));
        });
    }

    QWebSocket* socket() const { return m_socket; }
    Wakeup& wakeup() { return *m_wakeup; }
    bool hasMessage() const { return m_messages > 0; }
    void takeMessage() { --m_messages; }
    bool hasEnded() const { return m_failure.has_value(); }
    const AgentError& failure() const { return *m_failure; }

    // Closes with "going away"; a later wait sees `reason`.
    void close(const AgentError& reason) {
        end(reason);
        stopKeepAlive();
        if (m_socket->state() != QAbstractSocket::UnconnectedState) {
            m_socket->close(QWebSocketProtocol::CloseCodeGoingAway);
            m_socket->flush();
        }
    }

    // Lets the close frame leave before the socket goes: deleted once it is
    // disconnected, or a few seconds later at most.
    void retire() {
        m_handshakeDeadline.cancel();
        stopKeepAlive();
        if (m_socket->state() == QAbstractSocket::UnconnectedState) {
            deleteLater();
            return;
        }
        connect(m_socket, &QWebSocket::disconnected, this, &QObject::deleteLater);
        QTimer::singleShot(5000, this, &QObject::deleteLater);
    }

private:
    AgentError closedError() const {
        if (m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            return AgentError(AgentError::Code::dataLengthExceedsMaximum, QStringLiteral("/v1/socket message over 4,096 bytes"));
        return AgentError(AgentError::Code::networkConnectionLost,
                          QStringLiteral("/v1/socket closed (") + QString::number(m_socket->closeCode()) + QLatin1Char(')'));
    }

    void message() {
        if (m_failure) return;
        ++m_messages;
        m_wakeup->notify();
    }

    void end(const AgentError& error) {
        if (m_failure) return;
        m_failure = error;
        m_handshakeDeadline.cancel();
        stopKeepAlive();
        m_wakeup->notify();
    }

    void schedulePing() {
        m_handshakeDeadline.cancel();
        if (m_failure) return;
        m_ping = m_scheduler->after(AgentHTTP::kPingSeconds, this, [this] { ping(); }, AgentHTTP::kPingToleranceSeconds);
    }

    void ping() {
        if (m_failure) return;
        if (m_awaitingPong) {
            m_socket->abort();
            end(AgentError(AgentError::Code::networkConnectionLost, QStringLiteral("/v1/socket: no pong")));
            return;
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState) return;  // a failed ping ends only the keep-alive
        m_awaitingPong = true;
        m_socket->ping();
        m_ping = m_scheduler->after(AgentHTTP::kPingSeconds, this, [this] { ping(); }, AgentHTTP::kPingToleranceSeconds);
    }

    void stopKeepAlive() { m_ping.cancel(); }

    std::shared_ptr<ThreadScheduler> m_scheduler;
    QWebSocket* m_socket;
    Wakeup* m_wakeup = new Wakeup(this);
    int m_messages = 0;
    bool m_awaitingPong = false;
    std::optional<AgentError> m_failure;
    ScheduledCall m_ping;
    ScheduledCall m_handshakeDeadline;
};

}  // namespace

QCoro::Task<void> AgentHTTP::listen(AgentPushAction action, CancelToken cancel) {
    const AgentRequest request = signedRequest(QStringLiteral("/v1/socket"), std::nullopt, true);
    QPointer<AgentSocketSession> session = new AgentSocketSession(m_options.scheduler, this);
    struct Retire {
        QPointer<AgentSocketSession> session;
        ~Retire() {
            if (session) session->retire();
        }
    } retireOnExit{session};
    const AgentError cancelled(AgentError::Code::cancelled, QStringLiteral("/v1/socket"));
    if (cancel.isCancelled()) {
        session->close(cancelled);
        co_return;
    }
    // The cancel closes the socket at once, also while the action runs.
    auto subscription = cancel.onCancel(session.data(), [raw = session.data(), cancelled] { raw->close(cancelled); });
    session->socket()->open(request.request);
    for (;;) {
        while (session && !session->hasMessage() && !session->hasEnded()) co_await session->wakeup().wait();
        if (!session) throw AgentError(AgentError::Code::cancelled, QStringLiteral("the transport went away"));
        if (!session->hasMessage()) {
            const AgentError failure = session->failure();
            session->close(failure);
            throw failure;
        }
        session->takeMessage();
        co_await action();
        if (!session) throw AgentError(AgentError::Code::cancelled, QStringLiteral("the transport went away"));
        if (cancel.isCancelled()) {
            subscription.reset();
            session->close(cancelled);
            co_return;
        }
    }
}

}  // namespace qiro

