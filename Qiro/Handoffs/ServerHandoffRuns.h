#pragma once
// The run routes with the owner's hand-off server added: while hand-offs go to
// the server (cloud hand-offs on, no model key), a hand-off starts as a server
// run and the owner's answers, comments, stops and edits are queued on the
// hand-off link by the server hand-offs (ServerHandoffs) this object owns;
// otherwise everything goes to the direct routes it wraps. The shell makes it
// before the model and wires it to the model's features once the model
// exists (`connectServer`). Main thread only.

#include "Qiro/Handoffs/AgentConnection.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Handoffs/RouterHandoffRuns.h"
#include "Qiro/Handoffs/ServerHandoffs.h"

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Store/BriefDocument.h"

#include <qcorotask.h>

#include <functional>
#include <memory>

namespace qiro {

class ServerHandoffRuns final : public HandoffRuns {
public:
    // None: the model's own connection (see `connectServer`).
    explicit ServerHandoffRuns(std::shared_ptr<HandoffRuns> direct);
    ~ServerHandoffRuns() override;

    // What the application's wiring gives: the server hand-offs' inputs, and
    // the model connection and the preferences (the chosen local model) with
    // the hooks of its direct routes.
    struct Wiring {
        ServerHandoffs::Inputs server;
        RouterConnection& router;
        Preferences& preferences;
        RouterHandoffRuns::Hooks direct;
    };

    // Makes the server hand-offs over the model's features (once the model exists).
    void attach(ServerHandoffs::Inputs inputs);
    // The application's wiring: the direct routes are the model connection's
    // (whose "cloud hand-offs" this follows), the server hand-offs are made,
    // and the connection to the owner's hand-off server starts when the model
    // connection finds no key (and stands down once a key is used).
    void connectServer(Wiring wiring, AgentConnection::Services services = {});
    // The brief views' question through the hand-off link (for the model's
    // `linkBriefEdit`): runs on the link's thread and is awaited here; throws
    // when there is no link or the server fails.
    using BriefEditRoute = std::function<QCoro::Task<BriefEdit>(QString, QString, QString, CancelToken)>;
    static BriefEditRoute briefEditThroughLink(std::weak_ptr<ServerHandoffRuns> runs);
    // One Talk or task-chat step through the hand-off link (for the model's
    // talk link): runs on the link's thread and is awaited here; the server's
    // refusal (AgentRefused) and transport errors pass through unchanged, and
    // a missing link fails with AgentError (userAuthenticationRequired). A step
    // cancelled while in flight ends with Cancelled once its reply is in.
    using TalkStepRoute = std::function<QCoro::Task<QByteArray>(QString json, CancelToken cancel)>;
    static TalkStepRoute talkThroughLink(std::weak_ptr<ServerHandoffRuns> runs);
    ServerHandoffs* server() const { return m_server.get(); }
    std::weak_ptr<ServerHandoffs> serverShared() const { return m_server; }
    AgentConnection* agentConnection() const { return m_connection.get(); }
    void setCloudHandoffs(bool on) { m_cloudHandoffs = on; }
    // The link reported this device enrolled (the connection's start-up sets it).
    void setServerConnected(bool connected) { m_serverConnected = connected; }
    bool serverConnected() const { return m_serverConnected; }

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
    void saveRouterKey(Handoffs& handoffs, const QString& key) override { m_direct->saveRouterKey(handoffs, key); }
    void enrollWithServer(Handoffs& handoffs, const QString& address, const QString& code) override;

private:
    bool cloudHandoffs() const;

    std::shared_ptr<HandoffRuns> m_direct;
    std::shared_ptr<ServerHandoffs> m_server;
    std::shared_ptr<AgentConnection> m_connection;
    bool m_cloudHandoffs = true;
    // The connection's own "cloud hand-offs" holds, not `m_cloudHandoffs`.
    bool m_followsConnection = false;
    bool m_serverConnected = false;
};

}  // namespace qiro
