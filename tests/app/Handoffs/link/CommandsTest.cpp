// Starting server hand-offs, the owner's commands, the edit pass, refused
// queuing, interrupted hand-offs and "start on".

#include "LinkRig.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "QiroCore/Foundation/Text.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/TaskDetail/TaskDetail.h"

namespace qiro::test {
namespace {

using CommandsTest = LinkRigTest;

TEST_F(CommandsTest, StartRecordsTheRunThenQueuesTheEnvelope) {
    const QUuid id = handedOff();
    ASSERT_TRUE(server.agentRuns().contains(id));
    EXPECT_EQ(server.agentWords().value(id), QStringLiteral("Book the flights\n\n\n4"));
    const QList<AgentCommand> out = env.outbox();
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].path, AgentCommand::runsPath);
    EXPECT_EQ(out[0].runId, server.agentRuns().value(id));
    EXPECT_EQ(out[0].taskId.value_or(QString()), id.toString(QUuid::WithoutBraces).toLower());
    ASSERT_TRUE(model.handoffs()->handoffDraft(id)->used.has_value());
    EXPECT_EQ(model.handoffs()->handoffDraft(id)->used->route, ContextReceipt::Route::hosted);

    // Two starts and an answer made in one turn reach the link in that order.
    const QUuid a = rig.addTask(QStringLiteral("A"));
    const QUuid b = rig.addTask(QStringLiteral("B"));
    model.handoffs()->handOffTask(a, false, false, nullptr);
    model.handoffs()->handOffTask(b, false, false, nullptr);
    server.answerHandoff(a, qint64(0));
    const QList<AgentCommand> all = env.outbox();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[1].taskId.value_or(QString()), a.toString(QUuid::WithoutBraces).toLower());
    EXPECT_EQ(all[2].taskId.value_or(QString()), b.toString(QUuid::WithoutBraces).toLower());
    EXPECT_EQ(all[3].path, AgentCommand::answerPath);
}

TEST_F(CommandsTest, NothingStartsWithAKeyOrWithoutALink) {
    env.direct->routeState.hasRouterKey = true;
    const QUuid id = rig.addTask(QStringLiteral("Keyed"));
    server.startServerHandoff(id);
    EXPECT_TRUE(server.agentRuns().isEmpty());
    env.direct->routeState.hasRouterKey = false;
    server.setAgentLink(nullptr);
    server.startServerHandoff(id);
    EXPECT_TRUE(server.agentRuns().isEmpty());
    EXPECT_TRUE(server.agentWords().isEmpty());
}

TEST_F(CommandsTest, OwnerTextIsCutToWholeCharactersWithinTheLimit) {
    const QUuid id = handedOff();
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString combining = QStringLiteral("e\u0301");
    struct Case {
        const char* name;
        QString text;
        qsizetype units;
    };
    const std::vector<Case> cases{
        {"2,500 letters", QString(2500, QLatin1Char('x')), 2000},
        {"2,000 emoji", emoji.repeated(2000), 2000},
        {"combining marks", combining.repeated(1500), 2000},
        {"odd start", QStringLiteral("a") + emoji.repeated(1000), 1999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.commentOnHandoff(id, c.text);
        const AgentCommand last = env.outbox().last();
        ASSERT_EQ(last.path, AgentCommand::commentPath);
        EXPECT_EQ(last.text->size(), c.units);
        EXPECT_TRUE(c.text.startsWith(*last.text));
        EXPECT_EQ(text::graphemePrefix(c.text, text::graphemeCount(*last.text)), *last.text);
    }
    EXPECT_EQ(flow(id), QStringLiteral("working"));  // none was refused
}

TEST_F(CommandsTest, CommandsForTasksWithoutARunQueueNothing) {
    const QUuid id = rig.addTask(QStringLiteral("Direct"));
    server.answerHandoff(id, qint64(1));
    server.commentOnHandoff(id, QStringLiteral("hi"));
    server.stopServerHandoff(id);
    EXPECT_TRUE(env.outbox().isEmpty());
}

TEST_F(CommandsTest, StopClearsBookkeepingAndQueuesOneStop) {
    const QUuid id = handedOff();
    server.applyAgentRuns({runFor(id, QStringLiteral("waiting"))});
    server.stopServerHandoff(id);
    EXPECT_FALSE(server.agentRuns().contains(id));
    EXPECT_FALSE(server.agentWords().contains(id));
    EXPECT_FALSE(model.rows()->asleepTaskIDs().contains(id));
    // The start command was dropped by the stop: only the stop is left.
    EXPECT_EQ(env.paths(), QStringList{AgentCommand::stopPath});
}

TEST_F(CommandsTest, EditPassSendsChangedWordsOnce) {
    const QUuid id = handedOff();
    const QUuid project = rig.addProject(QStringLiteral("Home"));
    rig.store->update(id, [&](TaskItem& t) { t.setProjectID(project); });
    model.taskDetail()->sendHandoffEdit(std::nullopt);
    EXPECT_EQ(env.paths().size(), 1);  // the project is not part of the words

    model.taskDetail()->setAgentEditing(id, true);
    rig.store->update(id, [](TaskItem& t) { t.setContent(QStringLiteral("Book the train")); });
    model.taskDetail()->sendHandoffEdit(std::nullopt);
    EXPECT_EQ(env.paths().size(), 1);  // held back while being edited
    model.taskDetail()->setAgentEditing(id, false);
    model.taskDetail()->sendHandoffEdit(std::nullopt);
    model.taskDetail()->sendHandoffEdit(std::nullopt);
    const QList<AgentCommand> out = env.outbox();
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1].path, AgentCommand::editPath);
    EXPECT_EQ(out[1].title.value_or(QString()), QStringLiteral("Book the train"));
    EXPECT_FALSE(out[1].project.has_value());
    EXPECT_FALSE(out[1].taskId.has_value());

    // With a key nothing is sent; a deleted task is stopped.
    env.direct->routeState.hasRouterKey = true;
    rig.store->update(id, [](TaskItem& t) { t.setContent(QStringLiteral("Changed")); });
    model.taskDetail()->sendHandoffEdit(std::nullopt);
    EXPECT_EQ(env.outbox().size(), 2);
    env.direct->routeState.hasRouterKey = false;
    rig.store->deleteTasks(id);
    model.taskDetail()->sendHandoffEdit(std::nullopt);
    EXPECT_FALSE(server.agentRuns().contains(id));
    EXPECT_EQ(env.paths(), QStringList{AgentCommand::stopPath});
}

TEST_F(CommandsTest, ATooLongTaskGoesBackWithTheReason) {
    const QUuid id = handedOff(QString(2001, QLatin1Char('t')));
    env.settle();
    EXPECT_FALSE(model.handoffs()->handoffDraft(id).has_value());
    EXPECT_FALSE(server.agentRuns().contains(id));
    const TaskItem task = rig.task(id);
    ASSERT_TRUE(task.result().has_value());
    const auto* yours = task.result()->handoff->as<AgentHandoff::Outcome::Yours>();
    ASSERT_TRUE(yours);
    EXPECT_EQ(yours->reason, QStringLiteral("This task is too long for Kiv to read. Shorten it and hold again."));
    EXPECT_EQ(env.paths(), QStringList{AgentCommand::stopPath});

    // A refusal when the draft is no longer working only sets the connection error.
    server.handoffSendFailed(id, std::make_exception_ptr(AgentError(AgentError::Code::fileWriteUnknown)), env.link);
    EXPECT_EQ(model.handoffs()->connectionError(), QStringLiteral("Couldn't save this hand-off. Please try again."));
}

TEST_F(CommandsTest, InterruptedHandoffsGoBackOnceWithUpperCaseIds) {
    const QUuid working = handedOff();
    const QUuid runOnly = rig.addTask(QStringLiteral("Run only"));
    server.applyAgentRuns({runFor(runOnly, QStringLiteral("waiting"))});
    model.handoffs()->storeHandoffDraft(runOnly, std::nullopt);
    const QUuid done = rig.addTask(QStringLiteral("Done"), [](TaskItem& t) {
        t.setStatus(TaskStatus::working);
        t.setCompletedAt(Instant{1});
    });
    const QUuid plain = rig.addTask(QStringLiteral("Plain"));

    const std::optional<QStringList> ids = server.returnInterruptedHandoffs();
    ASSERT_TRUE(ids.has_value());
    EXPECT_TRUE(ids->contains(working.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_TRUE(ids->contains(runOnly.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_FALSE(ids->contains(done.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_FALSE(ids->contains(plain.toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_FALSE(model.handoffs()->handoffDraft(working).has_value());
    EXPECT_EQ(rig.task(working).status(), TaskStatus::open);

    // Again: the same tasks, found by their comment, no second comment.
    const std::optional<QStringList> again = server.returnInterruptedHandoffs();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->size(), ids->size());
    EXPECT_EQ(comments(working).count(ServerHandoffs::interruptedText), 1);
}

TEST_F(CommandsTest, StartOnNamesOneOpenTask) {
    rig.addTask(QStringLiteral("Call Mum"));
    const QUuid twin1 = rig.addTask(QStringLiteral("Water plants"));
    rig.addTask(QStringLiteral("water plants"));
    rig.addTask(QStringLiteral(" Spaced"));
    rig.addTask(QStringLiteral("Café"));
    rig.addTask(QStringLiteral("Item 1"));
    Q_UNUSED(twin1)
    struct Case {
        const char* text;
        std::optional<QString> target;
    };
    const std::vector<Case> cases{
        {"START ON call mum", QStringLiteral("Call Mum")},
        {"  start on Call Mum \n", QStringLiteral("Call Mum")},
        {"start on water plants", std::nullopt},  // two matches
        {"start oncall mum", std::nullopt},
        {"start on  Spaced", QStringLiteral(" Spaced")},
        {"start on nothing", std::nullopt},
        // Compared as the owner's language compares text: the same letters
        // however they are encoded (an accent typed as its own mark) and in
        // any case; accents and the digits as written still count.
        {"start on CAFE\xCC\x81", QStringLiteral("Café")},
        {"start on CAFÉ", QStringLiteral("Café")},
        {"start on cafe", std::nullopt},
        {"start on Item 01", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TalkIntent> intent = server.startOnCommand(QString::fromUtf8(c.text));
        ASSERT_EQ(intent.has_value(), c.target.has_value());
        if (!intent) continue;
        EXPECT_EQ(intent->kind, TalkIntent::Kind::tools);
        ASSERT_EQ(intent->operations.size(), 1);
        EXPECT_EQ(intent->operations[0].action, AppCommandRegistry::Action::agentStart);
        EXPECT_EQ(intent->operations[0].target, *c.target);
    }
}

}  // namespace
}  // namespace qiro::test
