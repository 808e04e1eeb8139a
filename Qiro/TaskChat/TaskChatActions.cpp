#include "Qiro/TaskChat/TaskChatActions.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/IdText.h"
#include "Qiro/TaskChat/TaskChat.h"

namespace qiro {

TaskChatActions::TaskChatActions(AppModel* model, QObject* parent) : QObject(parent), m_model(model) {}

TaskChatActions* TaskChatActions::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    return new TaskChatActions(AppModel::create(qmlEngine, jsEngine));
}

void TaskChatActions::acceptProposal(const QString& commentID) {
    if (const std::optional<QUuid> id = idFromText(commentID); id && m_model)
        answerTaskChatProposal(*m_model, *id, true);
}

void TaskChatActions::declineProposal(const QString& commentID) {
    if (const std::optional<QUuid> id = idFromText(commentID); id && m_model)
        answerTaskChatProposal(*m_model, *id, false);
}

}  // namespace qiro
