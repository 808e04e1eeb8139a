// The server route at launch: without a server nothing is contacted and the
// route turns itself off; a saved address (or QIRO_AGENT_URL) makes, restores
// and resumes the link; restore failures retry every 30 s; wakes restart the
// link; the route stands down for a model key and does not start with a
// chosen local model.

#include "ConnectionRig.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/RouterConnection/RouterConnection.h"

#include <QFile>

namespace qiro::test {
namespace {

class EnvironmentAddress {
public:
    explicit EnvironmentAddress(const QString& value) { qputenv(AgentFolder::kAddressVariable, value.toUtf8()); }
    ~EnvironmentAddress() { qunsetenv(AgentFolder::kAddressVariable); }
};

TEST(StartUp, WithoutAServerNothingIsContactedAndTheRouteTurnsOff) {
    ConnectionRig env;
    env.launch();
    EXPECT_TRUE(env.connection().agentStarted());
    EXPECT_FALSE(env.router().cloudHandoffs());
    EXPECT_FALSE(env.model().handoffs()->sendsHandoffsToServer());
    EXPECT_FALSE(env.model().handoffs()->hasHandoffConnection());
    EXPECT_EQ(env.link(), nullptr);
    EXPECT_TRUE(env.endpoints.isEmpty());  // no transport was ever made
    EXPECT_FALSE(env.model().handoffs()->connectionError().has_value());
    EXPECT_EQ(env.model().handoffs()->connectionServerDraft(), QString());
    EXPECT_FALSE(QFile::exists(env.agentFolder));
    // The key load that follows does not start the route again (one listener, one job).
    env.connection().observeAgentEnrollment();
    env.settle();
    EXPECT_EQ(env.eventSources, 1);
    EXPECT_TRUE(env.endpoints.isEmpty());
}

TEST(StartUp, ASavedAddressStartsTheLinkAndItsEnrolmentDecidesTheConnection) {
    struct Case {
        const char* name;
        bool enrolled;
    };
    for (const Case c : {Case{"not yet enrolled", false}, Case{"enrolled", true}}) {
        SCOPED_TRACE(c.name);
        ConnectionRig env;
        env.saveAddress(kServerA);
        if (c.enrolled) env.saveEnrolledJournal();
        // A task waits for a connection: only a connected route hands it off.
        const QUuid waiting = env.rig.addTask(QStringLiteral("Book the flights"));
        env.model().handoffs()->setPendingConnectionTask(waiting);
        env.launch();

        EXPECT_EQ(env.endpoints, QStringList{kServerA});
        ASSERT_NE(env.link(), nullptr);
        EXPECT_TRUE(env.link()->isLoaded());
        EXPECT_FALSE(env.link()->isSuspended());
        EXPECT_EQ(env.connection().linkEndpoint().value_or(QString()), kServerA);
        EXPECT_EQ(env.model().handoffs()->connectionServerDraft(), kServerA);
        EXPECT_TRUE(env.router().cloudHandoffs());
        EXPECT_EQ(env.model().talkSession()->openRouterConnected(), c.enrolled);
        EXPECT_EQ(env.model().handoffs()->hasHandoffConnection(), c.enrolled);
        EXPECT_EQ(env.model().handoffs()->pendingConnectionTask().has_value(), !c.enrolled);
        EXPECT_EQ(env.server().agentRuns().contains(waiting), c.enrolled);
    }
}

TEST(StartUp, TheEnvironmentAddressWinsOverTheSavedOne) {
    ConnectionRig env;
    env.saveAddress(kServerA);
    EnvironmentAddress variable(kServerB);
    env.launch();
    EXPECT_EQ(env.endpoints, QStringList{kServerB});
    EXPECT_EQ(env.model().handoffs()->connectionServerDraft(), kServerB);
}

TEST(StartUp, AnUnparsableAddressIsShownButTurnsTheRouteOff) {
    ConnectionRig env;
    env.saveAddress(QStringLiteral("not a url at all"));
    env.launch();
    EXPECT_EQ(env.model().handoffs()->connectionServerDraft(), QStringLiteral("not a url at all"));
    EXPECT_FALSE(env.router().cloudHandoffs());
    EXPECT_TRUE(env.endpoints.isEmpty());
}

TEST(StartUp, RestoreFailuresShowOneSentenceAndLeaveOneRetry) {
    ConnectionRig env;
    env.saveAddress(kServerA);
    QDir().mkpath(env.agentFolder);
    const QString journal = env.agentFolder + QStringLiteral("/runs-v2.json");
    {
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
    }
    env.launch();
    EXPECT_EQ(env.model().handoffs()->connectionError().value_or(QString()), AgentConnection::restoreFailedText);
    EXPECT_TRUE(env.connection().hasEnrollmentRetry());
    EXPECT_FALSE(env.model().talkSession()->openRouterConnected());

    // A second failure (here: a wake) replaces the pending retry.
    env.connection().startAgentLink(env.link());
    env.settle();
    EXPECT_TRUE(env.connection().hasEnrollmentRetry());
    env.rig.advance(29);
    env.settle();
    EXPECT_TRUE(env.connection().hasEnrollmentRetry());

    // Repaired meanwhile: the retry restores, connects and clears the sentence.
    QFile::remove(journal);
    env.saveEnrolledJournal();
    env.rig.advance(1);
    env.settle();
    EXPECT_FALSE(env.connection().hasEnrollmentRetry());
    EXPECT_FALSE(env.model().handoffs()->connectionError().has_value());
    EXPECT_TRUE(env.model().talkSession()->openRouterConnected());
    EXPECT_EQ(env.endpoints.size(), 1);  // the same link all along
}

TEST(StartUp, WakesRestartTheLinkOrCheckForATicket) {
    ConnectionRig env;
    std::shared_ptr<AgentLink> link = env.launchEnrolled();
    ASSERT_NE(link, nullptr);
    const std::int64_t generation = link->generation();
    Q_EMIT env.connection().systemEvents()->woke();
    env.settle();
    EXPECT_GT(link->generation(), generation);  // restored and resumed again
    EXPECT_EQ(env.link(), link);
    EXPECT_FALSE(link->isSuspended());

    // Without a link a wake looks for the owner's ticket instead.
    ConnectionRig bare;
    bare.launch();
    bare.router().setCloudHandoffs(true);
    bare.leaveTicket(kServerA);
    Q_EMIT bare.connection().systemEvents()->woke();
    bare.settle();
    EXPECT_EQ(bare.endpoints, QStringList{kServerA});
    EXPECT_FALSE(bare.ticketLeft());
}

TEST(StartUp, AModelKeyStandsTheRouteDownAndForgettingItStartsItAgain) {
    ConnectionRig env;
    std::shared_ptr<AgentLink> link = env.launchEnrolled();
    ASSERT_NE(link, nullptr);

    env.router().connectRouterKey(QStringLiteral("sk-or-v1-abc"));
    env.settle();
    ASSERT_TRUE(env.router().hasRouterKey());
    EXPECT_TRUE(link->isSuspended());
    EXPECT_FALSE(env.model().handoffs()->sendsHandoffsToServer());
    // A wake with a key only looks for a ticket, which returns at once.
    Q_EMIT env.connection().systemEvents()->woke();
    env.settle();
    EXPECT_TRUE(link->isSuspended());

    env.router().forgetRouterKey();
    env.settle();
    EXPECT_FALSE(env.router().hasRouterKey());
    EXPECT_TRUE(env.router().cloudHandoffs());
    EXPECT_FALSE(link->isSuspended());  // the same link, resumed
    EXPECT_EQ(env.link(), link);
    EXPECT_EQ(env.endpoints.size(), 1);
    EXPECT_TRUE(env.model().talkSession()->openRouterConnected());
}

TEST(StartUp, AChosenLocalModelKeepsTheRouteFromStarting) {
    ConnectionRig env;
    env.saveAddress(kServerA);
    env.model().preferences()->setLocalModelName(QStringLiteral("llama3"));
    env.launch();
    EXPECT_FALSE(env.connection().agentStarted());
    // Asked for outright, the route still keeps to the local model.
    env.connection().observeAgentEnrollment();
    env.settle();
    EXPECT_FALSE(env.connection().agentStarted());
    EXPECT_EQ(env.link(), nullptr);
    EXPECT_TRUE(env.endpoints.isEmpty());
}

TEST(StartUp, QuittingSuspendsTheLinkAndSaysSoWhenItsJournalCannotBeWritten) {
    ConnectionRig none;
    none.launch();
    EXPECT_EQ(none.connection().suspendBeforeQuit(), std::nullopt);  // no server: nothing to write

    ConnectionRig env;
    std::shared_ptr<AgentLink> link = env.launchEnrolled();
    ASSERT_NE(link, nullptr);
    ASSERT_FALSE(link->isSuspended());
    EXPECT_EQ(env.connection().suspendBeforeQuit(), std::nullopt);
    EXPECT_TRUE(link->isSuspended());

    // The journal's folder is gone and a file stands in its place: the write fails.
    QDir(env.agentFolder).removeRecursively();
    QFile blocker(env.agentFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(env.connection().suspendBeforeQuit(), AgentConnection::quitSaveFailedText);
}

TEST(StartUp, TheLinksCallbacksDoNothingOnceTheModelIsGone) {
    auto runs = std::make_shared<ServerHandoffRuns>(nullptr);
    std::shared_ptr<AgentLink> link;
    ScratchFolder folder;
    {
        ModelRig rig(linkRigOptions(runs));
        rig.model->routerConnection()->placeConnectionFilesBesideStore(folder.file("store.json"));
        AgentConnection::Services services;
        services.agentThread = false;
        services.pathMonitor = false;
        services.systemEvents = [] { return std::make_unique<AgentSystemEvents>(); };
        services.transport = [](const AgentEndpoint&, const QString&) {
            return std::make_shared<FakeAgentTransport>();
        };
        runs->connectServer(serverRouteWiring(*rig.model), services);
        link = runs->agentConnection()->makeLiveAgentLink(*AgentEndpoint::parse(kServerA));
        ASSERT_NE(link, nullptr);
    }
    // An old journal needs the interrupted tasks, which no model can give now:
    // the callback answers with no list, so the restore fails and recovery stays due.
    QDir().mkpath(folder.file("Agent"));
    QFile legacy(folder.file("Agent/runs.json"));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.write("{ damaged");
    legacy.close();
    EXPECT_THROW(runTask(link->restore()), AgentError);
    EXPECT_TRUE(link->journal().needsLegacyRecovery.value_or(false));
}

}  // namespace
}  // namespace qiro::test
