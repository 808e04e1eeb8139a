#pragma once
// The run routes with the owner's hand-off server added: while hand-offs go to
// the server (cloud hand-offs on, no model key), a hand-off starts as a server
// run and the owner's answers, comments, stops and edits are queued on the
// hand-off link by the server hand-offs (ServerHandoffs) this object owns;
// otherwise everything goes to the direct routes it wraps. Main thread only.

#include "Qiro/Handoff/HandoffRuns.h"
#include "Qiro/Handoff/ServerHandoffs.h"

#include <memory>

namespace qiro {

class ServerHandoffRuns final : public HandoffRuns {
public:
    explicit ServerHandoffRuns(std::shared_ptr<HandoffRuns> direct);

    // Makes the server hand-offs of this model (once the model exists).
    void attach(AppModel& model);
    ServerHandoffs* server() const { return m_server.get(); }
    void setCloudHandoffs(bool on) { m_cloudHandoffs = on; }
    // The link reported this device enrolled (the connection's start-up sets it).
    void setServerConnected(bool connected) { m_serverConnected = connected; }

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
    void sendHandoffEdits(const std::optional<QUuid>& exempt) override;
    void saveRouterKey(AppModel& model, const QString& key) override { m_direct->saveRouterKey(model, key); }
    void enrollWithServer(AppModel& model, const QString& address, const QString& code) override {
        m_direct->enrollWithServer(model, address, code);
    }

private:
    std::shared_ptr<HandoffRuns> m_direct;
    std::shared_ptr<ServerHandoffs> m_server;
    bool m_cloudHandoffs = true;
    bool m_serverConnected = false;
};

}  // namespace qiro
