// The outbox: limits, stops, refusals and expiry.

#include "LinkFixture.h"

namespace qiro::test {
namespace {

using Step = FakeAgentTransport::Step;

TEST_F(LinkTest, LimitsAreCheckedInOrderBeforeAnythingChanges) {
    make(AgentJournal{});  // not enrolled: the outbox keeps what is queued
    restore();
    const QString astral = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    auto withText = [](const QString& text) { return AgentCommand::comment(runID(1), text); };
    auto withTitle = [this](const QString& title) { return startCommand(1, title); };
    AgentCommand manyComments = startCommand(1);
    QList<AgentNote> notes;
    while (manyComments.encoded().size() <= AgentLink::kCommandBytes) {
        notes.append(AgentNote{QStringLiteral("owner"), QString(200, QLatin1Char('c'))});
        manyComments.comments = notes;
    }
    AgentCommand badRun = withText(QString(5000, QLatin1Char('x')));
    badRun.runId = QStringLiteral("abc");
    AgentCommand noteLimit = startCommand(1);
    noteLimit.notes = QString(8000, QLatin1Char('n'));
    AgentCommand noteOver = startCommand(1);
    noteOver.notes = QString(8001, QLatin1Char('n'));

    struct Case {
        const char* name;
        AgentCommand command;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"title of 2,000 units", withTitle(QString(2000, QLatin1Char('t'))), true},
        {"title of 2,001 units", withTitle(QString(2001, QLatin1Char('t'))), false},
        {"astral counts two", withTitle(QString(1998, QLatin1Char('t')) + astral), true},
        {"astral over", withTitle(QString(1999, QLatin1Char('t')) + astral), false},
        {"text of 2,000", withText(QString(2000, QLatin1Char('w'))), true},
        {"text of 2,001", withText(QString(2001, QLatin1Char('w'))), false},
        {"notes of 8,000", noteLimit, true},
        {"notes of 8,001", noteOver, false},
        {"over 24,000 bytes", manyComments, false},
        {"bad run id first", badRun, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = link->journal().outbox.size();
        const auto code = failureCode([&] { link->enqueue(c.command); });
        if (c.accepted) {
            EXPECT_FALSE(code.has_value());
            EXPECT_EQ(link->journal().outbox.size(), before + 1);
        } else {
            EXPECT_EQ(code, AgentError::Code::dataLengthExceedsMaximum);
            EXPECT_EQ(link->journal().outbox.size(), before);
        }
    }
}

TEST_F(LinkTest, StopWhileQueuedLeavesOnlyTheStop) {
    AgentJournal j;  // not enrolled: nothing is sent meanwhile
    make(j);
    restore();
    link->enqueue(startCommand(1));
    link->enqueue(startCommand(2));
    EXPECT_EQ(link->journal().runs.value(runID(1)).status, QStringLiteral("queued"));
    EXPECT_TRUE(link->journal().queuedAt.contains(runID(1)));

    link->enqueue(AgentCommand::stop(runID(1)));
    const AgentJournal after = onDisk();
    ASSERT_EQ(after.outbox.size(), 2);
    EXPECT_EQ(after.outbox[0].runId, runID(2));
    EXPECT_EQ(after.outbox[1].path, AgentCommand::stopPath);
    EXPECT_FALSE(after.runs.contains(runID(1)));
    EXPECT_FALSE(after.queuedAt.contains(runID(1)));
    EXPECT_TRUE(after.stopped.contains(runID(1)));

    // A start without a task id leaves no record.
    AgentCommand bare = startCommand(3);
    bare.taskId.reset();
    link->enqueue(bare);
    EXPECT_FALSE(link->journal().runs.contains(runID(3)));
    EXPECT_FALSE(link->journal().queuedAt.contains(runID(3)));
}

TEST_F(LinkTest, FailedSaveRestoresTheWholeJournal) {
    make(AgentJournal{});
    restore();
    link->enqueue(startCommand(1));
    const QByteArray before = link->journal().encoded();
    // A folder where the file should be makes the atomic replace fail.
    QFile::remove(file("runs-v2.json"));
    QDir().mkpath(file("runs-v2.json/x"));
    EXPECT_TRUE(failureCode([&] { link->enqueue(AgentCommand::stop(runID(1))); }).has_value());
    EXPECT_EQ(link->journal().encoded(), before);
    QDir(file("runs-v2.json")).removeRecursively();
}

TEST_F(LinkTest, ARefusedStartComesBackAsYoursAndOtherRefusalsVanish) {
    make(enrolledJournal());
    restore();
    applied.clear();
    transport->sends = {Step::refuse, Step::refuse};
    link->enqueue(startCommand(1));
    settle();
    ASSERT_EQ(applied.size(), 1);
    ASSERT_EQ(applied[0].size(), 1);
    const AgentRun& back = applied[0][0];
    EXPECT_EQ(back.status, QStringLiteral("yours"));
    ASSERT_TRUE(back.reply.has_value());
    EXPECT_EQ(back.reply->kind, QStringLiteral("yours"));
    EXPECT_EQ(back.reply->text, AgentLink::refusedText);
    EXPECT_FALSE(link->journal().queuedAt.contains(runID(1)));
    EXPECT_TRUE(onDisk().outbox.isEmpty());

    link->enqueue(AgentCommand::answerChoice(runID(1), 0));
    settle();
    EXPECT_EQ(applied.size(), 1);
    EXPECT_TRUE(link->journal().outbox.isEmpty());
}

TEST_F(LinkTest, QueuedHandoffsExpireAfterFifteenMinutesOfFailures) {
    make(enrolledJournal());
    restore();
    applied.clear();
    for (int i = 0; i < 40; ++i) transport->sends.push_back(Step::fail);
    link->enqueue(startCommand(1));
    settle();
    clock->advance(899);
    advance(pendingWait());  // the next failure, 899 s after queueing
    EXPECT_TRUE(applied.isEmpty());
    clock->advance(1);
    advance(pendingWait());
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied[0][0].reply->text, AgentLink::expiredText);
    const AgentJournal after = onDisk();
    EXPECT_TRUE(after.stopped.contains(runID(1)));
    ASSERT_EQ(after.outbox.size(), 1);
    EXPECT_EQ(after.outbox[0].path, AgentCommand::stopPath);
}

TEST_F(LinkTest, ExpirySkipsRunsTheServerHasTaken) {
    make(enrolledJournal());
    restore();
    link->suspend();  // queue without sending
    link->enqueue(startCommand(1));
    link->enqueue(AgentCommand::comment(runID(1), QStringLiteral("hi")));
    // The server's first event arrives: the run is working.
    transport->pages = {eventPage(1, {runOf(1, QStringLiteral("working"))})};
    transport->sends = std::deque<Step>(20, Step::fail);
    clock->advance(5000);
    link->resume();
    settle();
    // The send failed; the catch-up never ran (the outbox is not empty), so the run is still "queued".
    EXPECT_EQ(applied.size(), 2);  // the replay, then the expiry
    EXPECT_TRUE(link->journal().stopped.contains(runID(1)));

    // Now the same with the run taken by the server first.
    root = folder.file("second");
    QDir().mkpath(root);
    transport = std::make_shared<FakeAgentTransport>();
    applied.clear();
    AgentJournal j = enrolledJournal();
    j.runs.insert(runID(2), runOf(2, QStringLiteral("working")));
    j.queuedAt.insert(runID(2), Instant{800000000 - 5000});
    j.outbox.append(AgentCommand::comment(runID(2), QStringLiteral("hi")));
    make(j);
    restore();
    transport->sends = std::deque<Step>(3, Step::fail);
    link->resume();
    settle();
    EXPECT_EQ(applied.size(), 1);  // only the replay
    EXPECT_FALSE(link->journal().stopped.contains(runID(2)));
}

}  // namespace
}  // namespace qiro::test
