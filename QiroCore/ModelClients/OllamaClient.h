#pragma once
// The client of the local Ollama server, reached over plain HTTP on 127.0.0.1
// (port 11434): lists the installed models, sends one structured chat request,
// and asks for a task's outcome. It talks to nothing but the loopback address:
// a base with any other host fails every request before anything is sent.
//
// A value made per piece of work; copies share one HTTP session. Nothing is kept
// between requests. Main thread only; every operation is a coroutine that honours
// its cancel token and works on its own copy of the client.
//
// Errors: `OllamaError` with one of three failures; `Cancelled` when the token
// was cancelled (never a failure); `JsonError` when the caller's schema is not
// JSON. Nothing is retried here.

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/ModelClients/ClientCallbacks.h"
#include "QiroCore/ModelClients/ClientServices.h"
#include "QiroCore/ModelClients/HttpSession.h"
#include "QiroCore/ModelClients/LocalModel.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qiro {

struct OpenRouterReply;
struct OpenRouterTaskTools;
struct TaskOutcomeFields;

class OllamaClient {
public:
    // Cases in this order; callers show one sentence per case.
    enum class Failure {
        notRunning,  // no answer, or the request was not aimed at 127.0.0.1
        slow,        // the request timed out
        unusable,    // an answer, but not a usable one
    };

    // The reply body limit; exactly this many bytes pass.
    static constexpr qint64 kMaxReplyBytes = 1'000'000;
    // The model list's own time-out, whatever the client's.
    static constexpr double kModelListTimeout = 2.0;

    // http://127.0.0.1:11434, no path.
    static const QUrl& defaultBase();

    // Request paths are appended to `base`; `timeout` in seconds bounds every
    // request (the conversation passes 120, onboarding's model check 2).
    OllamaClient(QUrl base, double timeout, ClientServices services = {});

    const QUrl& base() const { return m_base; }
    double timeout() const { return m_timeout; }

    // The installed models in the server's order (possibly none).
    QCoro::Task<QList<LocalModel>> models(CancelToken cancel = {}) const;

    struct Chat {
        QString input;         // the user message
        QString instructions;  // the system message
        QByteArray schema;     // a JSON schema object (or array) the answer must follow
        QString model;         // the model's name on the server
        int maxTokens = 4096;  // sent clamped to 1,024...4,096
        ReplyObserver observeReply;  // sees the answer text before the reply checks
    };
    // The answer text as UTF-8. The request body is compact JSON with keys sorted
    // at every level.
    QCoro::Task<QByteArray> respond(Chat chat, CancelToken cancel = {}) const;
    // The request body `respond` sends; throws JsonError for a schema that is not JSON.
    static QByteArray chatBody(const Chat& chat);

    // The local task outcome request: the owner's fields as ordered JSON input,
    // the text-only helper instructions (with the task tools when given), the
    // outcome schema, 1,024 tokens. An answer that is not a valid outcome is
    // `unusable`. `now` and `calendar` read the dates of proposed task changes
    // (the store's, never the system's).
    QCoro::Task<OpenRouterReply> taskOutcome(TaskOutcomeFields fields, QString model,
                                             std::optional<OpenRouterTaskTools> tools, std::function<Instant()> now,
                                             CivilCalendar calendar, CancelToken cancel = {}) const;

private:
    // The coroutines behind the public operations, run on a copy of the client.
    QCoro::Task<QList<LocalModel>> modelsNow(CancelToken cancel) const;
    QCoro::Task<QByteArray> respondNow(Chat chat, CancelToken cancel) const;
    QCoro::Task<OpenRouterReply> taskOutcomeNow(TaskOutcomeFields fields, QString model,
                                                std::optional<OpenRouterTaskTools> tools, std::function<Instant()> now,
                                                CivilCalendar calendar, CancelToken cancel) const;

    QCoro::Task<QByteArray> send(HttpRequest request, CancelToken cancel) const;
    QUrl endpoint(const QString& path) const;

    QUrl m_base;
    double m_timeout;
    ClientServices m_services;
    HttpSession m_session;
};

class OllamaError : public Error {
public:
    explicit OllamaError(OllamaClient::Failure failure, QString detail = {});
    OllamaClient::Failure failure() const noexcept { return m_failure; }

private:
    OllamaClient::Failure m_failure;
};

// "Ollama isn't running. Start it, then try again.", "Ollama took too long. You
// can try again.", "I couldn't read the reply. Please try again.".
QString sentence(OllamaClient::Failure failure);

}  // namespace qiro
