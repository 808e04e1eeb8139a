#include "QiroCore/ModelClients/OpenRouterClient.h"

#include "QiroCore/Foundation/BoundedJson.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/ModelClientLog.h"
#include "QiroCore/ModelClients/OwnCopy.h"
#include "QiroCore/ModelClients/UsageCost.h"

#include <algorithm>

namespace qiro {
namespace {

// OpenRouter's published origin; the site and its API share it.
QUrl endpointURL(QLatin1StringView path) {
    return QUrl(QStringLiteral("https://openrouter.ai") + path);
}

struct ModelSettings {
    const char* id;
    int maxTokens;
    const char* effort;
    double promptPrice;
    double completionPrice;
    double requestPrice;
    std::int64_t outcomeHold;
};

const ModelSettings& settings(OpenRouterClient::Model model) {
    static const ModelSettings fast{"anthropic/claude-haiku-5.5", 1024, "none", 1.0, 2.5, 0.0, 70'000};
    static const ModelSettings strong{"anthropic/claude-sonnet-5.5", 4096, "low", 2.0, 10.0, 0.0, 150'000};
    return model == OpenRouterClient::Model::strong ? strong : fast;
}

// Bodies and message texts above this size are refused unread.
constexpr qsizetype kReplyLimit = 128'000;

[[noreturn]] void fail(OpenRouterFailure failure, const char* what, bool nothingSent = false) {
    qCDebug(lcModelClients, "OpenRouter: %s", what);
    throw OpenRouterError(failure, QString::fromLatin1(what), nothingSent);
}

OpenRouterFailure statusFailure(int status) {
    switch (status) {
    // 403 is a permission, guardrail or moderation refusal, not a bad key: telling
    // the owner the key failed would make them reconnect for nothing.
    case 401: return OpenRouterFailure::authentication;
    case 402: return OpenRouterFailure::credits;
    case 408:
    case 504: return OpenRouterFailure::timeout;
    default: return OpenRouterFailure::unavailable;
    }
}

}  // namespace

// MARK: Endpoints, models, texts

const QUrl& OpenRouterClient::chatURL() {
    static const QUrl url = endpointURL(QLatin1StringView("/api/v1/chat/completions"));
    return url;
}
const QUrl& OpenRouterClient::keyStatusURL() {
    static const QUrl url = endpointURL(QLatin1StringView("/api/v1/key"));
    return url;
}
const QUrl& OpenRouterClient::keyExchangeURL() {
    static const QUrl url = endpointURL(QLatin1StringView("/api/v1/auth/keys"));
    return url;
}
const QUrl& OpenRouterClient::signInPageURL() {
    static const QUrl url = endpointURL(QLatin1StringView("/auth"));
    return url;
}

QString OpenRouterClient::modelID(Model model) {
    return QString::fromLatin1(settings(model).id);
}

const QString& OpenRouterClient::fastModelID() {
    static const QString id = modelID(Model::fast);
    return id;
}

int OpenRouterClient::defaultMaxTokens(Model model) {
    return settings(model).maxTokens;
}

std::int64_t OpenRouterClient::outcomeHoldMicros(Model model) {
    return settings(model).outcomeHold;
}

const QString& OpenRouterClient::taskLimitText() {
    static const QString text = QStringLiteral("I've used this task's $0.50 limit.");
    return text;
}

const QString& OpenRouterClient::keepGoingLabel() {
    static const QString text = QStringLiteral("Keep going · up to $0.50 more");
    return text;
}

OpenRouterClient::OpenRouterClient(QUrl url, QUrl keyURL, QUrl exchangeURL, double timeout,
                                   ResearchObserver observeResearch, ClientServices services)
    : m_url(std::move(url)),
      m_keyURL(std::move(keyURL)),
      m_exchangeURL(std::move(exchangeURL)),
      m_timeout(timeout),
      m_handoffTimeout(timeout == 30 ? 120 : timeout),
      m_observeResearch(std::move(observeResearch)),
      m_services(std::move(services)),
      m_session(m_timeout, m_services.requests),
      m_handoffSession(m_handoffTimeout, m_services.requests) {}

// MARK: Shared steps

bool OpenRouterClient::allowsEndpoint(const QUrl& url, const QUrl& expected) {
    if (url == expected)
        return true;
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

HttpRequest OpenRouterClient::chatRequest(const QUrl& url, const QString& key, QByteArray body, double timeout) const {
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + key.toUtf8()}};
    request.body = std::move(body);
    request.timeout = timeout;
    return request;
}

QCoro::Task<HttpReply> OpenRouterClient::send(HttpRequest request, bool useHandoffSession, CancelToken cancel) const {
    const HttpSession& session = useHandoffSession ? m_handoffSession : m_session;
    HttpOutcome outcome = co_await session.fetch(std::move(request), cancel);
    if (std::holds_alternative<HttpCancelled>(outcome))
        throw Cancelled();
    if (const auto* failure = std::get_if<TransportFailure>(&outcome)) {
        if (*failure == TransportFailure::timedOut)
            fail(OpenRouterFailure::timeout, "the request timed out");
        if (*failure == TransportFailure::unreached)
            fail(OpenRouterFailure::network, "no connection to OpenRouter", true);
        fail(OpenRouterFailure::network, "the request did not reach OpenRouter");
    }
    co_return std::get<HttpReply>(std::move(outcome));
}

QByteArray OpenRouterClient::replyContent(const QByteArray& body) {
    if (body.size() > kReplyLimit)
        fail(OpenRouterFailure::malformed, "the reply is larger than 128,000 bytes");
    return replyContent(parseBoundedJson(std::string_view(body.constData(), body.size())));
}

QByteArray OpenRouterClient::replyContent(const std::optional<Json>& reply) {
    if (!reply || !reply->is_object())
        fail(OpenRouterFailure::malformed, "the reply is not a JSON object");
    const auto choices = reply->find("choices");
    if (choices == reply->end() || !choices->is_array() || choices->size() != 1 || !choices->front().is_object())
        fail(OpenRouterFailure::malformed, "the reply does not hold exactly one choice");
    const Json& choice = choices->front();
    const auto reason = choice.find("finish_reason");
    if (reason == choice.end() || !reason->is_string() || reason->get_ref<const std::string&>() != "stop")
        fail(OpenRouterFailure::malformed, "the reply did not finish with \"stop\"");
    const auto message = choice.find("message");
    if (message == choice.end() || !message->is_object())
        fail(OpenRouterFailure::malformed, "the reply has no message");
    const auto toolCalls = message->find("tool_calls");
    if (toolCalls != message->end() && !toolCalls->is_null() && !(toolCalls->is_array() && toolCalls->empty()))
        fail(OpenRouterFailure::malformed, "the reply asks for tools");
    const auto content = message->find("content");
    if (content == message->end() || !content->is_string())
        fail(OpenRouterFailure::malformed, "the reply has no text");
    const std::string& text = content->get_ref<const std::string&>();
    if (static_cast<qsizetype>(text.size()) > kReplyLimit)
        fail(OpenRouterFailure::malformed, "the reply's text is larger than 128,000 bytes");
    return QByteArray::fromStdString(text);
}

std::optional<QString> OpenRouterClient::firstChoiceContent(const QByteArray& body) {
    return firstChoiceContent(parseBoundedJson(std::string_view(body.constData(), body.size())));
}

std::optional<QString> OpenRouterClient::firstChoiceContent(const std::optional<Json>& reply) {
    if (!reply || !reply->is_object())
        return std::nullopt;
    const auto choices = reply->find("choices");
    if (choices == reply->end() || !choices->is_array() || choices->empty() ||
        !std::all_of(choices->begin(), choices->end(), [](const Json& c) { return c.is_object(); }))
        return std::nullopt;
    const auto message = choices->front().find("message");
    if (message == choices->front().end() || !message->is_object())
        return std::nullopt;
    const auto content = message->find("content");
    if (content == message->end() || !content->is_string())
        return std::nullopt;
    return QString::fromStdString(content->get<std::string>());
}

// MARK: Chat completion

QByteArray OpenRouterClient::chatBody(const Chat& chat) {
    const ModelSettings& model = settings(chat.model);
    Json schema = parseJson(std::string_view(chat.schema.constData(), chat.schema.size()));

    Json system;
    if (chat.sessionID) {
        system = Json::array();
        system.push_back(Json{{"cache_control", Json{{"type", "ephemeral"}}},
                              {"text", chat.instructions.toStdString()},
                              {"type", "text"}});
        if (chat.note)
            system.push_back(Json{{"text", chat.note->toStdString()}, {"type", "text"}});
    } else {
        system = chat.instructions.toStdString();  // the note needs a session to travel
    }

    Json provider = Json::object();
    provider["data_collection"] = "deny";
    provider["max_price"] = Json{
        {"completion", model.completionPrice}, {"prompt", model.promptPrice}, {"request", model.requestPrice}};
    provider["require_parameters"] = true;
    if (chat.sessionID)
        provider["sort"] = "latency";

    Json body = Json::object();
    body["max_tokens"] = chat.maxTokens ? std::clamp(*chat.maxTokens, 1024, 4096) : model.maxTokens;
    Json messages = Json::array();
    messages.push_back(Json{{"content", std::move(system)}, {"role", "system"}});
    messages.push_back(Json{{"content", chat.input.toStdString()}, {"role", "user"}});
    body["messages"] = std::move(messages);
    body["model"] = model.id;
    body["provider"] = std::move(provider);
    body["reasoning"] = Json{{"effort", model.effort}};
    Json format = Json::object();
    format["json_schema"] = Json{{"name", "task_outcome"}, {"schema", std::move(schema)}, {"strict", true}};
    format["type"] = "json_schema";
    body["response_format"] = std::move(format);
    if (chat.sessionID)
        body["session_id"] = chat.sessionID->toStdString();
    return QByteArray::fromStdString(writeSortedJson(body));
}

QCoro::Task<QByteArray> OpenRouterClient::respondNow(Chat chat, CancelToken cancel) const {
    if (!allowsEndpoint(m_url, chatURL()))
        fail(OpenRouterFailure::network, "the chat endpoint is not OpenRouter's", true);
    HttpRequest request = chatRequest(m_url, chat.key, chatBody(chat), chat.timeout.value_or(m_timeout));
    const HttpReply reply = co_await send(std::move(request), chat.timeout.has_value(), cancel);

    // The reply stage, in this order: cancellation, cost, status, observer, checks.
    // One pass reads the cost and, when anything will look at it, the tree.
    cancel.throwIfCancelled();
    const bool accepted = reply.status >= 200 && reply.status <= 299;
    const bool withinLimit = !reply.oversized && reply.body.size() <= kReplyLimit;
    const ReadReply read = reply.oversized ? ReadReply{}
                                           : readReplyBody(std::string_view(reply.body.constData(), reply.body.size()),
                                                           accepted && (withinLimit || chat.observeReply));
    std::optional<std::int64_t> reported = read.costMicros;
    if (!reported && !accepted)
        reported = 0;  // a refused request counts as free
    if (chat.reportCost)
        chat.reportCost(reported);
    if (chat.settleCost) {
        co_await chat.settleCost(reported);
        cancel.throwIfCancelled();
    }
    if (!accepted) {
        qCDebug(lcModelClients, "OpenRouter chat: HTTP %d", reply.status);
        throw OpenRouterError(statusFailure(reply.status), QStringLiteral("HTTP %1").arg(reply.status));
    }
    if (chat.observeReply)
        if (const std::optional<QString> text = firstChoiceContent(read.json))
            chat.observeReply(*text);
    if (!withinLimit)
        fail(OpenRouterFailure::malformed, "the reply is larger than 128,000 bytes");
    co_return replyContent(read.json);
}

QCoro::Task<QByteArray> OpenRouterClient::respond(Chat chat, CancelToken cancel) const {
    return onOwnCopy(*this, &OpenRouterClient::respondNow, std::move(chat), std::move(cancel));
}

}  // namespace qiro
