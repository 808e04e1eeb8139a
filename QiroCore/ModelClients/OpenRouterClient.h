#pragma once
// The client of OpenRouter, reached with the owner's own key: structured chat
// completions, research with web search, task outcomes, the key check and the
// browser sign-in.
//
// A value made per piece of work (a message, a direct run, a key check, a
// sign-in); copies share its two HTTP sessions: `session` for ordinary requests
// and `handoffSession` for long ones. Nothing is kept between requests.
//
// Endpoints: the fixed OpenRouter URLs, or plain HTTP on 127.0.0.1 (test
// servers); a client pointed anywhere else fails before it builds a request.
//
// Errors: `OpenRouterError` (cases and sentences in OpenRouterFailure.h),
// `OpenRouterSignInError` for the sign-in, `Cancelled` when the token was
// cancelled (never a failure), `JsonError` for a schema or body that cannot be
// read or written, and whatever the caller's own callbacks throw, unchanged.
// The key travels only in the request's "Authorization" header: it is never
// logged and never put in an error's detail.
//
// Money: cost callbacks run once for every reply that arrived, and never after a
// transport failure, a time-out or a cancellation. The caller gives back holds
// that got no reply.
//
// Main thread only; every operation is a coroutine that honours its token and
// works on its own copy of the client, so the caller need not keep the value.

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Foundation/Timers.h"
#include "QiroCore/ModelClients/ClientCallbacks.h"
#include "QiroCore/ModelClients/ClientServices.h"
#include "QiroCore/ModelClients/HttpSession.h"
#include "QiroCore/ModelClients/OpenRouterReply.h"
#include "QiroCore/ModelClients/OpenRouterResearch.h"
#include "QiroCore/ModelClients/OpenRouterTaskTools.h"
#include "QiroCore/ModelClients/TaskOutcomeFields.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace qiro {

class RouterReceipt;


class OpenRouterClient {
public:
    enum class Model { fast, strong };

    // MARK: Endpoints (https://openrouter.ai)
    static const QUrl& chatURL();          // /api/v1/chat/completions
    static const QUrl& keyStatusURL();     // /api/v1/key
    static const QUrl& keyExchangeURL();   // /api/v1/auth/keys
    static const QUrl& signInPageURL();    // /auth

    // MARK: Models
    static QString modelID(Model model);
    static const QString& fastModelID();
    static int defaultMaxTokens(Model model);  // 1,024 fast, 4,096 strong
    // Spend set aside for one task outcome request: 70,000 fast, 150,000 strong.
    static std::int64_t outcomeHoldMicros(Model model);

    // MARK: Shared texts
    static const QString& taskLimitText();   // "I've used this task's $0.50 limit."
    static const QString& keepGoingLabel();  // "Keep going · up to $0.50 more"

    // `timeout` in seconds; the hand-off session's is 120 when `timeout` is
    // exactly 30, else `timeout`.
    explicit OpenRouterClient(QUrl url = chatURL(), QUrl keyURL = keyStatusURL(), QUrl exchangeURL = keyExchangeURL(),
                              double timeout = 30, ResearchObserver observeResearch = {}, ClientServices services = {});

    const QUrl& url() const { return m_url; }
    const QUrl& keyURL() const { return m_keyURL; }
    const QUrl& exchangeURL() const { return m_exchangeURL; }
    double timeout() const { return m_timeout; }
    double handoffTimeout() const { return m_handoffTimeout; }

    // MARK: Chat completion

    struct Chat {
        QString input;         // the user message
        QString instructions;  // the system message
        QByteArray schema;     // JSON Schema the reply must follow (sent as response_format "task_outcome", strict)
        Model model = Model::fast;
        QString key;                      // used exactly as given
        std::optional<int> maxTokens;     // clamped to 1,024...4,096; none: the model's default
        std::optional<QString> sessionID; // prompt cache session: cache-marked instructions, "sort" "latency"
        std::optional<QString> note;      // a second, unmarked system part; only with a session
        ReplyObserver observeReply;       // the first choice's text on a 2xx reply, before the checks
        CostReporter reportCost;          // each arrived reply's cost (absent on 2xx without one, 0 refused)
        CostSettler settleCost;           // awaited with the same, before the status is looked at
        std::optional<double> timeout;    // given: through the hand-off session with this time-out
    };
    // The bytes of the model's message content (one finished message).
    QCoro::Task<QByteArray> respond(Chat chat, CancelToken cancel = {}) const;
    // The request body `respond` sends (keys sorted at every level); throws JsonError.
    static QByteArray chatBody(const Chat& chat);

    // MARK: Research (web search)

    // At most four public sources; `observeSpend` is awaited once a reply arrived,
    // before its status is looked at, with `heldMicros` as what was held.
    QCoro::Task<OpenRouterResearch> research(QString question, QString key, SpendObserver observeSpend,
                                             std::int64_t heldMicros, CancelToken cancel = {}) const;
    static QByteArray researchBody(const QString& question);
    // The most a research request on this question may cost, in micro-dollars.
    static std::int64_t researchSpendEstimate(const QString& question);

    // MARK: Task outcome

    struct TaskOutcome {
        TaskOutcomeFields fields;
        QString key;
        Model model = Model::fast;
        std::optional<OpenRouterResearch> research;  // absent: research runs first
        std::optional<OpenRouterTaskTools> tools;
        SpendHold hold;
        SpendObserver observeSpend;
        ResearchFinished researchFinished;
        // The clock and calendar the answer's dates are read with (kind "tools"):
        // the store's, never the system's.
        std::function<Instant()> now;
        CivilCalendar calendar;
    };
    QCoro::Task<OpenRouterReply> taskOutcome(TaskOutcome request, CancelToken cancel = {}) const;

    // Turns a task outcome answer into a reply; `malformed` for an answer that
    // breaks the outcome rules, TalkIntent::decodeReply's own error for task
    // changes it refuses (dates read with `now` in `calendar`). No sources,
    // searches or costs. Pure.
    static OpenRouterReply parseOutcome(const QString& answer, Instant now, const CivilCalendar& calendar);

    // MARK: Key check

    // Completes when the key is accepted and has credit left.
    QCoro::Task<void> checkKey(QString key, CancelToken cancel = {}) const;

    // MARK: Browser sign-in

    // Shows the owner OpenRouter's sign-in page (the app hands it to the browser).
    using PageOpener = std::function<void(const QUrl& page)>;
    // Waits up to `timeout` seconds (counted on the continuous clock) for the
    // browser to come back to a one-shot listener on 127.0.0.1, then trades the
    // code for a key and returns it. The listener and the timer are closed by
    // every ending.
    QCoro::Task<QString> signIn(double timeout, PageOpener open, CancelToken cancel = {}) const;
    static QUrl authorizationURL(quint16 port, const QString& verifier, const QString& state);
    QCoro::Task<QString> exchangeSignInCode(QString code, QString verifier, CancelToken cancel = {}) const;

    // MARK: Shared steps

    // `url` is `expected`, or plain "http" on the host "127.0.0.1".
    static bool allowsEndpoint(const QUrl& url, const QUrl& expected);
    // The checks of a chat completion reply; the content's UTF-8 bytes or
    // `malformed`. A body over 128,000 bytes is refused unread; the second form
    // takes a body already read (none: not a JSON object).
    static QByteArray replyContent(const QByteArray& body);
    static QByteArray replyContent(const std::optional<Json>& reply);
    // What a reply observer is shown: the first choice's message text, when the
    // body has one (also in a reply the checks then refuse).
    static std::optional<QString> firstChoiceContent(const QByteArray& body);
    static std::optional<QString> firstChoiceContent(const std::optional<Json>& reply);

private:
    // The coroutines behind the public operations, run on a copy of the client.
    QCoro::Task<QByteArray> respondNow(Chat chat, CancelToken cancel) const;
    QCoro::Task<OpenRouterResearch> researchNow(QString question, QString key, SpendObserver observeSpend,
                                                std::int64_t heldMicros, CancelToken cancel) const;
    QCoro::Task<OpenRouterReply> taskOutcomeNow(TaskOutcome request, CancelToken cancel) const;
    QCoro::Task<void> checkKeyNow(QString key, CancelToken cancel) const;
    QCoro::Task<QString> signInNow(double timeout, PageOpener open, CancelToken cancel) const;
    QCoro::Task<QString> exchangeSignInCodeNow(QString code, QString verifier, CancelToken cancel) const;

    QCoro::Task<HttpReply> send(HttpRequest request, bool useHandoffSession, CancelToken cancel) const;
    HttpRequest chatRequest(const QUrl& url, const QString& key, QByteArray body, double timeout) const;

    QUrl m_url;
    QUrl m_keyURL;
    QUrl m_exchangeURL;
    double m_timeout;
    double m_handoffTimeout;
    ResearchObserver m_observeResearch;
    ClientServices m_services;
    HttpSession m_session;
    HttpSession m_handoffSession;
};

}  // namespace qiro
