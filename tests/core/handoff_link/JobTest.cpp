// The link's job: back-off, one sender at a time, and the lifecycle
// (restore, enrol, suspend, resume, restart).

#include "LinkFixture.h"

namespace qiro::test {
namespace {

using Step = FakeAgentTransport::Step;
using Listen = FakeAgentTransport::Listen;

TEST_F(LinkTest, FailedSendsBackOffDoublingToOneMinute) {
    make(enrolledJournal());
    restore();
    for (int i = 0; i < 9; ++i) transport->sends.push_back(Step::fail);
    link->enqueue(startCommand(1));
    settle();
    const std::vector<double> expected{1, 2, 4, 8, 16, 32, 60, 60, 60};
    for (double wait : expected) {
        ASSERT_DOUBLE_EQ(pendingWait(), wait);
        advance(wait);
    }
    // The tenth attempt succeeds: the outbox empties and the job watches the open run.
    EXPECT_EQ(transport->sent.size(), 10);
    EXPECT_TRUE(link->journal().outbox.isEmpty());
    EXPECT_EQ(transport->listening, 1);
    EXPECT_EQ(onDisk().outbox.size(), 0);
}

TEST_F(LinkTest, SocketFailureWaitsOneSecondAndNormalEndResetsTheDelay) {
    AgentJournal j = enrolledJournal();
    j.runs.insert(runID(1), runOf(1, QStringLiteral("working")));
    make(j);
    restore();
    transport->listens = {Listen::fail, Listen::fail};
    transport->pages = {QList<AgentEvent>{}, QList<AgentEvent>{},
                        AgentError(AgentError::Code::timedOut)};  // third catch-up fails
    link->resume();
    settle();
    EXPECT_DOUBLE_EQ(pendingWait(), 1);  // first socket failure
    advance(1);
    EXPECT_DOUBLE_EQ(pendingWait(), 1);  // second socket failure: always one second
    advance(1);
    EXPECT_DOUBLE_EQ(pendingWait(), 2);  // the delay was left at two
    advance(2);

    // Two failed catch-ups (2 then 4 would follow), then a socket that ends normally resets to 1.
    transport->pages = {AgentError(AgentError::Code::timedOut), QList<AgentEvent>{},
                        AgentError(AgentError::Code::timedOut)};
    transport->listens = {Listen::end};
    ASSERT_EQ(transport->listening, 1);
    link->restart();
    settle();
    EXPECT_DOUBLE_EQ(pendingWait(), 1);
    advance(1);
    EXPECT_DOUBLE_EQ(pendingWait(), 1);  // after the normal end, a failure waits one second again
}

TEST_F(LinkTest, EnqueueDuringASendRestartsAndOnlyTheNewJobChangesTheOutbox) {
    make(enrolledJournal());
    restore();
    transport->sends = {Step::hold};
    link->enqueue(startCommand(1));
    settle();
    ASSERT_EQ(transport->sent.size(), 1);
    const std::int64_t before = link->generation();

    link->enqueue(AgentCommand::comment(runID(1), QStringLiteral("also the hotel")));
    settle();
    EXPECT_GT(link->generation(), before);
    // The new job sent the first command again, then the comment.
    ASSERT_EQ(transport->sent.size(), 3);
    EXPECT_EQ(transport->sent[1].path, AgentCommand::runsPath);
    EXPECT_EQ(transport->sent[2].path, AgentCommand::commentPath);
    EXPECT_TRUE(link->journal().outbox.isEmpty());

    EXPECT_EQ(link->runningJobs(), 2);

    // The old job's send finishes late: it ends without touching the outbox.
    link->enqueue(AgentCommand::answerChoice(runID(1), 1));
    settle();
    ASSERT_EQ(transport->sent.size(), 4);
    const QList<AgentCommand> outboxBefore = link->journal().outbox;
    transport->release();
    settle();
    EXPECT_EQ(transport->sent.size(), 4);
    EXPECT_EQ(link->journal().outbox.size(), outboxBefore.size());
    EXPECT_EQ(link->runningJobs(), 1);
}

TEST_F(LinkTest, RestartNeedsEnrolmentAndNoSuspension) {
    make(AgentJournal{});
    restore();
    const std::int64_t g = link->generation();
    link->restart();
    EXPECT_EQ(link->generation(), g + 1);
    EXPECT_FALSE(link->hasJob());

    runTask(link->enroll(QStringLiteral("code-1")));
    EXPECT_TRUE(link->journal().enrolled);
    EXPECT_TRUE(onDisk().enrolled);
    EXPECT_EQ(transport->enrolled, QStringList{QStringLiteral("code-1")});
    EXPECT_TRUE(link->hasJob());

    link->suspend();
    EXPECT_TRUE(link->isSuspended());
    EXPECT_FALSE(link->hasJob());
    EXPECT_FALSE(link->hasPathMonitor());
    link->restart();
    EXPECT_FALSE(link->hasJob());
    link->resume();
    EXPECT_TRUE(link->hasJob());
    EXPECT_TRUE(link->hasPathMonitor());

    // A reachable network restarts the job.
    const std::int64_t beforeReachable = link->generation();
    ASSERT_FALSE(reachableCalls.empty());
    reachableCalls.back()();
    EXPECT_EQ(link->generation(), beforeReachable + 1);

    // Suspending twice writes twice and bumps twice.
    const std::int64_t g2 = link->generation();
    link->suspend();
    QFile::remove(file("runs-v2.json"));
    link->suspend();
    EXPECT_EQ(link->generation(), g2 + 2);
    EXPECT_TRUE(exists(file("runs-v2.json")));
}

TEST_F(LinkTest, RefusedEnrolmentChangesNothing) {
    make(AgentJournal{});
    restore();
    transport->enrollFailure = AgentError(AgentError::Code::userAuthenticationRequired);
    EXPECT_THROW(runTask(link->enroll(QStringLiteral("bad"))), AgentError);
    EXPECT_FALSE(link->journal().enrolled);
    EXPECT_FALSE(link->hasJob());
}

TEST_F(LinkTest, SuspendBeforeLoadingWritesNothing) {
    make(std::nullopt);
    link->suspend();
    EXPECT_FALSE(exists(file("runs-v2.json")));
}

TEST_F(LinkTest, RestoreChecksEnrolmentOnlyWithAKeyFile) {
    struct Case {
        const char* name;
        bool key;
        std::optional<AgentError> reply;
        bool enrolled;
        int requests;
    };
    const std::vector<Case> cases{
        {"no key file", false, std::nullopt, false, 0},
        {"unknown device", true, AgentError(AgentError::Code::userAuthenticationRequired), false, 1},
        {"known device", true, std::nullopt, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root = folder.file(QString::fromLatin1(c.name));
        QDir().mkpath(root);
        transport = std::make_shared<FakeAgentTransport>();
        if (c.reply) transport->pages = {*c.reply};
        applied.clear();
        make(std::nullopt, c.key);
        restore();
        EXPECT_EQ(link->journal().enrolled, c.enrolled);
        EXPECT_EQ(transport->cursors.size(), c.requests);
        if (c.requests) {
            EXPECT_EQ(transport->cursors.first(), 0);
        }
        ASSERT_EQ(applied.size(), 1);  // the replay, with nothing in it
        EXPECT_TRUE(applied.first().isEmpty());
        EXPECT_EQ(onDisk().enrolled, c.enrolled);
        link.reset();
    }
}

TEST_F(LinkTest, OtherEnrolmentCheckFailuresAreThrown) {
    transport->pages = {AgentError(AgentError::Code::timedOut)};
    make(std::nullopt, true);
    EXPECT_THROW(restore(), AgentError);
    EXPECT_FALSE(link->journal().enrolled);
}

TEST_F(LinkTest, RestoreReplaysOnlyOnTheFirstLoad) {
    AgentJournal j = enrolledJournal();
    j.runs.insert(runID(1), runOf(1, QStringLiteral("question")));
    make(j);
    restore();
    restore();
    EXPECT_EQ(applied.size(), 1);
}

TEST_F(LinkTest, JobWithNothingToWatchEndsWithoutTheSocket) {
    make(enrolledJournal());
    restore();
    link->resume();
    settle();
    EXPECT_EQ(transport->cursors.size(), 1);
    EXPECT_EQ(transport->listenCalls, 0);
    EXPECT_EQ(link->runningJobs(), 0);
}

}  // namespace
}  // namespace qiro::test
