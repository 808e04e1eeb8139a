#include "QiroCore/Handoff/AgentHTTP.h"

#include "QiroCore/Foundation/OneShotBody.h"
#include "QiroCore/Foundation/Wakeup.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentKeyFile.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Secrets/SecretService.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUuid>

#include <cmath>
#include <exception>

namespace qiro {

namespace {

constexpr qint64 kReadBufferBytes = 256 * 1024;

// One request in flight: judges the status once the headers are in, streams and
// caps the body, and settles exactly once (success, verdict, time-out or cancel).
// With `keepPrefix` a body past the cap is not a failure: reading stops there and
// the first kMaxReplyBytes bytes are the result, marked as cut.
class AgentFetch : public QObject {
public:
    AgentFetch(QNetworkReply* reply, ThreadScheduler& scheduler, const CancelToken& cancel, bool keepPrefix)
        : m_reply(reply), m_keepPrefix(keepPrefix) {
        reply->setParent(this);
        // A bounded buffer makes Qt hand the body over as it arrives, so the cap
        // stops a fast endless stream early instead of after it was buffered whole.
        reply->setReadBufferSize(kReadBufferBytes);
        connect(reply, &QNetworkReply::metaDataChanged, this, &AgentFetch::judgeStatus);
        connect(reply, &QNetworkReply::readyRead, this, &AgentFetch::readBody);
        connect(reply, &QNetworkReply::finished, this, &AgentFetch::finish);
        m_deadline = scheduler.after(AgentHTTP::kDeadlineSeconds, this, [this] {
            fail(std::make_exception_ptr(AgentError(AgentError::Code::timedOut, requestName())));
        });
        m_cancel = cancel.onCancel(this, [this] {
            fail(std::make_exception_ptr(AgentError(AgentError::Code::cancelled, requestName())));
        });
        if (reply->isFinished()) finish();
    }

    bool isSettled() const { return m_settled; }
    Wakeup& wakeup() { return *m_wakeup; }
    AgentHTTP::Body takeResult() {
        if (m_failure) std::rethrow_exception(m_failure);
        return {std::move(m_body), m_cut};
    }

private:
    QString requestName() const { return m_reply->url().path(); }

    void judgeStatus() {
        if (m_settled || m_judged) return;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) return;
        m_judged = true;
        const int code = status.toInt();
        if (AgentHTTP::isRefusedStatus(code)) {
            fail(std::make_exception_ptr(AgentRefused(code)));
        } else if (code < 200 || code > 299) {
            fail(std::make_exception_ptr(AgentError(AgentError::Code::userAuthenticationRequired,
                                                    requestName() + QStringLiteral(" HTTP ") + QString::number(code))));
        }
    }

    void readBody() {
        if (m_settled) return;
        judgeStatus();
        if (m_settled || !m_judged) return;
        // Never more than one byte past the cap is taken in.
        const QByteArray chunk = m_reply->read(AgentHTTP::kMaxReplyBytes + 1 - m_body.size());
        if (m_body.size() + chunk.size() > AgentHTTP::kMaxReplyBytes) {
            if (m_keepPrefix) {
                m_body.append(chunk.left(AgentHTTP::kMaxReplyBytes - m_body.size()));
                m_cut = true;
                settle();
                if (!m_reply->isFinished()) QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
                return;
            }
            m_body.clear();
            fail(std::make_exception_ptr(AgentError(AgentError::Code::dataLengthExceedsMaximum, requestName())));
            return;
        }
        m_body.append(chunk);
        // What Qt holds beyond this read arrives with the next readyRead, or here.
        if (m_reply->bytesAvailable() > 0) readBody();
    }

    void finish() {
        if (m_settled) return;
        judgeStatus();
        if (m_settled) return;
        if (m_reply->error() != QNetworkReply::NoError) {
            fail(std::make_exception_ptr(AgentError::fromNetwork(m_reply->error(), requestName())));
            return;
        }
        if (!m_judged) {  // finished without an HTTP status: not an HTTP reply
            fail(std::make_exception_ptr(AgentError(AgentError::Code::badServerResponse, requestName())));
            return;
        }
        readBody();
        if (!m_settled) settle();
    }

    void fail(std::exception_ptr failure) {
        if (m_settled) return;
        m_failure = std::move(failure);
        settle();
        // Aborted from the event loop, not from inside the reply's own signal;
        // the finished signal that follows finds `m_settled` set.
        if (!m_reply->isFinished()) QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    void settle() {
        m_settled = true;
        m_deadline.cancel();
        m_cancel.reset();
        m_wakeup->notify();
    }

    QNetworkReply* m_reply;
    bool m_keepPrefix;
    Wakeup* m_wakeup = new Wakeup(this);
    QByteArray m_body;
    bool m_cut = false;
    std::exception_ptr m_failure;
    bool m_judged = false;
    bool m_settled = false;
    ScheduledCall m_deadline;
    CancelToken::Subscription m_cancel;
};

}  // namespace

bool AgentHTTP::isRefusedStatus(int status) { return status == 400 || status == 404 || status == 409 || status == 413; }

AgentHTTP::AgentHTTP(AgentEndpoint endpoint, QString keyFile, bool loopbackProbe, Options options, QObject* parent)
    : QObject(parent),
      m_endpoint(std::move(endpoint)),
      m_keyFile(std::move(keyFile)),
      m_loopbackProbe(loopbackProbe),
      m_options(std::move(options)),
      m_network(new QNetworkAccessManager(this)) {
    TestDataIsolation::require(m_keyFile);
    if (!m_options.clock) m_options.clock = SystemClock::shared();
    if (!m_options.scheduler) m_options.scheduler = ThreadScheduler::system();
    if (m_loopbackProbe) m_options.keyring.reset();
    // No cache is set, cookies are switched off per request, and redirects end the request.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_network->setTransferTimeout(kTransferTimeoutMs);
}

AgentHTTP::~AgentHTTP() = default;

void AgentHTTP::loadKey() {
    if (m_publicKey) return;
    AgentSigningKey key = AgentKeyFile::loadOrCreate(m_keyFile, m_options.keyring.get());
    m_signingKey = key;
    m_publicKey = key.publicKeyText();
    m_device = key.deviceId();
}

AgentRequest AgentHTTP::signedRequest(const QString& path, const std::optional<QByteArray>& body, bool socket) {
    if (!m_endpoint.acceptedByTransport(m_loopbackProbe))
        throw AgentError(AgentError::Code::badURL, QStringLiteral("the hand-off server address is not accepted"));
    loadKey();

    QUrl address = m_endpoint.url.resolved(QUrl(path));
    if (socket) address.setScheme(m_loopbackProbe && m_endpoint.isLoopback() ? QStringLiteral("ws") : QStringLiteral("wss"));

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    const QByteArray method = body ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
    const auto milliseconds = static_cast<qint64>(std::trunc(m_options.clock->now().unixSeconds() * 1000.0));
    const QString time = QString::number(milliseconds);
    const QString nonce = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    const QString digest = hexDigest(body ? QByteArrayView(*body) : QByteArrayView());
    const QString canonical = QStringList{QStringLiteral("qiro-v1"), QString::fromLatin1(method), path, time, nonce, digest}
                                  .join(QLatin1Char('\n'));
    const QByteArray signature = m_signingKey->sign(canonical.toUtf8());

    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Qiro-Device", m_device->toLatin1());
    request.setRawHeader("X-Qiro-Time", time.toLatin1());
    request.setRawHeader("X-Qiro-Nonce", nonce.toLatin1());
    request.setRawHeader("X-Qiro-Signature", signature.toBase64());
    return {request, method, body};
}

QCoro::Task<QByteArray> AgentHTTP::fetch(AgentRequest request, CancelToken cancel) {
    Body body = co_await fetchBody(std::move(request), false, cancel);
    co_return std::move(body.bytes);
}

QCoro::Task<AgentHTTP::Body> AgentHTTP::fetchBody(AgentRequest request, bool keepPrefix, CancelToken cancel) {
    if (cancel.isCancelled()) throw AgentError(AgentError::Code::cancelled, request.request.url().path());
    // A body Qt cannot rewind: after a dropped connection it does not send the
    // request again by itself with the nonce already used (a GET included, with
    // an empty body); fetchSigned decides, and signs anew.
    QNetworkRequest out = request.request;
    auto* body = new OneShotBody(request.body.value_or(QByteArray()));
    out.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    out.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply* reply = m_network->sendCustomRequest(out, request.method, body);
    body->setParent(reply);
    QPointer<AgentFetch> fetch = new AgentFetch(reply, *m_options.scheduler, cancel, keepPrefix);
    fetch->setParent(this);
    while (fetch && !fetch->isSettled()) co_await fetch->wakeup().wait();
    if (!fetch) throw AgentError(AgentError::Code::cancelled, QStringLiteral("the transport went away"));
    fetch->deleteLater();
    co_return fetch->takeResult();
}

QCoro::Task<AgentHTTP::Body> AgentHTTP::fetchSigned(QString path, std::optional<QByteArray> body, bool keepPrefix,
                                                    CancelToken cancel) {
    for (int attempt = 1;; ++attempt) {
        bool dropped = false;
        try {
            co_return co_await fetchBody(signedRequest(path, body, false), keepPrefix, cancel);
        } catch (const AgentError& error) {
            // The connection closed before any reply (an idle keep-alive
            // connection the server had just shut): Qt would have sent the
            // request again. Once, with a new signature and nonce.
            dropped = attempt == 1 && error.systemError() == int(QNetworkReply::ContentReSendError);
            if (!dropped) throw;
        }
    }
}

}  // namespace qiro

