// Event intake: pages, pacing, folding, replay, observed runs and pushes.

#include "LinkFixture.h"

#include "support/LogCapture.h"

namespace qiro::test {
namespace {

using Listen = FakeAgentTransport::Listen;

AgentRun planRun(int n, const QString& status) {
    AgentRun run = runOf(n, status);
    AgentReply reply;
    reply.kind = QStringLiteral("plan");
    reply.text = QStringLiteral("First I'll look at prices.");
    run.reply = reply;
    return run;
}

QList<AgentRun> workingRuns(int count) {
    QList<AgentRun> runs;
    for (int i = 0; i < count; ++i)
        runs.append(runOf(100 + i, QStringLiteral("working"), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    return runs;
}

class IntakeTest : public LinkTest {
protected:
    // This device handed off run 1 (for kTask); the server has not said more.
    void SetUp() override {
        AgentJournal j = enrolledJournal();
        j.cursor = 7;
        j.runs.insert(runID(1), runOf(1, QStringLiteral("queued")));
        make(j);
        restore();
        applied.clear();
    }
};

TEST_F(IntakeTest, PagesMustContinueFromTheCursor) {
    struct Case {
        const char* name;
        QList<AgentEvent> page;
        bool accepted;
        std::int64_t cursor;
    };
    QList<AgentEvent> repeat = eventPage(8, workingRuns(2));
    repeat[1].sequence = 8;
    const std::vector<Case> cases{
        {"8, 9, 10", eventPage(8, workingRuns(3)), true, 10},
        {"a gap", eventPage(9, workingRuns(1)), false, 7},
        {"a repeat", repeat, false, 7},
        {"51 events", eventPage(8, workingRuns(51)), false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link->suspend();
        link->resume();  // a fresh link state per case is not needed: failures change nothing
        applied.clear();
        transport->pages = {c.page};
        link->restart();
        settle();
        EXPECT_EQ(!applied.isEmpty(), c.accepted);
        EXPECT_EQ(link->journal().cursor, c.cursor);
        EXPECT_EQ(onDisk().cursor, c.cursor);
        if (c.accepted) {
            // put the cursor back for the next case
            link->suspend();
            AgentJournal j = enrolledJournal();
            j.cursor = 7;
            make(j);
            restore();
        }
    }
}

TEST_F(IntakeTest, AFullPageIsFollowedAtOnceButAppliedASecondLater) {
    transport->pages = {eventPage(8, workingRuns(50)), eventPage(58, workingRuns(2))};
    link->resume();
    settle();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(transport->cursors.size(), 2);  // the next page was asked for at once
    EXPECT_EQ(transport->cursors[1], 57);
    advance(0.99);
    EXPECT_EQ(applied.size(), 1);
    advance(0.01);
    EXPECT_EQ(applied.size(), 2);
    EXPECT_EQ(link->journal().cursor, 59);
}

TEST_F(IntakeTest, AnEmptyPageWritesNothing) {
    QFile::remove(file("runs-v2.json"));
    link->resume();
    settle();
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_FALSE(exists(file("runs-v2.json")));
}

TEST_F(IntakeTest, FoldingOrderStoppedAndInterruptedRuns) {
    link->suspend();
    AgentJournal j = enrolledJournal();
    j.cursor = 7;
    j.stopped.insert(runID(9));
    j.interruptedTasks = RunIdSet(QStringList{QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001")});
    j.runs.insert(runID(5), runOf(5, QStringLiteral("working"), QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001")));
    j.runs.insert(runID(1), runOf(1, QStringLiteral("queued")));
    j.queuedAt.insert(runID(1), Instant{1});
    make(j);
    restore();
    applied.clear();
    const QString other = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");
    transport->pages = {eventPage(8, {planRun(1, QStringLiteral("working")), runOf(1, QStringLiteral("question")),
                                      runOf(9, QStringLiteral("working")),
                                      runOf(6, QStringLiteral("working"), other),
                                      runOf(5, QStringLiteral("waiting"), other)})};
    link->resume();
    settle();
    ASSERT_EQ(applied.size(), 1);
    const QList<AgentRun>& batch = applied[0];
    ASSERT_EQ(batch.size(), 3);
    EXPECT_EQ(batch[0], planRun(1, QStringLiteral("working")));  // plans first
    EXPECT_EQ(batch[1].status, QStringLiteral("question"));       // then the last run of each task
    EXPECT_EQ(batch[2].runId, runID(5));
    EXPECT_EQ(link->journal().cursor, 12);  // ignored events move the cursor too
    EXPECT_TRUE(link->journal().stopped.contains(runID(6)));  // unknown run of an interrupted task
    EXPECT_FALSE(link->journal().queuedAt.contains(runID(1)));

    // A page of stopped runs only: apply gets an empty list, the cursor moves, the file is written.
    applied.clear();
    transport->pages = {eventPage(13, {runOf(9, QStringLiteral("done"))})};
    link->restart();
    advance(1);  // paced one second after the last batch
    ASSERT_EQ(applied.size(), 1);
    EXPECT_TRUE(applied[0].isEmpty());
    EXPECT_EQ(onDisk().cursor, 13);
}

// The server's word is taken only about runs this device handed off, for the
// task it handed off: any other run is neither applied nor kept.
TEST_F(IntakeTest, OnlyRunsThisDeviceHandedOffAreTaken) {
    const QString otherTask = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000009");
    struct Case {
        const char* name;
        AgentRun run;
        bool taken;
    };
    const std::vector<Case> cases{
        {"its own run", runOf(1, QStringLiteral("question")), true},
        {"its own run, the task id in capitals", runOf(1, QStringLiteral("working"), kTask.toUpper()), true},
        {"a run it never started", runOf(2, QStringLiteral("question")), false},
        {"a run it never started, for another task", runOf(3, QStringLiteral("ready"), otherTask), false},
        {"its own run id, another task", runOf(1, QStringLiteral("done"), otherTask), false},
    };
    std::int64_t sequence = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        applied.clear();
        transport->pages = {eventPage(sequence++, {c.run})};
        link->restart();
        advance(1);
        ASSERT_EQ(applied.size(), 1);
        EXPECT_EQ(applied[0].size(), c.taken ? 1 : 0);
        EXPECT_EQ(link->journal().cursor, sequence - 1) << "the cursor moves either way";
        const AgentRun kept = link->journal().runs.value(c.run.runId);
        EXPECT_EQ(kept == c.run, c.taken);
    }
    EXPECT_FALSE(onDisk().runs.contains(runID(2)));
    EXPECT_FALSE(onDisk().runs.contains(runID(3)));
    EXPECT_EQ(onDisk().runs.value(runID(1)).taskId.toLower(), kTask) << "still the task it was started for";
}

// An event that cannot be read is passed over with its number and one log
// line; a page that stopped early is followed at once from where it stopped.
TEST_F(IntakeTest, AnUnreadableEventIsPassedOverAndReadingGoesOn) {
    testsupport::LogCapture log;
    AgentEvent oversized;
    oversized.sequence = 9;
    oversized.unreadable = QStringLiteral("over the reply's size cap");
    AgentEventPage first{eventPage(8, {runOf(1, QStringLiteral("working"))}), true};
    first.events.append(oversized);
    transport->pages = {first, eventPage(10, {runOf(1, QStringLiteral("question"))})};
    link->resume();
    settle();
    advance(1);
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied[0].size(), 1);
    EXPECT_EQ(applied[1].last().status, QStringLiteral("question"));
    EXPECT_EQ(transport->cursors.mid(0, 2), (QList<std::int64_t>{7, 9})) << "read on past the skipped event";
    EXPECT_EQ(onDisk().cursor, 10);
    int lines = 0;
    for (const testsupport::LogCapture::Line& line : log.lines())
        lines += line.message.contains(QStringLiteral("hand-off event 9 skipped")) ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(IntakeTest, ReplayHandsOverOpenAndUnseenDoneRuns) {
    link->suspend();
    AgentJournal j = enrolledJournal();
    j.runs.insert(runID(1), runOf(1, QStringLiteral("question")));
    j.runs.insert(runID(2), runOf(2, QStringLiteral("done")));
    j.runs.insert(runID(3), runOf(3, QStringLiteral("yours")));
    j.runs.insert(runID(4), runOf(4, QStringLiteral("working")));
    j.stopped.insert(runID(4));
    make(j);
    restore();
    ASSERT_EQ(applied.size(), 1);
    QStringList ids;
    for (const AgentRun& r : applied[0]) ids.append(r.runId);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{runID(1), runID(2)}));

    link->markObserved(runID(2));
    EXPECT_TRUE(onDisk().observed.contains(runID(2)) || !onDisk().runs.contains(runID(2)));
    link->suspend();
    applied.clear();
    make(std::nullopt);
    restore();
    ASSERT_EQ(applied.size(), 1);
    ASSERT_EQ(applied[0].size(), 1);
    EXPECT_EQ(applied[0][0].runId, runID(1));
}

TEST_F(IntakeTest, PushesCatchUpAndRetireTheJobWhenNothingIsLeft) {
    transport->pages = {eventPage(8, {runOf(1, QStringLiteral("working"))})};
    link->resume();
    settle();
    ASSERT_EQ(transport->listening, 1);
    const std::int64_t g = link->generation();

    // Two pushes in a row: the second finds a catch-up under way and returns.
    transport->pages = {eventPage(9, {runOf(1, QStringLiteral("question"))})};
    transport->push();
    transport->push();
    settle();
    EXPECT_TRUE(link->isCatchingUp());  // paced: one second after the job's batch
    advance(1);
    EXPECT_EQ(transport->cursors.size(), 2);  // the job's, then one for the two pushes
    EXPECT_EQ(link->journal().cursor, 9);
    EXPECT_EQ(link->generation(), g);  // a question is still open: keep listening

    transport->pages = {eventPage(10, {runOf(1, QStringLiteral("done"))})};
    transport->push();
    advance(1);
    EXPECT_GT(link->generation(), g);
    EXPECT_FALSE(link->hasJob());
    EXPECT_EQ(transport->listening, 0);
    EXPECT_EQ(link->runningJobs(), 0);
}

TEST_F(IntakeTest, AFailedCatchUpFromAPushRestartsTheJob) {
    transport->pages = {eventPage(8, {runOf(1, QStringLiteral("working"))})};
    link->resume();
    settle();
    const std::int64_t g = link->generation();
    transport->pages = {AgentError(AgentError::Code::timedOut)};
    transport->push();
    settle();
    EXPECT_EQ(link->generation(), g + 1);
    EXPECT_TRUE(link->hasJob());
}

}  // namespace
}  // namespace qiro::test
