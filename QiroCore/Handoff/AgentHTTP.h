#pragma once
// The signed transport to the owner's hand-off server. A QObject that lives on
// the "qiro.agent" thread (see AgentThread); call it only there. Its coroutines
// suspend while the network works, so requests overlap; `loadKey` and
// `signedRequest` never suspend, so at most one device key is ever made.
//
// Every request is signed: the canonical text is six lines joined by "\n"
//   "qiro-v1", the method, the path as passed (query included), the time in
//   milliseconds since 1970, the nonce (lower-case UUID), SHA-256 hex of the body
// and the headers X-Qiro-Device, X-Qiro-Time, X-Qiro-Nonce and X-Qiro-Signature
// (raw r‖s, base64) carry it. The endpoint rule runs first, before the key file
// is touched: https on the hosting platform's domain without user info, or
// http://127.0.0.1 for the loopback probe only. A path replaces the endpoint's
// own path; host and port stay.
//
// Replies: 400, 404, 409 and 413 are AgentRefused (body unread); 2xx bodies are
// streamed and capped at 2,000,000 bytes; any other status, 3xx included, is
// userAuthenticationRequired. Redirects are never followed; nothing is cached
// and no cookie is kept. A signed request is never sent twice with one nonce:
// Qt's own resend after a dropped connection is off, and the one retry made
// here is signed anew.

#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/ThreadScheduler.h"
#include "QiroCore/Handoff/AgentEndpoint.h"
#include "QiroCore/Handoff/AgentSigningKey.h"
#include "QiroCore/Handoff/AgentTransport.h"

#include <QNetworkRequest>
#include <QObject>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qiro {

class SecretService;

// A signed request, ready for `fetch` (or the WebSocket handshake).
struct AgentRequest {
    QNetworkRequest request;
    QByteArray method;               // "GET" or "POST"
    std::optional<QByteArray> body;  // present for a POST, even when empty
};

class AgentHTTP final : public QObject, public AgentTransport {
    Q_OBJECT
public:
    struct Options {
        std::shared_ptr<const Clock> clock;    // the request time; default the system clock
        std::shared_ptr<ThreadScheduler> scheduler;  // deadlines and keep-alive; default the system scheduler
        std::shared_ptr<SecretService> keyring;  // seals a new device key; none keeps it raw
    };

    static constexpr qint64 kMaxReplyBytes = 2'000'000;
    static constexpr int kMaxSocketMessageBytes = 4096;
    static constexpr int kTransferTimeoutMs = 30'000;     // longest wait for more data
    static constexpr double kDeadlineSeconds = 45;        // longest whole transfer
    static constexpr double kPingSeconds = 60;            // keep-alive interval
    static constexpr double kPingToleranceSeconds = 10;
    static bool isRefusedStatus(int status);

    // Touches neither the network nor the key file. The key file passes the test-data
    // isolation guard; the loopback probe never seals its key in the keyring.
    AgentHTTP(AgentEndpoint endpoint, QString keyFile, bool loopbackProbe, Options options = {},
              QObject* parent = nullptr);
    ~AgentHTTP() override;

    const AgentEndpoint& endpoint() const { return m_endpoint; }
    const QString& keyFile() const { return m_keyFile; }
    bool loopbackProbe() const { return m_loopbackProbe; }
    // Filled together by the first `loadKey` that succeeds, never cleared.
    const std::optional<QString>& publicKey() const { return m_publicKey; }
    const std::optional<QString>& device() const { return m_device; }

    // Reads or creates "device.json" once. Throws AgentError; a failure leaves the
    // fields empty for the next try.
    void loadKey();
    // Throws AgentError(badURL) before anything else, then `loadKey`'s errors and signing errors.
    AgentRequest signedRequest(const QString& path, const std::optional<QByteArray>& body, bool socket);
    // The body of a successful reply; see the header note for the verdicts.
    // The request goes out once: Qt never sends it again by itself.
    QCoro::Task<QByteArray> fetch(AgentRequest request, CancelToken cancel = {});

    // A reply body; `cut` when it went past the cap and only its first
    // kMaxReplyBytes bytes were kept.
    struct Body {
        QByteArray bytes;
        bool cut = false;
    };
    // Signs and fetches; when the connection closed before any reply, signs
    // anew (a new nonce) and sends once more. With `keepPrefix` a body past the
    // cap comes back cut instead of failing.
    QCoro::Task<Body> fetchSigned(QString path, std::optional<QByteArray> body, bool keepPrefix,
                                  CancelToken cancel = {});
    // POSTs the object and returns the array of objects under `key` in the reply
    // (cannotParseResponse when there is none; dataCorrupted when the reply is not JSON).
    QCoro::Task<std::vector<Json>> postObject(QString path, Json object, QString key, CancelToken cancel = {});

    QCoro::Task<void> enroll(QString code, CancelToken cancel = {}) override;
    QCoro::Task<void> send(AgentCommand command, CancelToken cancel = {}) override;
    QCoro::Task<QByteArray> talk(QString json, CancelToken cancel = {}) override;
    QCoro::Task<QList<AgentListItem>> list(AgentListRequest request, CancelToken cancel = {}) override;
    QCoro::Task<BriefEdit> briefEdit(QString said, QString project, QString brief, CancelToken cancel = {}) override;
    QCoro::Task<AgentEventPage> events(std::int64_t after, CancelToken cancel = {}) override;
    QCoro::Task<void> listen(AgentPushAction action, CancelToken cancel = {}) override;

private:
    QCoro::Task<Body> fetchBody(AgentRequest request, bool keepPrefix, CancelToken cancel);

    AgentEndpoint m_endpoint;
    QString m_keyFile;
    bool m_loopbackProbe;
    Options m_options;
    std::optional<AgentSigningKey> m_signingKey;
    std::optional<QString> m_publicKey;
    std::optional<QString> m_device;
    QNetworkAccessManager* m_network;
};

}  // namespace qiro
