// The key check: one GET of the key-status endpoint with the key as bearer token.

#include "QiroCore/ModelClients/OpenRouterClient.h"

#include "QiroCore/Foundation/BoundedJson.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/ModelClientLog.h"
#include "QiroCore/ModelClients/OwnCopy.h"

namespace qiro {
namespace {

constexpr double kKeyCheckTimeout = 15;

[[noreturn]] void fail(OpenRouterFailure failure, const QString& what) {
    qCDebug(lcModelClients) << "OpenRouter key check:" << what;
    throw OpenRouterError(failure, what);
}

}  // namespace

QCoro::Task<void> OpenRouterClient::checkKeyNow(QString key, CancelToken cancel) const {
    // Only emptiness is judged on the trimmed text; the header carries the key as given.
    if (key.trimmed().isEmpty())
        fail(OpenRouterFailure::authentication, QStringLiteral("no key"));
    if (!allowsEndpoint(m_keyURL, keyStatusURL()))
        fail(OpenRouterFailure::network, QStringLiteral("the key endpoint is not OpenRouter's"));

    HttpRequest request;
    request.url = m_keyURL;
    request.headers = {{"Authorization", "Bearer " + key.toUtf8()}};
    request.timeout = std::min(m_timeout, kKeyCheckTimeout);
    const HttpReply reply = co_await send(std::move(request), false, cancel);
    cancel.throwIfCancelled();

    // A bad key and a refused one are both the key's fault here, unlike a chat's 403.
    if (reply.status == 401 || reply.status == 403)
        fail(OpenRouterFailure::authentication, QStringLiteral("HTTP %1").arg(reply.status));
    if (reply.status == 402)
        fail(OpenRouterFailure::credits, QStringLiteral("HTTP 402"));
    if (reply.status < 200 || reply.status > 299)
        fail(OpenRouterFailure::unavailable, QStringLiteral("HTTP %1").arg(reply.status));

    const std::optional<Json> status =
        reply.oversized ? std::nullopt : parseBoundedJson(std::string_view(reply.body.constData(), reply.body.size()));
    if (!status || !status->is_object() || !status->contains("data") || !status->at("data").is_object())
        fail(OpenRouterFailure::malformed, QStringLiteral("the key status has no data"));
    const Json& data = status->at("data");
    const auto remaining = data.find("limit_remaining");
    // A missing, null or non-number limit means no limit.
    if (remaining != data.end() && remaining->is_number() && remaining->get<double>() <= 0)
        fail(OpenRouterFailure::credits, QStringLiteral("no credit left"));
    co_return;
}

QCoro::Task<void> OpenRouterClient::checkKey(QString key, CancelToken cancel) const {
    return onOwnCopy(*this, &OpenRouterClient::checkKeyNow, std::move(key), std::move(cancel));
}

}  // namespace qiro
