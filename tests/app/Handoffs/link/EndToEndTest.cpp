// One hand-off from the owner's hold to the server's "done", over a real
// signed transport on loopback: start, events with a push, the question, the
// answer, the end and the run observed in the journal.

#include "FakeHandoffServer.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "LinkRig.h"

#include "QiroCore/Handoff/AgentEndpoint.h"
#include "QiroCore/Handoff/AgentHTTP.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qiro::test {
namespace {

QJsonObject runJson(const QString& runId, const QString& taskId, const QString& status,
                    const std::optional<QJsonObject>& reply = std::nullopt) {
    QJsonObject run{{"runId", runId}, {"taskId", taskId}, {"status", status}};
    if (reply)
        run.insert(QStringLiteral("reply"), *reply);
    return run;
}

QJsonObject replyJson(const QString& kind, const QString& text, const QStringList& options = {},
                      int suggested = 0) {
    return QJsonObject{{"kind", kind}, {"text", text}, {"options", QJsonArray::fromStringList(options)},
                       {"suggested", suggested}};
}

TEST(EndToEndTest, AHandoffTravelsToDoneOverTheSignedTransport) {
    FakeHandoffServer fake;
    const QString code = QStringLiteral("quick-throughput-dummyset");
    fake.allowEnrollmentCode(code);

    auto direct = directWithoutKey();
    auto runs = std::make_shared<ServerHandoffRuns>(direct);
    ModelRig rig(linkRigOptions(runs));
    runs->attach(serverHandoffInputs(*rig.model));
    runs->setServerConnected(true);
    ServerHandoffs& server = *runs->server();
    AppModel& model = *rig.model;

    ScratchFolder folder;
    auto scheduler = std::make_shared<ManualThreadScheduler>();
    AgentHTTP::Options options;
    options.scheduler = scheduler;
    const QString keyFile = folder.file("Agent/device.json");
    auto http = std::make_shared<AgentHTTP>(*AgentEndpoint::parse(fake.url()), keyFile, true, options);
    AgentLink::Services services;
    services.scheduler = scheduler;
    std::shared_ptr<AgentLink> link = AgentLink::create(
        folder.file("Agent/runs-v2.json"), std::nullopt, keyFile, http,
        [&server](QList<AgentRun> batch) -> QCoro::Task<void> {
            server.applyAgentRuns(batch);
            co_return;
        },
        {}, services);
    runTask(link->restore());
    runTask(link->enroll(code));
    link->resume();
    server.setAgentLink(link);

    // 1. The hand-off goes out as a signed "/v1/runs".
    const QUuid id = rig.addTask(QStringLiteral("Book the flights"));
    model.handoffs()->handOffTask(id, false, false, nullptr);
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/v1/runs").size() == 1; }));
    EXPECT_TRUE(fake.requestsTo("/v1/runs").first().signatureValid);
    const QString runId = server.agentRuns().value(id);
    const QString taskId = id.toString(QUuid::WithoutBraces).toLower();
    ASSERT_TRUE(waitUntil([&] { return fake.socketUpgrades() == 1; }));

    // 2-3. Working, then a question, announced by a push.
    fake.appendEvent(runJson(runId, taskId, QStringLiteral("working")));
    fake.appendEvent(runJson(runId, taskId, QStringLiteral("question"),
                             replyJson(QStringLiteral("question"), QStringLiteral("Aisle or window?"),
                                       {QStringLiteral("Aisle"), QStringLiteral("Window")}, 1)));
    fake.pushText("new");
    ASSERT_TRUE(waitUntil([&] { return model.handoffs()->handoffAwaitsOwner(id); }));
    EXPECT_EQ(rig.store->comments(id).last().body, QStringLiteral("Aisle or window?"));
    ASSERT_TRUE(rig.task(id).result().has_value());
    EXPECT_TRUE(rig.task(id).result()->handoff->as<AgentHandoff::Question>());

    // 4. The answer goes out as "/v1/answer" {index}.
    model.handoffs()->answerHandoffQuestion(id, 0);
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/v1/answer").size() == 1; }));
    const QJsonObject answer = QJsonDocument::fromJson(fake.requestsTo("/v1/answer").first().body).object();
    EXPECT_EQ(answer.value("index").toInt(-1), 0);
    EXPECT_EQ(answer.value("runId").toString(), runId);
    ASSERT_TRUE(waitUntil([&] { return fake.socketUpgrades() == 2; }));

    // 5. Done: the task is unread, and the run is observed (so no start replays it).
    fake.appendEvent(runJson(runId, taskId, QStringLiteral("done"),
                             replyJson(QStringLiteral("done"), QStringLiteral("Booked, window seat."))));
    fake.pushText("new");
    scheduler->advance(1);  // batches are a second apart
    ASSERT_TRUE(waitUntil([&] { return rig.task(id).unread().value_or(false); }));
    EXPECT_FALSE(model.handoffs()->handoffDraft(id).has_value());
    ASSERT_TRUE(waitUntil([&] { return server.agentJob().isIdle() && !link->journal().runs.contains(runId); }));
    EXPECT_FALSE(link->journal().hasOpenRun());

    link->suspend();
    waitUntil([&] { return link->runningJobs() == 0; }, 2000);
}

}  // namespace
}  // namespace qiro::test
