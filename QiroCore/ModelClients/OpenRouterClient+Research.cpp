// Research with web search: one chat completion with OpenRouter's web-search
// tool switched on and tightly capped, read back as text, cited public sources,
// searches and cost.

#include "QiroCore/ModelClients/OpenRouterClient.h"

#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/ModelClients/ModelClientLog.h"
#include "QiroCore/ModelClients/OwnCopy.h"
#include "QiroCore/ModelClients/ResearchReply.h"
#include "QiroCore/ModelClients/UsageCost.h"

namespace qiro {
namespace {

constexpr double kResearchTimeout = 100;

}  // namespace

QCoro::Task<OpenRouterResearch> OpenRouterClient::researchNow(QString question, QString key,
                                                           SpendObserver observeSpend, std::int64_t heldMicros,
                                                           CancelToken cancel) const {
    if (!allowsEndpoint(m_url, chatURL())) {
        qCDebug(lcModelClients, "OpenRouter research: the endpoint is not OpenRouter's");
        throw OpenRouterError(OpenRouterFailure::network, QStringLiteral("endpoint refused"), true);
    }
    HttpRequest request =
        chatRequest(m_url, key, researchBody(question), std::min(m_handoffTimeout, kResearchTimeout));
    const HttpReply reply = co_await send(std::move(request), true, cancel);
    cancel.throwIfCancelled();

    const std::string_view body(reply.body.constData(), reply.body.size());
    const bool accepted = reply.status >= 200 && reply.status <= 299;
    const std::optional<std::int64_t> cost = reply.oversized ? std::nullopt : usageCostMicros(body);
    if (observeSpend) {
        co_await observeSpend(cost.value_or(0), cost ? false : accepted, heldMicros);
        cancel.throwIfCancelled();
    }
    if (!accepted) {
        qCDebug(lcModelClients, "OpenRouter research: HTTP %d", reply.status);
        throw OpenRouterError(researchStatusFailure(reply.status, reply.oversized ? QByteArray() : reply.body),
                              QStringLiteral("HTTP %1").arg(reply.status));
    }
    if (reply.oversized)
        throw OpenRouterError(OpenRouterFailure::malformed, QStringLiteral("the reply passed the transfer cap"));
    OpenRouterResearch result = readResearchReply(reply.body);
    result.costMicros = cost;
    if (m_observeResearch)
        m_observeResearch(result);
    co_return result;
}

QCoro::Task<OpenRouterResearch> OpenRouterClient::research(QString question, QString key,
                                                           SpendObserver observeSpend, std::int64_t heldMicros,
                                                           CancelToken cancel) const {
    return onOwnCopy(*this, &OpenRouterClient::researchNow, std::move(question), std::move(key),
                     std::move(observeSpend), heldMicros, std::move(cancel));
}

}  // namespace qiro
