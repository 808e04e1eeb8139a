// The browser sign-in (PKCE): a one-shot listener on 127.0.0.1 waits for the
// browser to come back from OpenRouter's sign-in page with a code, which is then
// traded for a key.

#include "QiroCore/ModelClients/OpenRouterClient.h"

#include "QiroCore/Foundation/Awaiting.h"
#include "QiroCore/Foundation/BoundedJson.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/ModelClientLog.h"
#include "QiroCore/ModelClients/OwnCopy.h"
#include "QiroCore/ModelClients/SignInCallback.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace qiro {
namespace {

// Only this much of a browser's first read is looked at.
constexpr qint64 kMaxRequestBytes = 8192;
// Browsers open a few connections at most; more than this at once is not a browser.
constexpr int kMaxOpenConnections = 32;

[[noreturn]] void fail(OpenRouterSignInFailure failure, const char* what) {
    qCDebug(lcModelClients, "OpenRouter sign-in: %s", what);
    throw OpenRouterSignInError(failure, QString::fromLatin1(what));
}

// What the listener, the timer and the cancel token tell the waiting sign-in.
struct SignInEvent {
    enum class Kind { code, listening, denied, expired, failed, cancelled };
    Kind kind;
    QString code;
    QPointer<QTcpSocket> connection;  // only with `code`: still waiting for its page
};

// Writes one page and closes the connection once it has gone out.
void answerBrowser(QTcpSocket* connection, BrowserPage page) {
    if (!connection)
        return;
    QObject::disconnect(connection, &QTcpSocket::readyRead, nullptr, nullptr);
    if (connection->state() == QAbstractSocket::ConnectedState)
        connection->write(browserResponse(page));
    connection->disconnectFromHost();  // after the pending bytes are written
    if (connection->state() == QAbstractSocket::UnconnectedState)
        connection->deleteLater();
}

// The loopback listener and the browser connections it accepted. Closing it
// (every ending of a sign-in) stops listening and drops unanswered connections.
class CallbackListener {
public:
    CallbackListener(QString state, AsyncQueue<SignInEvent> events)
        : m_state(std::move(state)), m_events(std::move(events)) {}
    ~CallbackListener() { close(); }

    bool listen() {
        m_server = new QTcpServer;
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { accept(); });
        QObject::connect(m_server, &QTcpServer::acceptError, m_server,
                         [this](QAbstractSocket::SocketError) { m_events.push({SignInEvent::Kind::failed, {}, {}}); });
        return m_server->listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server ? m_server->serverPort() : 0; }

    void close() {
        if (m_server) {
            QObject::disconnect(m_server, nullptr, nullptr, nullptr);
            m_server->close();
            m_server->deleteLater();
            m_server = nullptr;
        }
        for (const QPointer<QTcpSocket>& connection : std::as_const(m_connections)) {
            if (connection && !connection->property("answered").toBool()) {
                QObject::disconnect(connection, nullptr, nullptr, nullptr);
                connection->abort();
                connection->deleteLater();
            }
        }
        m_connections.clear();
    }

private:
    void accept() {
        while (QTcpSocket* connection = m_server->nextPendingConnection()) {
            m_connections.removeAll(nullptr);
            if (m_connections.size() >= kMaxOpenConnections) {
                connection->abort();
                connection->deleteLater();
                continue;
            }
            // Not the listener's child: an answer must still go out after the
            // listener has closed.
            connection->setParent(nullptr);
            // Only the request's first bytes are ever read: nothing past them is kept.
            connection->setReadBufferSize(kMaxRequestBytes);
            m_connections.append(connection);
            QObject::connect(connection, &QTcpSocket::disconnected, connection, [connection] {
                connection->deleteLater();
            });
            QObject::connect(connection, &QTcpSocket::readyRead, connection, [this, connection] { read(connection); });
            QObject::connect(connection, &QTcpSocket::errorOccurred, connection,
                             [this, connection](QAbstractSocket::SocketError) { read(connection); });
        }
    }

    // The one read of a connection; nothing read (or a receive error) is an empty request.
    void read(QTcpSocket* connection) {
        if (connection->property("answered").toBool())
            return;
        connection->setProperty("answered", true);
        const QByteArray request = connection->read(kMaxRequestBytes);
        const std::optional<SignInCallback> callback = parseSignInCallback(request, m_state);
        if (!callback) {
            answerBrowser(connection, BrowserPage::notFound);
            return;
        }
        if (callback->kind == SignInCallback::Kind::denied) {
            answerBrowser(connection, BrowserPage::failure);
            m_events.push({SignInEvent::Kind::denied, {}, {}});
            return;
        }
        m_events.push({SignInEvent::Kind::code, callback->code, connection});
    }

    QString m_state;
    AsyncQueue<SignInEvent> m_events;
    QTcpServer* m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_connections;
};

}  // namespace

QUrl OpenRouterClient::authorizationURL(quint16 port, const QString& verifier, const QString& state) {
    QUrl callback;
    callback.setScheme(QStringLiteral("http"));
    callback.setHost(QStringLiteral("localhost"));
    callback.setPort(port);
    callback.setPath(u'/' + state);

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("callback_url"), callback.toString(QUrl::FullyEncoded));
    query.addQueryItem(QStringLiteral("code_challenge"), signInChallenge(verifier));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("key_label"), QStringLiteral("Kiv"));
    QUrl page = signInPageURL();
    page.setQuery(query);
    return page;
}

QCoro::Task<QString> OpenRouterClient::exchangeSignInCodeNow(QString code, QString verifier, CancelToken cancel) const {
    // The code never goes anywhere but OpenRouter (or a local test server).
    if (!allowsEndpoint(m_exchangeURL, keyExchangeURL()))
        fail(OpenRouterSignInFailure::unreachable, "the key exchange endpoint is not OpenRouter's");

    HttpRequest request;
    request.url = m_exchangeURL;
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = QByteArray::fromStdString(writeSortedJson(Json{{"code", code.toStdString()},
                                                                  {"code_challenge_method", "S256"},
                                                                  {"code_verifier", verifier.toStdString()}}));
    request.timeout = m_timeout;

    HttpOutcome outcome = co_await m_session.fetch(std::move(request), cancel);
    if (std::holds_alternative<HttpCancelled>(outcome))
        throw Cancelled();
    if (std::holds_alternative<TransportFailure>(outcome))
        fail(OpenRouterSignInFailure::unreachable, "the key exchange did not reach OpenRouter");
    cancel.throwIfCancelled();
    const HttpReply& reply = std::get<HttpReply>(outcome);
    if (reply.status >= 200 && reply.status <= 299) {
        const std::optional<Json> body =
            reply.oversized ? std::nullopt
                            : parseBoundedJson(std::string_view(reply.body.constData(), reply.body.size()));
        const Json* key = body && body->is_object() && body->contains("key") ? &body->at("key") : nullptr;
        if (key && key->is_string() && !key->get_ref<const std::string&>().empty())
            co_return QString::fromStdString(key->get<std::string>());
        fail(OpenRouterSignInFailure::refused, "the key exchange gave no key");
    }
    qCDebug(lcModelClients, "OpenRouter sign-in: key exchange HTTP %d", reply.status);
    if (reply.status >= 400 && reply.status <= 499)
        throw OpenRouterSignInError(OpenRouterSignInFailure::refused, QStringLiteral("HTTP %1").arg(reply.status));
    throw OpenRouterSignInError(OpenRouterSignInFailure::unreachable, QStringLiteral("HTTP %1").arg(reply.status));
}

QCoro::Task<QString> OpenRouterClient::signInNow(double timeout, PageOpener open, CancelToken cancel) const {
    if (!allowsEndpoint(m_exchangeURL, keyExchangeURL()))
        fail(OpenRouterSignInFailure::unreachable, "the key exchange endpoint is not OpenRouter's");
    cancel.throwIfCancelled();
    const std::optional<QString> verifier = signInRandomToken();
    const std::optional<QString> state = signInRandomToken();
    if (!verifier || !state)
        fail(OpenRouterSignInFailure::noWayBack, "no random bytes for the sign-in");

    AsyncQueue<SignInEvent> events;
    // Declared before the timer and the cancel hook, so those stop first when the
    // sign-in ends, whatever way it ends.
    CallbackListener listener(*state, events);
    if (!listener.listen())
        fail(OpenRouterSignInFailure::noWayBack, "the listener could not start");
    events.push({SignInEvent::Kind::listening, {}, {}});
    const std::unique_ptr<Timer> expiry =
        m_services.continuous->start(timeout, [events] { events.push({SignInEvent::Kind::expired, {}, {}}); });
    const CancelToken::Subscription cancelled =
        cancel.onCancel(QCoreApplication::instance(), [events] { events.push({SignInEvent::Kind::cancelled, {}, {}}); });

    for (;;) {
        SignInEvent event = co_await events.next();
        switch (event.kind) {
        case SignInEvent::Kind::listening: {
            const quint16 port = listener.port();
            if (port == 0)
                fail(OpenRouterSignInFailure::noWayBack, "the listener has no port");
            if (open)
                open(authorizationURL(port, *verifier, *state));
            break;
        }
        case SignInEvent::Kind::denied: fail(OpenRouterSignInFailure::denied, "the browser came back without a code");
        case SignInEvent::Kind::expired: fail(OpenRouterSignInFailure::unfinished, "the sign-in timed out");
        case SignInEvent::Kind::failed: fail(OpenRouterSignInFailure::noWayBack, "the listener failed");
        case SignInEvent::Kind::cancelled: throw Cancelled();
        case SignInEvent::Kind::code: {
            // No further events are taken while the code is exchanged.
            std::optional<QString> key;
            std::exception_ptr error;
            try {
                key = co_await exchangeSignInCode(event.code, *verifier, cancel);
            } catch (...) {
                error = std::current_exception();
            }
            answerBrowser(event.connection, key ? BrowserPage::success : BrowserPage::failure);
            if (error)
                std::rethrow_exception(error);
            co_return *key;
        }
        }
    }
}

QCoro::Task<QString> OpenRouterClient::exchangeSignInCode(QString code, QString verifier, CancelToken cancel) const {
    return onOwnCopy(*this, &OpenRouterClient::exchangeSignInCodeNow, std::move(code), std::move(verifier),
                     std::move(cancel));
}

QCoro::Task<QString> OpenRouterClient::signIn(double timeout, PageOpener open, CancelToken cancel) const {
    return onOwnCopy(*this, &OpenRouterClient::signInNow, timeout, std::move(open), std::move(cancel));
}

}  // namespace qiro
