#pragma once
// How the application model's features reach a task's own conversation: the
// inputs of the chat's roads, tools and proposals, with the conversation's
// tools and the assistant's reach they and the agent loop act over (made
// after every feature). The model's constructor, its wiring of the hand-off
// runs and the tests that build the whole model use these. The inputs name
// the features as they are when made: make them when called.

#include "Qiro/Roles/TaskChatRoads.h"
#include "Qiro/TaskChat/TaskChatInputs.h"

namespace qiro {

class AppModel;

TaskChatInputs taskChatInputs(AppModel& model);

// The task chat's roads over the model's features, read when asked: the model
// makes it before the task detail it hands it to.
class ModelTaskChatRoads final : public TaskChatRoads {
public:
    explicit ModelTaskChatRoads(AppModel& model) : m_model(model) {}

    OwnerRequest readOwnerWords(const QString& words, const QUuid& taskID) const override;
    std::optional<TalkPending> waitingChange(const QUuid& taskID) const override;
    QCoro::Task<> runTools(TalkIntent intent, const OwnerRequest& owner, const QUuid& taskID) override;
    void startExchange(const OwnerRequest& owner, const QUuid& taskID, bool steering) override;
    void passToHandoff(const QString& words, const QUuid& taskID) override;
    bool canRestoreEffect(const TalkEffect& effect) const override;
    bool restoreEffect(const TalkEffect& effect) override;

private:
    AppModel& m_model;
};

}  // namespace qiro
