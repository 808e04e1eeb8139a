#pragma once
// A model wired as the application wires it (the model connection's routes
// with the owner's hand-off server added), with the connection's outside world
// replaced: scripted transports that record the address each link was made
// for, desktop events the test emits, a manual link scheduler and an agent
// folder beside the rig's store. Links stay on the test's thread unless a test
// asks for the agent thread.

#include "FakeAgentTransport.h"
#include "HandoffTestSupport.h"
#include "app/Handoffs/link/LinkRig.h"
#include "app/support/ModelRig.h"

#include "Qiro/Handoffs/AgentConnection.h"
#include "Qiro/Handoffs/AgentJobChain.h"
#include "Qiro/Handoffs/ServerHandoffRuns.h"
#include "Qiro/Model/HandoffRunWiring.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/Platform/AgentSystemEvents.h"
#include "QiroCore/Foundation/ThreadScheduler.h"
#include "QiroCore/Handoff/AgentEndpoint.h"
#include "QiroCore/Handoff/AgentFolder.h"
#include "QiroCore/Handoff/AgentJournalFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace qiro::test {

// Two servers on the hosting platform's domain (whatever the build set it to).
inline const QString kServerA = QStringLiteral("https://kiv-a.example") + agentDomainSuffix();
inline const QString kServerB = QStringLiteral("https://kiv-b.example") + agentDomainSuffix();
inline const QString kTicketCode = QStringLiteral("owner-ticket-0123456789abcdefghijkl");

// The link rig's model options, with the brief views' questions going through the link.
inline ModelRig::Options connectionRigOptions(const std::shared_ptr<ServerHandoffRuns>& runs) {
    ModelRig::Options options = linkRigOptions(runs);
    options.linkBriefEdit = ServerHandoffRuns::briefEditThroughLink(runs);
    return options;
}

class ConnectionRig {
public:
    explicit ConnectionRig(AgentConnection::Services services = {}, bool agentThread = false)
        : rig(connectionRigOptions(runs)) {
        rig.model->routerConnection()->placeConnectionFilesBesideStore(folder.file("store.json"));
        agentFolder = folder.file("Agent");
        services.agentThread = agentThread;
        services.pathMonitor = false;
        services.link.scheduler = linkScheduler;
        if (!services.transport)
            services.transport = [this](const AgentEndpoint& endpoint, const QString&) {
                endpoints << endpoint.text;
                auto transport = std::make_shared<FakeAgentTransport>();
                if (nextEnrollFailure) transport->enrollFailure = *nextEnrollFailure;
                transports.push_back(transport);
                return std::shared_ptr<AgentTransport>(transport);
            };
        services.systemEvents = [this] {
            auto made = std::make_unique<AgentSystemEvents>();
            ++eventSources;
            return made;
        };
        runs->connectServer(serverRouteWiring(*rig.model), std::move(services));
    }

    AppModel& model() { return *rig.model; }
    AgentConnection& connection() { return *runs->agentConnection(); }
    RouterConnection& router() { return *rig.model->routerConnection(); }
    ServerHandoffs& server() { return *runs->server(); }
    std::shared_ptr<AgentLink> link() { return runs->server()->agentLink(); }
    FakeAgentTransport& transport(std::size_t i = 0) { return *transports.at(i); }

    // Lets the connection's jobs and the key jobs run to their end.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            EXPECT_TRUE(waitUntil([this] { return server().agentJob().isIdle() && router().keyJobsPending() == 0; }));
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        }
    }
    // The launch's key load: no key is stored, so the server route starts.
    void launch() {
        router().loadRouterKey();
        settle();
    }
    // A launch with a saved address whose journal already knows this device; the link made.
    std::shared_ptr<AgentLink> launchEnrolled() {
        saveAddress(kServerA);
        saveEnrolledJournal();
        launch();
        return link();
    }
    void saveAddress(const QString& address) { AgentFolder::writeServerAddress(address, agentFolder); }
    // A journal that already knows this device.
    void saveEnrolledJournal() {
        QDir().mkpath(agentFolder);
        AgentJournalFile file(agentFolder + QStringLiteral("/runs-v2.json"), std::nullopt);
        file.load();
        file.journal().enrolled = true;
        file.save();
    }
    void leaveTicket(const QString& address, const QString& code = kTicketCode) {
        saveAddress(address);
        QFile file(agentFolder + QStringLiteral("/enrollment-code"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(code.toUtf8());
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    bool ticketLeft() const { return QFile::exists(agentFolder + QStringLiteral("/enrollment-code")); }
    std::optional<QString> savedAddress() const { return AgentFolder::readServerAddress(agentFolder); }
    // Types the address and code into the connection panel and submits.
    void enrol(const QString& address, const QString& code) {
        model().handoffs()->setConnectionServerDraft(address);
        model().handoffs()->enrollWithServer(code);
    }

    ScratchFolder folder;
    QString agentFolder;
    std::shared_ptr<ManualThreadScheduler> linkScheduler = std::make_shared<ManualThreadScheduler>();
    std::shared_ptr<ServerHandoffRuns> runs = std::make_shared<ServerHandoffRuns>(nullptr);
    ModelRig rig;
    QStringList endpoints;
    std::vector<std::shared_ptr<FakeAgentTransport>> transports;
    std::optional<AgentError> nextEnrollFailure;
    int eventSources = 0;
};

}  // namespace qiro::test
