#include "Qiro/Handoffs/ServerHandoffRuns.h"

#include "Qiro/Handoffs/RouterHandoffRuns.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/RouterConnection/RouterConnection.h"

#include "QiroCore/Foundation/ThreadTask.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentLink.h"

#include <QCoroFuture>

namespace qiro {

ServerHandoffRuns::ServerHandoffRuns(std::shared_ptr<HandoffRuns> direct)
    : m_direct(direct ? std::move(direct) : std::make_shared<HandoffRuns>()) {}

ServerHandoffRuns::~ServerHandoffRuns() {
    // The link goes before its thread (which the connection owns) stops.
    if (m_server)
        m_server->setAgentLink(nullptr);
    m_connection.reset();
}

void ServerHandoffRuns::attach(ServerHandoffs::Inputs inputs) {
    m_server = std::make_shared<ServerHandoffs>(std::move(inputs));
}

void ServerHandoffRuns::connectServer(Wiring wiring, AgentConnection::Services services) {
    RouterConnection& router = wiring.router;
    Handoffs& modelHandoffs = wiring.server.handoffs;
    std::shared_ptr<DelayScheduler> scheduler = wiring.server.scheduler;
    auto direct = std::make_shared<RouterHandoffRuns>(router, wiring.preferences, std::move(wiring.direct));
    m_direct = direct;
    m_followsConnection = true;
    attach(std::move(wiring.server));
    // Direct runs end through the same outcome place as server runs.
    if (DirectRunJobs* runs = direct->directRuns())
        runs->setOutcomes(m_server);
    m_connection = std::make_shared<AgentConnection>(router, wiring.preferences, modelHandoffs, std::move(scheduler),
                                                     *this, std::move(services));
    // The server route follows the key; the hand-offs hear of it through the model's connects.
    RouterConnection::Handoffs handoffs;
    std::weak_ptr<AgentConnection> connection = m_connection;
    handoffs.startServerRoute = [connection] {
        if (const std::shared_ptr<AgentConnection> c = connection.lock())
            c->serverRouteWanted();
    };
    handoffs.standDownServerRoute = [connection] {
        if (const std::shared_ptr<AgentConnection> c = connection.lock())
            c->standDown();
    };
    router.setHandoffs(std::move(handoffs));
}

ServerHandoffRuns::BriefEditRoute ServerHandoffRuns::briefEditThroughLink(std::weak_ptr<ServerHandoffRuns> runs) {
    return [runs](QString said, QString project, QString brief, CancelToken) -> QCoro::Task<BriefEdit> {
        const std::shared_ptr<ServerHandoffRuns> owned = runs.lock();
        std::shared_ptr<AgentLink> link = owned && owned->server() ? owned->server()->agentLink() : nullptr;
        if (!link)
            throw AgentError(AgentError::Code::userAuthenticationRequired);
        QFuture<BriefEdit> asked = startOn<BriefEdit>(link.get(), [link, said, project, brief]() -> QCoro::Task<BriefEdit> {
            co_return co_await link->briefEdit(said, project, brief);
        });
        co_await qCoro(asked).waitForFinished();
        // A failure leaves no result (the future keeps the exception).
        if (asked.isCanceled() || asked.resultCount() == 0)
            throw AgentError(AgentError::Code::badServerResponse);
        co_return asked.result();
    };
}

ServerHandoffRuns::TalkStepRoute ServerHandoffRuns::talkThroughLink(std::weak_ptr<ServerHandoffRuns> runs) {
    return [runs](QString json, CancelToken cancel) -> QCoro::Task<QByteArray> {
        const std::shared_ptr<ServerHandoffRuns> owned = runs.lock();
        std::shared_ptr<AgentLink> link = owned && owned->server() ? owned->server()->agentLink() : nullptr;
        if (!link)
            throw AgentError(AgentError::Code::userAuthenticationRequired);
        QFuture<QByteArray> asked = startOn<QByteArray>(link.get(), [link, json]() -> QCoro::Task<QByteArray> {
            co_return co_await link->talk(json);
        });
        co_await qCoro(asked).waitForFinished();
        cancel.throwIfCancelled();
        // A link gone before the step started leaves a cancelled future.
        if (asked.isCanceled())
            throw AgentError(AgentError::Code::userAuthenticationRequired);
        // Rethrows the link's failure as it was thrown on its thread.
        co_return asked.result();
    };
}

bool ServerHandoffRuns::cloudHandoffs() const {
    return m_followsConnection ? m_direct->route().cloudHandoffs : m_cloudHandoffs;
}

void ServerHandoffRuns::enrollWithServer(Handoffs& handoffs, const QString& address, const QString& code) {
    if (m_connection)
        m_connection->enrollWithServer(address, code);
    else
        m_direct->enrollWithServer(handoffs, address, code);
}

HandoffRoute ServerHandoffRuns::route() const {
    HandoffRoute route = m_direct->route();
    route.cloudHandoffs = cloudHandoffs();
    route.openRouterConnected = route.openRouterConnected || m_serverConnected;
    route.hasAgentLink = m_server && m_server->agentLink();
    return route;
}

bool ServerHandoffRuns::sendsHandoffsToServer() const {
    return cloudHandoffs() && !m_direct->route().hasRouterKey;
}

void ServerHandoffRuns::startDirectRun(const QUuid& taskID, const std::optional<QString>& ownerWords) {
    // The key first, then a chosen local model, then the owner's server.
    if (!sendsHandoffsToServer() || m_direct->route().hasLocalModel) {
        m_direct->startDirectRun(taskID, ownerWords);
        return;
    }
    if (!m_server)
        return;
    // Words for a running server hand-off are a comment; otherwise a new run starts.
    if (ownerWords && m_server->agentRuns().contains(taskID))
        m_server->commentOnHandoff(taskID, *ownerWords);
    else
        m_server->startServerHandoff(taskID);
}

void ServerHandoffRuns::stopServerHandoff(const QUuid& taskID) {
    if (m_server)
        m_server->stopServerHandoff(taskID);
}

bool ServerHandoffRuns::hasServerRun(const QUuid& taskID) const {
    return m_server && m_server->agentRuns().contains(taskID);
}

void ServerHandoffRuns::answerHandoff(const QUuid& taskID, qint64 index) {
    if (m_server)
        m_server->answerHandoff(taskID, index);
}

void ServerHandoffRuns::answerHandoff(const QUuid& taskID, const QString& words) {
    if (m_server)
        m_server->answerHandoff(taskID, words);
}

void ServerHandoffRuns::commentOnHandoff(const QUuid& taskID, const QString& words) {
    if (m_server)
        m_server->commentOnHandoff(taskID, words);
}

void ServerHandoffRuns::sendHandoffEdits(const std::optional<QUuid>& exempt) {
    if (m_server)
        m_server->sendHandoffEdit(sendsHandoffsToServer(), exempt);
}

}  // namespace qiro
