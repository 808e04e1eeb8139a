#pragma once
// The small HTTP layer under both model clients, over QNetworkAccessManager on
// the calling (main) thread.
//
// A session keeps nothing between requests that could leak one into another:
// no cache, a cookie jar that keeps nothing, no stored credentials. Redirects are
// never followed (a 3xx reply is the reply). Requests to 127.0.0.1 never go
// through a proxy. Every request has its own deadline, a cap on the bytes read
// and a cancel token.
//
// A request ends in exactly one of three outcomes, kept apart everywhere:
// - a reply (status and body; also for 3xx, 4xx and 5xx),
// - a transport failure (timed out, or anything else that left no whole reply:
//   refused or cut connection, a broken response, a TLS failure),
// - cancellation, which is never a failure.
//
// Copies of a session share its manager; the manager lives until the last copy
// and the last running request are gone. Main thread only.

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/Timers.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>
#include <variant>

namespace qiro {

struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Seconds; the session's own time-out applies too, and the shorter one wins.
    double timeout = 60;
};

struct HttpReply {
    int status = 0;
    QByteArray body;
    // More than the session's cap arrived: reading stopped and `body` is empty.
    bool oversized = false;
};

// `unreached`: no connection was made, so nothing of the request went out.
enum class TransportFailure { timedOut, unreached, other };

struct HttpCancelled {};

using HttpOutcome = std::variant<HttpReply, TransportFailure, HttpCancelled>;

class HttpSession {
public:
    // Above every size limit the clients check (1,000,000 and 128,000 bytes), so
    // those limits behave exactly; a larger body is never held in memory.
    static constexpr qint64 kMaxBodyBytes = 8 * 1024 * 1024;

    // `timeout` in seconds bounds every request of the session; `timers` drive the
    // deadlines (tests pass a manual clock).
    explicit HttpSession(double timeout, std::shared_ptr<TimerSource> timers = monotonicTimers(),
                         qint64 maxBodyBytes = kMaxBodyBytes);

    double timeout() const;

    // Sends the request and waits for its outcome. Nothing is sent when the token
    // is already cancelled.
    QCoro::Task<HttpOutcome> fetch(HttpRequest request, CancelToken cancel = {}) const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

}  // namespace qiro
