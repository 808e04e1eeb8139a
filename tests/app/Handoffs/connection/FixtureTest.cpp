// The launch measurement's socket probe: only a measurement run with a loopback
// http address and a store folder builds a link; the probe enrols and queues one
// hand-off against the loopback server, each run in a folder of its own.

#include "ConnectionRig.h"
#include "FakeHandoffServer.h"

#include <QDir>

namespace qiro::test {
namespace {

class Variables {
public:
    Variables(const std::optional<QString>& url, const std::optional<QString>& store) {
        set("QIRO_AGENT_PERF_URL", url);
        set("QIRO_STORE", store);
    }
    ~Variables() {
        qunsetenv("QIRO_AGENT_PERF_URL");
        qunsetenv("QIRO_STORE");
    }

private:
    static void set(const char* name, const std::optional<QString>& value) {
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }
};

QStringList probeFolders(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("socket-probe-*")}, QDir::Dirs);
}

TEST(Fixture, OnlyAMeasurementRunWithALoopbackAddressAndAStoreBuildsALink) {
    struct Case {
        const char* name;
        std::optional<QString> url;
        bool store;
        bool measuring;
    };
    const std::vector<Case> cases{
        {"https on 127.0.0.1", QStringLiteral("https://127.0.0.1:9"), true, true},
        {"localhost", QStringLiteral("http://localhost:9"), true, true},
        {"no address", std::nullopt, true, true},
        {"no store", QStringLiteral("http://127.0.0.1:9"), false, true},
        {"not measuring", QStringLiteral("http://127.0.0.1:9"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionRig env;
        Variables variables(c.url, c.store ? std::optional(env.folder.file("store.json")) : std::nullopt);
        env.connection().startAgentPerformanceFixture(c.measuring);
        env.settle();
        EXPECT_EQ(env.link(), nullptr);
        EXPECT_TRUE(probeFolders(env.folder.path()).isEmpty());
    }
}

TEST(Fixture, TheProbeEnrolsAndQueuesOneHandoffInAFolderOfItsOwn) {
    FakeHandoffServer server;
    server.allowEnrollmentCode(AgentConnection::fixtureCode);
    ConnectionRig env;
    Variables variables(server.url(), env.folder.file("store.json"));

    env.connection().startAgentPerformanceFixture(true);
    env.settle();
    ASSERT_NE(env.link(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/v1/runs").isEmpty(); }));
    EXPECT_EQ(server.enrolledDevices().size(), 1);
    ASSERT_EQ(probeFolders(env.folder.path()).size(), 1);
    // Nothing of the owner's agent folder was touched.
    EXPECT_FALSE(QFileInfo::exists(env.agentFolder));

    std::shared_ptr<AgentLink> first = env.link();
    env.connection().startAgentPerformanceFixture(true);
    env.settle();
    EXPECT_NE(env.link(), first);
    EXPECT_EQ(probeFolders(env.folder.path()).size(), 2);
}

}  // namespace
}  // namespace qiro::test
