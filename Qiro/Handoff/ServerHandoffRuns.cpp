#include "Qiro/Handoff/ServerHandoffRuns.h"

#include "Qiro/Model/AppModel.h"

namespace qiro {

ServerHandoffRuns::ServerHandoffRuns(std::shared_ptr<HandoffRuns> direct)
    : m_direct(direct ? std::move(direct) : std::make_shared<HandoffRuns>()) {}

HandoffRoute ServerHandoffRuns::route() const {
    HandoffRoute route = m_direct->route();
    route.cloudHandoffs = m_cloudHandoffs;
    route.hasAgentLink = m_model && m_model->agentLink();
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
    if (!m_model)
        return;
    // Words given to a running server hand-off are a comment; a new hand-off starts a run.
    if (ownerWords && m_model->agentRuns().contains(taskID))
        m_model->commentOnHandoff(taskID, *ownerWords);
    else
        m_model->startServerHandoff(taskID);
}

void ServerHandoffRuns::stopServerHandoff(const QUuid& taskID) {
    if (m_model)
        m_model->stopServerHandoff(taskID);
}

bool ServerHandoffRuns::hasServerRun(const QUuid& taskID) const {
    return m_model && m_model->agentRuns().contains(taskID);
}

void ServerHandoffRuns::answerHandoff(const QUuid& taskID, qint64 index) {
    if (m_model)
        m_model->answerHandoff(taskID, index);
}

void ServerHandoffRuns::answerHandoff(const QUuid& taskID, const QString& words) {
    if (m_model)
        m_model->answerHandoff(taskID, words);
}

void ServerHandoffRuns::commentOnHandoff(const QUuid& taskID, const QString& words) {
    if (m_model)
        m_model->commentOnHandoff(taskID, words);
}

}  // namespace qiro
