#pragma once
// The run routes with the owner's hand-off server added: while hand-offs go to
// the server (cloud hand-offs on, no model key), a hand-off starts as a server
// run and the owner's answers, comments and stops are queued on the model's
// hand-off link; otherwise everything goes to the direct routes it wraps.
// Main thread only.

#include "Qiro/Handoff/HandoffRuns.h"

#include <QPointer>

#include <memory>

namespace qiro {

class ServerHandoffRuns final : public HandoffRuns {
public:
    explicit ServerHandoffRuns(std::shared_ptr<HandoffRuns> direct);

    // The model whose link and bookkeeping the server route uses.
    void setModel(AppModel* model) { m_model = model; }
    void setCloudHandoffs(bool on) { m_cloudHandoffs = on; }

    HandoffRoute route() const override;
    bool sendsHandoffsToServer() const override;
    void startDirectRun(const QUuid& taskID, const std::optional<QString>& ownerWords) override;
    void stopServerHandoff(const QUuid& taskID) override;
    bool hasServerRun(const QUuid& taskID) const override;
    bool hasJob(const QUuid& taskID) const override { return m_direct->hasJob(taskID); }
    void cancelJob(const QUuid& taskID, bool forget) override { m_direct->cancelJob(taskID, forget); }
    void answerHandoff(const QUuid& taskID, qint64 index) override;
    void answerHandoff(const QUuid& taskID, const QString& words) override;
    void commentOnHandoff(const QUuid& taskID, const QString& words) override;
    void saveRouterKey(AppModel& model, const QString& key) override { m_direct->saveRouterKey(model, key); }
    void enrollWithServer(AppModel& model, const QString& address, const QString& code) override {
        m_direct->enrollWithServer(model, address, code);
    }

private:
    std::shared_ptr<HandoffRuns> m_direct;
    QPointer<AppModel> m_model;
    bool m_cloudHandoffs = true;
};

}  // namespace qiro
