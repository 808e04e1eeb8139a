#include "Qiro/TaskChat/TaskChatActions.h"

#include "Qiro/Base/IdText.h"

namespace qiro {

TaskChatActions::TaskChatActions(Answer answer, QObject* parent) : QObject(parent), m_answer(std::move(answer)) {}

void TaskChatActions::acceptProposal(const QString& commentID) {
    if (const std::optional<QUuid> id = idFromText(commentID); id && m_answer)
        m_answer(*id, true);
}

void TaskChatActions::declineProposal(const QString& commentID) {
    if (const std::optional<QUuid> id = idFromText(commentID); id && m_answer)
        m_answer(*id, false);
}

}  // namespace qiro
