#include "Qiro/Handoff/ServerHandoffRuns.h"

namespace qiro {

ServerHandoffRuns::ServerHandoffRuns(std::shared_ptr<HandoffRuns> direct)
    : m_direct(direct ? std::move(direct) : std::make_shared<HandoffRuns>()) {}

void ServerHandoffRuns::attach(AppModel& model) {
    m_server = std::make_shared<ServerHandoffs>(model);
}

HandoffRoute ServerHandoffRuns::route() const {
    HandoffRoute route = m_direct->route();
    route.cloudHandoffs = m_cloudHandoffs;
    route.openRouterConnected = route.openRouterConnected || m_serverConnected;
    route.hasAgentLink = m_server && m_server->agentLink();
    return route;
}

bool ServerHandoffRuns::sendsHandoffsToServer() const {
    return m_cloudHandoffs && !m_direct->route().hasRouterKey;
}

void ServerHandoffRuns::startDirectRun(const QUuid& taskID, const std::optional<QString>& ownerWords) {
    if (!sendsHandoffsToServer()) {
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
