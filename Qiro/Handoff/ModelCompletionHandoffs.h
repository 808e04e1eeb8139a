#pragma once
// The completion bookkeeping's view of the model's own hand-off drafts and
// completion holds: the application model installs this unless a test gives
// it another. Main thread only.

#include "Qiro/Model/CompletionHandoffs.h"

namespace qiro {

class AppModel;

class ModelCompletionHandoffs final : public CompletionHandoffs {
public:
    explicit ModelCompletionHandoffs(AppModel& model) : m_model(model) {}

    std::optional<AgentHandoff> draftFlow(const QUuid& taskID) const override;
    void removeDraftFinishedDone(const QUuid& taskID) override;
    void holdForCompletion(const QUuid& taskID, bool forever) override;
    void releaseHolds(const QUuid& taskID) override;

private:
    AppModel& m_model;
};

}  // namespace qiro
