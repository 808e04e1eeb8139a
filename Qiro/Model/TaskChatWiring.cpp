#include "Qiro/Model/TaskChatWiring.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Talk/TalkServices.h"
#include "Qiro/Talk/TalkToolCalls.h"
#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskDetail/TaskChatProposals.h"
#include "Qiro/TaskChat/TaskChatActions.h"
#include "Qiro/TaskChat/TaskChatSession.h"

#include <QPointer>

namespace qiro {

TaskChatInputs taskChatInputs(AppModel& model) {
    return {model.store(),        *model.talk(),        *model.talkSession(), *model.taskDetail(),
            *model.handoffs(),    *model.preferences(), *model.undoToasts(),  model.taskChatSession(),
            model.talkServices(), *model.page(),        talkReach(model).loop};
}

OwnerRequest ModelTaskChatRoads::readOwnerWords(const QString& words, const QUuid& taskID) const {
    return readOwnerRequest(talkReach(m_model).reading, words, taskID, m_model.talkSession()->talkToolContext());
}

std::optional<TalkPending> ModelTaskChatRoads::waitingChange(const QUuid& taskID) const {
    return m_model.talkSession()->taskToolPending(taskID);
}

QCoro::Task<> ModelTaskChatRoads::runTools(TalkIntent intent, const OwnerRequest& owner, const QUuid& taskID) {
    return runTaskChatTools(taskChatInputs(m_model), std::move(intent), owner, taskID);
}

void ModelTaskChatRoads::startExchange(const OwnerRequest& owner, const QUuid& taskID, bool steering) {
    startTaskChatExchange(taskChatInputs(m_model), owner, taskID, steering);
}

void ModelTaskChatRoads::passToHandoff(const QString& words, const QUuid& taskID) {
    passWordsToHandoff(taskChatInputs(m_model), words, taskID);
}

// The model's own dispatcher restores effects; other tools (tests that record
// the calls) restore none.
bool ModelTaskChatRoads::canRestoreEffect(const TalkEffect& effect) const {
    const TalkTools* tools = talkDispatcher(m_model);
    return tools && tools->canRestoreEffect(effect);
}

bool ModelTaskChatRoads::restoreEffect(const TalkEffect& effect) {
    TalkTools* tools = talkDispatcher(m_model);
    return tools && tools->restoreEffect(effect) != TalkToolUndo::Restore::refused;
}

// The singleton answers proposals on the engine's model.
TaskChatActions* TaskChatActions::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    const QPointer<AppModel> model = AppModel::create(qmlEngine, jsEngine);
    return new TaskChatActions([model](const QUuid& commentID, bool yes) {
        if (model)
            answerTaskChatProposal(taskChatInputs(*model), commentID, yes);
    });
}

}  // namespace qiro
