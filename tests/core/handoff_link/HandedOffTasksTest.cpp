// The record of tasks handed off from this computer: stored runs of other
// tasks are left out at the first load (and never replayed), a missing record
// is started from what proves a hand-off from here, and an unreadable one
// leaves every run in place.

#include "LinkFixture.h"

#include "support/LogCapture.h"

namespace qiro::test {
namespace {

const QString kOwn = QStringLiteral("0a000000-0000-4000-8000-00000000000a");
const QString kForeign = QStringLiteral("0b000000-0000-4000-8000-00000000000b");
const QString kQueued = QStringLiteral("0c000000-0000-4000-8000-00000000000c");
const QString kAnswered = QStringLiteral("0d000000-0000-4000-8000-00000000000d");
const QString kWorking = QStringLiteral("0e000000-0000-4000-8000-00000000000e");

// Runs 1 to 5, one per task: 3 waits to be sent, 4 has an answer still to
// send; nothing in the journal shows that 1, 2 and 5 were handed off here.
AgentJournal storedRuns() {
    AgentJournal j;
    j.enrolled = true;
    const QList<std::pair<int, QString>> runs{
        {1, kOwn}, {2, kForeign}, {3, kQueued}, {4, kAnswered}, {5, kWorking}};
    for (const auto& [n, task] : runs)
        j.runs.insert(runID(n), runOf(n, n == 3 ? QStringLiteral("queued") : QStringLiteral("working"), task));
    j.queuedAt.insert(runID(3), Instant{799999000});
    j.outbox.append(AgentCommand::answerChoice(runID(4), 0));
    return j;
}

QStringList sorted(QStringList ids) {
    for (QString& id : ids) id = id.toLower();
    ids.sort();
    return ids;
}

class HandedOffTasksTest : public LinkTest {
protected:
    QString recordFile() const { return file(HandedOffTasks::fileName); }
    QStringList replayedTasks() const {
        QStringList tasks;
        for (const QList<AgentRun>& batch : applied)
            for (const AgentRun& run : batch) tasks.append(run.taskId);
        return sorted(tasks);
    }
    QStringList storedTasks() const {
        QStringList tasks;
        for (const AgentRun& run : onDisk().runs) tasks.append(run.taskId);
        return sorted(tasks);
    }
    QStringList recordedTasks() const {
        HandedOffTasks record(recordFile());
        EXPECT_EQ(record.load(), HandedOffTasks::State::known);
        return sorted(record.tasks().values());
    }
};

TEST_F(HandedOffTasksTest, StoredRunsOfTasksNeverHandedOffHereAreLeftOutAtLoad) {
    struct Case {
        const char* name;
        std::optional<QByteArray> record;             // none: no file
        std::optional<std::optional<QStringList>> held;  // what the application holds here
        QStringList kept;                              // tasks whose runs stay and are replayed
        QStringList recorded;                          // the record afterwards
        bool logged;
    };
    const QStringList all{kOwn, kForeign, kQueued, kAnswered, kWorking};
    const QByteArray ownRecord = "{\"tasks\":[\"" + kOwn.toUpper().toLatin1() + "\"]}";
    const QList<Case> cases{
        // This computer handed off the first task; the second was another's.
        {"record names the own task", ownRecord, QStringList{}, {kOwn, kQueued, kAnswered}, {kOwn}, false},
        // A task still working here stays though the record misses it.
        {"working here", ownRecord, QStringList{kWorking.toUpper()}, {kOwn, kQueued, kAnswered, kWorking}, {kOwn},
         false},
        // An existing install: the record starts from the queued hand-off,
        // the command to send and the application's drafts and holds.
        {"record missing", std::nullopt, QStringList{kOwn.toUpper(), kWorking.toUpper()},
         {kOwn, kQueued, kAnswered, kWorking}, {kOwn, kQueued, kAnswered, kWorking}, false},
        // Without the application's word nothing proves the others foreign.
        {"record missing, no answer", std::nullopt, std::optional<QStringList>{}, all, all, false},
        {"record not JSON", QByteArray("{\"tasks\": [\"0a0"), QStringList{}, all, all, true},
        {"record of the wrong form", QByteArray("{\"tasks\": [1, 2]}"), QStringList{}, all, all, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (link) link->suspend();
        link.reset();
        settle();
        QFile::remove(recordFile());
        if (c.record) writeFile(recordFile(), *c.record);
        applied.clear();
        heldHere = c.held;
        testsupport::LogCapture log;
        make(storedRuns());
        restore();

        EXPECT_EQ(replayedTasks(), sorted(c.kept));
        EXPECT_EQ(storedTasks(), sorted(c.kept));
        EXPECT_EQ(recordedTasks(), sorted(c.recorded));
        EXPECT_EQ(log.find(QStringLiteral("could not be read")).has_value(), c.logged);
    }
}

TEST_F(HandedOffTasksTest, AHandOffJoinsTheRecordAndItsRunOutlivesARestart) {
    writeFile(recordFile(), "{\"tasks\":[]}");
    heldHere = QStringList{};
    make(enrolledJournal());
    restore();
    link->suspend();
    link->enqueue(startCommand(7));
    EXPECT_EQ(recordedTasks(), QStringList{kTask});

    // Restarted after the hand-off was sent and heard of: no longer queued.
    link->suspend();
    link.reset();
    settle();
    AgentJournal sent = onDisk();
    sent.outbox.clear();
    sent.queuedAt.clear();
    sent.runs.insert(runID(7), runOf(7, QStringLiteral("working")));
    sent.runs.insert(runID(8), runOf(8, QStringLiteral("working"), kForeign));
    applied.clear();
    make(sent);
    restore();
    EXPECT_EQ(replayedTasks(), QStringList{kTask});
    EXPECT_EQ(storedTasks(), QStringList{kTask});
}

}  // namespace
}  // namespace qiro::test
