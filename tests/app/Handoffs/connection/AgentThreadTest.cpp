// The application's own arrangement: the link and its signed transport live on
// the "qiro.agent" thread, the model on this one. A typed enrolment, a hand-off,
// a question announced by a push and the end all cross between the two.

#include "ConnectionRig.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "FakeHandoffServer.h"

#include "QiroCore/Handoff/AgentHTTP.h"

#include <QJsonArray>
#include <QThread>

namespace qiro::test {
namespace {

QJsonObject runJson(const QString& runId, const QString& taskId, const QString& status,
                    const std::optional<QJsonObject>& reply = std::nullopt) {
    QJsonObject run{{"runId", runId}, {"taskId", taskId}, {"status", status}};
    if (reply) run.insert(QStringLiteral("reply"), *reply);
    return run;
}

TEST(AgentThread, AnEnrolledServerTakesAHandoffAcrossThreads) {
    FakeHandoffServer fake;
    const QString code = QStringLiteral("typed-code");
    fake.allowEnrollmentCode(code);
    auto transportScheduler = std::make_shared<ManualThreadScheduler>();
    QStringList asked;
    AgentConnection::Services services;
    // The typed (https) address passes the checks; the transport goes to the loopback fake.
    services.transport = [&](const AgentEndpoint& endpoint, const QString& keyFile) {
        asked << endpoint.text;
        AgentHTTP::Options options;
        options.scheduler = transportScheduler;
        return std::shared_ptr<AgentTransport>(new AgentHTTP(*AgentEndpoint::parse(fake.url()), keyFile, true, options),
                                               [](AgentHTTP* http) { http->deleteLater(); });
    };
    ConnectionRig env(services, true);
    env.launch();
    env.router().setCloudHandoffs(true);

    env.enrol(kServerA, code);
    env.settle();
    ASSERT_EQ(asked, QStringList{kServerA});
    ASSERT_NE(env.link(), nullptr);
    EXPECT_NE(env.link()->thread(), QThread::currentThread());
    EXPECT_EQ(fake.enrolledDevices().size(), 1);
    EXPECT_TRUE(env.model().talkSession()->openRouterConnected());
    EXPECT_FALSE(env.model().handoffs()->connectionError().has_value());
    EXPECT_EQ(env.savedAddress().value_or(QString()), kServerA);

    const QUuid id = env.rig.addTask(QStringLiteral("Book the flights"));
    env.model().handoffs()->handOffTask(id, false, false, nullptr);
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/v1/runs").size() == 1; }));
    EXPECT_TRUE(fake.requestsTo("/v1/runs").first().signatureValid);
    const QString runId = env.server().agentRuns().value(id);
    const QString taskId = id.toString(QUuid::WithoutBraces).toLower();
    ASSERT_TRUE(waitUntil([&] { return fake.socketUpgrades() == 1; }));

    // The runs come back through the link's callback, applied on this thread.
    fake.appendEvent(runJson(runId, taskId, QStringLiteral("question"),
                             QJsonObject{{"kind", "question"},
                                         {"text", "Aisle or window?"},
                                         {"options", QJsonArray{"Aisle", "Window"}},
                                         {"suggested", 1}}));
    fake.pushText("new");
    ASSERT_TRUE(waitUntil([&] { return env.model().handoffs()->handoffAwaitsOwner(id); }));
    EXPECT_EQ(env.rig.store->comments(id).last().body, QStringLiteral("Aisle or window?"));

    env.model().handoffs()->answerHandoffQuestion(id, 1);
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/v1/answer").size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return fake.socketUpgrades() == 2; }));
    fake.appendEvent(runJson(runId, taskId, QStringLiteral("done"),
                             QJsonObject{{"kind", "done"},
                                         {"text", "Booked, window seat."},
                                         {"options", QJsonArray{}},
                                         {"suggested", 0}}));
    fake.pushText("new");
    env.linkScheduler->advance(1);  // batches are a second apart
    ASSERT_TRUE(waitUntil([&] { return env.rig.task(id).unread().value_or(false); }));
    EXPECT_FALSE(env.model().handoffs()->handoffDraft(id).has_value());
    EXPECT_FALSE(env.server().agentRuns().contains(id));
}

}  // namespace
}  // namespace qiro::test
