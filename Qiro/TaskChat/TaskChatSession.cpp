#include "Qiro/TaskChat/TaskChatSession.h"

namespace qiro {

namespace {

const QString kName = QStringLiteral("taskChatSession");

}  // namespace

TaskChatSession::TaskChatSession(QObject* parent) : QObject(parent) {
    setObjectName(kName);
}

void TaskChatSession::setConversationTask(const std::optional<QUuid>& taskID) {
    m_conversationTask = taskID;
}

quint64 TaskChatSession::startJob(const QUuid& taskID, CancelToken cancel) {
    if (const auto it = m_jobs.constFind(taskID); it != m_jobs.cend())
        it->second.cancel();
    const quint64 serial = ++m_serial;
    m_jobs.insert(taskID, {serial, std::move(cancel)});
    return serial;
}

bool TaskChatSession::finishJob(const QUuid& taskID, quint64 serial) {
    const auto it = m_jobs.constFind(taskID);
    if (it == m_jobs.cend() || it->first != serial)
        return false;
    m_jobs.remove(taskID);
    Q_EMIT jobFinished(taskID);
    return true;
}

std::optional<TalkEffect> TaskChatSession::effect(const QUuid& commentID) const {
    const auto it = m_effects.constFind(commentID);
    return it == m_effects.cend() ? std::nullopt : std::optional<TalkEffect>(*it);
}

void TaskChatSession::setEffect(const QUuid& commentID, std::optional<TalkEffect> effect) {
    if (effect)
        m_effects.insert(commentID, std::move(*effect));
    else
        m_effects.remove(commentID);
}

}  // namespace qiro
