#include "QiroCore/ModelClients/HttpSession.h"

#include "QiroCore/Foundation/Awaiting.h"
#include "QiroCore/Foundation/OneShotBody.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>


namespace qiro {
namespace {

// Takes no cookie and offers none.
class KeepNothingCookieJar final : public QNetworkCookieJar {
public:
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// The loopback address is always reached directly; everything else follows the
// application's proxy settings.
class DirectLoopbackProxies final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        if (query.peerHostName() == QLatin1String("127.0.0.1"))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return QNetworkProxyFactory::proxyForQuery(query);
    }
};

// Errors that mean the exchange did not produce a whole HTTP reply. Statuses
// such as 404 or 500 also set an error code, but those replies are replies.
bool isTransportError(QNetworkReply::NetworkError error) {
    if (error == QNetworkReply::NoError)
        return false;
    if (error < QNetworkReply::ContentAccessDenied)  // connection and proxy errors
        return true;
    return error == QNetworkReply::ContentReSendError || error == QNetworkReply::ProtocolUnknownError ||
           error == QNetworkReply::ProtocolFailure;
}

// Errors raised before a connection stood: nothing of the request was sent.
bool isUnreached(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

// What Qt may read ahead of us. Without a bound its network thread reads the
// whole body into memory as fast as it arrives, long before the cap is seen.
constexpr qint64 kReadAheadBytes = 64 * 1024;

// One request in flight: its reply, deadline, byte count and cancel hook. The
// first of finished, deadline, cap or cancel decides the outcome.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(qint64 maxBytes, Later<HttpOutcome> done) : m_maxBytes(maxBytes), m_done(std::move(done)) {}

    void start(QNetworkReply* reply, double deadline, TimerSource& timers, const CancelToken& cancel) {
        m_reply = reply;
        reply->setReadBufferSize(kReadAheadBytes);
        std::weak_ptr<Exchange> weak = weak_from_this();
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [weak] {
            if (auto self = weak.lock())
                self->read();
        });
        // The announced length, or what has arrived, past the cap ends the
        // exchange at once, before the body is read.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [weak] {
            if (auto self = weak.lock())
                self->checkAnnounced();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [weak](qint64 received, qint64 total) {
            if (auto self = weak.lock())
                self->checkProgress(received, total);
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [weak] {
            if (auto self = weak.lock())
                self->finished();
        });
        m_deadline = timers.start(deadline, [weak] {
            if (auto self = weak.lock())
                self->end(TransportFailure::timedOut);
        });
        m_cancel = cancel.onCancel(QCoreApplication::instance(), [weak] {
            if (auto self = weak.lock())
                self->end(HttpCancelled{});
        });
    }

private:
    void read() {
        if (!m_reply)
            return;
        m_body += m_reply->read(m_maxBytes + 1 - m_body.size());
        if (m_body.size() > m_maxBytes)
            endOversized();
    }

    void checkAnnounced() {
        if (!m_reply)
            return;
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        bool ok = false;
        if (length.isValid() && length.toLongLong(&ok) > m_maxBytes && ok)
            endOversized();
    }

    void checkProgress(qint64 received, qint64 total) {
        if (m_reply && (received > m_maxBytes || total > m_maxBytes))
            endOversized();
    }

    void endOversized() {
        HttpReply reply;
        reply.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply.oversized = true;
        end(std::move(reply));
    }

    void finished() {
        if (!m_reply)
            return;
        read();
        if (!m_reply)
            return;  // the cap ended it
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (isTransportError(m_reply->error()) || !status.isValid()) {
            end(isUnreached(m_reply->error()) ? TransportFailure::unreached : TransportFailure::other);
            return;
        }
        end(HttpReply{status.toInt(), std::move(m_body), false});
    }

    // Stops everything, lets go of the reply and hands over the outcome once.
    void end(HttpOutcome outcome) {
        if (m_ended)
            return;
        m_ended = true;
        m_deadline.reset();
        m_cancel = {};
        if (QNetworkReply* reply = m_reply.data()) {
            m_reply = nullptr;
            QObject::disconnect(reply, nullptr, nullptr, nullptr);
            if (reply->isRunning())
                reply->abort();
            reply->deleteLater();
        }
        m_body.clear();
        m_done.set(std::move(outcome));
    }

    qint64 m_maxBytes;
    Later<HttpOutcome> m_done;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    std::unique_ptr<Timer> m_deadline;
    CancelToken::Subscription m_cancel;
    bool m_ended = false;
};

}  // namespace

struct HttpSession::Shared {
    double timeout;
    std::shared_ptr<TimerSource> timers;
    qint64 maxBodyBytes;
    std::unique_ptr<QNetworkAccessManager> manager;

    QNetworkAccessManager& network() {
        if (!manager) {
            manager = std::make_unique<QNetworkAccessManager>();
            manager->setCookieJar(new KeepNothingCookieJar);
            manager->setProxyFactory(new DirectLoopbackProxies);
            manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
            manager->setCache(nullptr);
        }
        return *manager;
    }
};

HttpSession::HttpSession(double timeout, std::shared_ptr<TimerSource> timers, qint64 maxBodyBytes)
    : m_shared(std::make_shared<Shared>(Shared{timeout, std::move(timers), maxBodyBytes, nullptr})) {}

double HttpSession::timeout() const {
    return m_shared->timeout;
}

QCoro::Task<HttpOutcome> HttpSession::fetch(HttpRequest request, CancelToken cancel) const {
    // The coroutine keeps the manager alive even when every copy of the session goes.
    std::shared_ptr<Shared> shared = m_shared;
    if (cancel.isCancelled())
        co_return HttpCancelled{};

    QNetworkRequest out(request.url);
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    out.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    out.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    out.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    out.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    for (const auto& [name, value] : request.headers)
        out.setRawHeader(name, value);

    QNetworkAccessManager& network = shared->network();
    QNetworkReply* reply = nullptr;
    if (request.method == "GET" && request.body.isEmpty()) {
        reply = network.get(out);
    } else {
        out.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
        out.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* body = new OneShotBody(std::move(request.body));
        reply = network.sendCustomRequest(out, request.method, body);
        body->setParent(reply);
    }

    Later<HttpOutcome> done;
    auto exchange = std::make_shared<Exchange>(shared->maxBodyBytes, done);
    exchange->start(reply, std::min(request.timeout, shared->timeout), *shared->timers, cancel);
    HttpOutcome outcome = co_await done;
    co_return outcome;
}

}  // namespace qiro
