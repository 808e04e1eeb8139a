#include "QiroCore/ModelClients/OllamaClient.h"

#include "QiroCore/Foundation/BoundedJson.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/ModelClients/ModelClientLog.h"
#include "QiroCore/ModelClients/OwnCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qiro {
namespace {

[[noreturn]] void fail(OllamaClient::Failure failure, const char* what) {
    qCDebug(lcModelClients, "Ollama: %s", what);
    throw OllamaError(failure, QString::fromLatin1(what));
}

// A model's reported size as a whole number of bytes; 0 when it is not a number.
std::int64_t sizeBytes(const Json* size) {
    if (!size)
        return 0;
    if (size->is_number_integer() && !size->is_number_unsigned())
        return size->get<std::int64_t>();
    if (size->is_number_unsigned()) {
        const auto value = size->get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(value);
    }
    if (size->is_number_float()) {
        const double value = size->get<double>();
        if (std::isfinite(value) && std::abs(value) < 9.2e18)
            return static_cast<std::int64_t>(value);
    }
    return 0;
}

}  // namespace

const QUrl& OllamaClient::defaultBase() {
    static const QUrl base(QStringLiteral("http://127.0.0.1:11434"));
    return base;
}

OllamaClient::OllamaClient(QUrl base, double timeout, ClientServices services)
    : m_base(std::move(base)), m_timeout(timeout), m_services(std::move(services)), m_session(timeout, m_services.requests) {}

QUrl OllamaClient::endpoint(const QString& path) const {
    QUrl url = m_base;
    QString basePath = url.path();
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    url.setPath(basePath + path);
    return url;
}

QCoro::Task<QByteArray> OllamaClient::send(HttpRequest request, CancelToken cancel) const {
    // Compared as text: a name of the loopback interface is refused too, so no
    // resolver can turn it into another address.
    if (!request.url.isValid() || request.url.host() != QLatin1String("127.0.0.1"))
        fail(Failure::notRunning, "refused a request outside 127.0.0.1");

    const HttpOutcome outcome = co_await m_session.fetch(std::move(request), cancel);
    if (std::holds_alternative<HttpCancelled>(outcome))
        throw Cancelled();
    if (const auto* failure = std::get_if<TransportFailure>(&outcome)) {
        if (*failure == TransportFailure::timedOut)
            fail(Failure::slow, "the request timed out");
        fail(Failure::notRunning, "no answer from the server");
    }
    const HttpReply& reply = std::get<HttpReply>(outcome);
    if (reply.status != 200)
        fail(Failure::unusable, "the server answered with a status other than 200");
    if (reply.oversized || reply.body.size() > kMaxReplyBytes)
        fail(Failure::unusable, "the reply is larger than 1,000,000 bytes");
    cancel.throwIfCancelled();
    co_return reply.body;
}

QCoro::Task<QList<LocalModel>> OllamaClient::modelsNow(CancelToken cancel) const {
    HttpRequest request;
    request.url = endpoint(QStringLiteral("api/tags"));
    request.timeout = kModelListTimeout;
    const QByteArray body = co_await send(std::move(request), cancel);

    const std::optional<Json> reply = parseBoundedJson(std::string_view(body.constData(), body.size()));
    if (!reply || !reply->is_object())
        fail(Failure::unusable, "the model list is not a JSON object");
    const auto list = reply->find("models");
    if (list == reply->end() || !list->is_array())
        fail(Failure::unusable, "the model list has no models array");
    if (!std::all_of(list->begin(), list->end(), [](const Json& entry) { return entry.is_object(); }))
        fail(Failure::unusable, "the models array holds something other than objects");

    QList<LocalModel> models;
    for (const Json& entry : *list) {
        const auto name = entry.find("name");
        if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            continue;  // also skips an empty object
        const auto size = entry.find("size");
        models.append(LocalModel{QString::fromStdString(name->get<std::string>()),
                                 sizeBytes(size == entry.end() ? nullptr : &*size)});
    }
    co_return models;
}

QByteArray OllamaClient::chatBody(const Chat& chat) {
    Json format = parseJson(std::string_view(chat.schema.constData(), chat.schema.size()));
    if (!format.is_object() && !format.is_array())
        throw JsonError({}, "the schema is neither an object nor an array");

    Json body = Json::object();
    body["format"] = std::move(format);
    Json messages = Json::array();
    messages.push_back(Json{{"content", chat.instructions.toStdString()}, {"role", "system"}});
    messages.push_back(Json{{"content", chat.input.toStdString()}, {"role", "user"}});
    body["messages"] = std::move(messages);
    body["model"] = chat.model.toStdString();
    body["options"] = Json{{"num_predict", std::clamp(chat.maxTokens, 1024, 4096)}, {"temperature", 0}};
    body["stream"] = false;
    return QByteArray::fromStdString(writeSortedJson(body));
}

QCoro::Task<QByteArray> OllamaClient::respondNow(Chat chat, CancelToken cancel) const {
    HttpRequest request;
    request.url = endpoint(QStringLiteral("api/chat"));
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = chatBody(chat);
    request.timeout = m_timeout;
    const QByteArray body = co_await send(std::move(request), cancel);

    const std::optional<Json> reply = parseBoundedJson(std::string_view(body.constData(), body.size()));
    const Json* message = nullptr;
    if (reply && reply->is_object()) {
        const auto found = reply->find("message");
        if (found != reply->end() && found->is_object())
            message = &*found;
    }
    const Json* content = nullptr;
    if (message) {
        const auto found = message->find("content");
        if (found != message->end() && found->is_string())
            content = &*found;
    }
    // The observer sees the text even of a reply the checks below refuse.
    if (chat.observeReply && content)
        chat.observeReply(QString::fromStdString(content->get<std::string>()));

    if (!reply || !reply->is_object())
        fail(Failure::unusable, "the chat reply is not a JSON object");
    const auto done = reply->find("done");
    if (done == reply->end() || !done->is_boolean() || !done->get<bool>())
        fail(Failure::unusable, "the chat reply is not done");
    if (!message)
        fail(Failure::unusable, "the chat reply has no message");
    if (message->contains("tool_calls"))
        fail(Failure::unusable, "the chat reply asks for tools");
    if (!content)
        fail(Failure::unusable, "the chat reply has no text");
    // The reader accepted only valid UTF-8, so the text goes back as it came.
    co_return QByteArray::fromStdString(content->get<std::string>());
}

OllamaError::OllamaError(OllamaClient::Failure failure, QString detail)
    : Error(sentence(failure), std::move(detail)), m_failure(failure) {}

QString sentence(OllamaClient::Failure failure) {
    switch (failure) {
    case OllamaClient::Failure::notRunning: return QStringLiteral("Ollama isn't running. Start it, then try again.");
    case OllamaClient::Failure::slow: return QStringLiteral("Ollama took too long. You can try again.");
    case OllamaClient::Failure::unusable: return QStringLiteral("I couldn't read the reply. Please try again.");
    }
    return {};
}

QCoro::Task<QList<LocalModel>> OllamaClient::models(CancelToken cancel) const {
    return onOwnCopy(*this, &OllamaClient::modelsNow, std::move(cancel));
}

QCoro::Task<QByteArray> OllamaClient::respond(Chat chat, CancelToken cancel) const {
    return onOwnCopy(*this, &OllamaClient::respondNow, std::move(chat), std::move(cancel));
}

}  // namespace qiro
