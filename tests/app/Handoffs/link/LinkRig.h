#pragma once
// A model with the server route over a real hand-off link on this thread. The
// link is not enrolled, so what the model queues stays in its outbox, where
// the tests read it.

#include "FakeAgentTransport.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "HandoffTestSupport.h"
#include "app/Handoffs/model/FakeRuns.h"
#include "app/support/ModelRig.h"

#include "Qiro/Handoffs/AgentJobChain.h"
#include "Qiro/Handoffs/ServerHandoffRuns.h"
#include "Qiro/Model/HandoffRunWiring.h"
#include "QiroCore/Handoff/AgentLink.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace qiro::test {

inline std::shared_ptr<FakeRuns> directWithoutKey() {
    auto direct = std::make_shared<FakeRuns>();
    direct->routeState = HandoffRoute{};
    return direct;
}

inline ModelRig::Options linkRigOptions(std::shared_ptr<HandoffRuns> runs) {
    ModelRig::Options options;
    options.runs = std::move(runs);
    return options;
}

class LinkRig {
public:
    LinkRig() : rig(linkRigOptions(runs)) {
        runs->attach(serverHandoffInputs(*rig.model));
        server = runs->server();
        runs->setServerConnected(true);
        link = AgentLink::create(folder.file("runs-v2.json"), std::nullopt, std::nullopt, transport,
                                 [](QList<AgentRun>) -> QCoro::Task<void> { co_return; });
        runTask(link->restore());
        server->setAgentLink(link);
    }

    // Lets the job chain run to its end.
    void settle() {
        waitUntil([this] { return server->agentJob().isIdle(); });
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }
    QList<AgentCommand> outbox() {
        settle();
        return link->journal().outbox;
    }
    QStringList paths() {
        QStringList list;
        for (const AgentCommand& c : outbox()) list << c.path;
        return list;
    }

    std::shared_ptr<FakeRuns> direct = directWithoutKey();
    std::shared_ptr<ServerHandoffRuns> runs = std::make_shared<ServerHandoffRuns>(direct);
    ModelRig rig;
    ServerHandoffs* server = nullptr;
    ScratchFolder folder;
    std::shared_ptr<FakeAgentTransport> transport = std::make_shared<FakeAgentTransport>();
    std::shared_ptr<AgentLink> link;
};

class LinkRigTest : public ::testing::Test {
protected:
    LinkRig env;
    ModelRig& rig = env.rig;
    AppModel& model = *env.rig.model;
    ServerHandoffs& server = *env.server;

    // A task handed to the server: a working draft and a run id.
    QUuid handedOff(const QString& title = QStringLiteral("Book the flights")) {
        const QUuid id = rig.addTask(title);
        model.handoffs()->handOffTask(id, false, false, nullptr);
        env.settle();
        return id;
    }
    AgentRun runFor(const QUuid& id, const QString& status, std::optional<AgentReply> reply = std::nullopt) {
        return AgentRun{server.agentRuns().value(id, QStringLiteral("00000000-0000-4000-8000-000000000001")),
                        id.toString(QUuid::WithoutBraces), status, std::move(reply), std::nullopt};
    }
    static AgentReply reply(const QString& kind, const QString& text) {
        AgentReply r;
        r.kind = kind;
        r.text = text;
        return r;
    }
    static AgentReply question(const QString& text, QStringList options, std::int64_t suggested) {
        AgentReply r = reply(QStringLiteral("question"), text);
        r.options = std::move(options);
        r.suggested = suggested;
        return r;
    }
    QStringList comments(const QUuid& id) const {
        QStringList bodies;
        for (const Comment& c : rig.store->comments(id)) bodies << c.body;
        return bodies;
    }
    QString flow(const QUuid& id) const { return model.handoffs()->handoffStateName(id.toString(QUuid::WithoutBraces)); }
};

}  // namespace qiro::test
