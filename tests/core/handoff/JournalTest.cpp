// The hand-off journal on disk: loading with the fallback to the older file,
// legacy recovery, the refusal to overwrite an unreadable journal, pruning.

#include "HandoffTestSupport.h"

#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentJournalFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::readFile;
using test::ScratchFolder;
using test::writeFile;

const QByteArray kNewJournal = R"({"cursor":0,"outbox":[],"runs":{},"stopped":[],"enrolled":false,"observed":[],"queuedAt":{}})";
const QByteArray kOlderJournal =
    R"({"cursor":7,"outbox":[{"runId":"r2","path":"/v1/stop","commandId":"c1"}],)"
    R"("runs":{"r1":{"runId":"r1","taskId":"t1","status":"working"}},"stopped":["r2","r2"],"enrolled":true,)"
    R"("observed":[],"queuedAt":{"r1":12.5}})";

struct JournalFiles {
    ScratchFolder folder;
    QString file = folder.file("Agent/runs-v2.json");
    QString legacy = folder.file("Agent/runs.json");
};

TEST(AgentJournal, NewDeviceWritesTheDefaultJournal) {
    JournalFiles f;
    AgentJournalFile journal(f.file, f.legacy);
    journal.load();
    EXPECT_TRUE(journal.isLoaded());
    EXPECT_EQ(readFile(f.file), kNewJournal);
    EXPECT_EQ(test::modeOf(f.file), 0600);
    EXPECT_EQ(test::modeOf(f.folder.file("Agent")), 0700);
    EXPECT_FALSE(test::exists(f.legacy));
}

TEST(AgentJournal, WithoutAnOlderFileNothingIsWrittenUntilTheFirstChange) {
    JournalFiles f;
    AgentJournalFile journal(f.file, std::nullopt);
    journal.load();
    EXPECT_TRUE(journal.isLoaded());
    EXPECT_FALSE(test::exists(f.file));
    journal.journal().cursor = 3;
    journal.save();
    EXPECT_EQ(AgentJournal::decode(readFile(f.file)).cursor, 3);
}

TEST(AgentJournal, TakesOverAnOlderJournalAndLeavesItAsItWas) {
    JournalFiles f;
    writeFile(f.legacy, kOlderJournal, 0644);
    AgentJournalFile journal(f.file, f.legacy);
    journal.load();
    const AgentJournal& j = journal.journal();
    EXPECT_EQ(j.cursor, 7);
    EXPECT_TRUE(j.enrolled);
    ASSERT_EQ(j.outbox.size(), 1);
    EXPECT_EQ(j.outbox.front().commandId, "c1");
    EXPECT_EQ(j.stopped.size(), 1);  // the repeated id reads once
    EXPECT_EQ(j.queuedAt.value("r1").secondsSince2001, 12.5);
    EXPECT_FALSE(journal.needsLegacyRecovery());
    EXPECT_EQ(AgentJournal::decode(readFile(f.file)).cursor, 7);
    EXPECT_EQ(readFile(f.legacy), kOlderJournal);
    EXPECT_EQ(test::modeOf(f.legacy), 0644);

    // Once "runs-v2.json" exists, the older file is no longer read.
    writeFile(f.legacy, "not json", 0644);
    AgentJournalFile again(f.file, f.legacy);
    again.load();
    EXPECT_EQ(again.journal().cursor, 7);
    EXPECT_FALSE(again.needsLegacyRecovery());
}

TEST(AgentJournal, AnUnusableOlderJournalAsksForTheInterruptedTasks) {
    JournalFiles f;
    QByteArray older = kOlderJournal;
    older.replace(R"(,"queuedAt":{"r1":12.5})", "");
    writeFile(f.legacy, older);
    AgentJournalFile journal(f.file, f.legacy);
    journal.load();
    EXPECT_TRUE(journal.needsLegacyRecovery());
    EXPECT_EQ(journal.journal().cursor, 0);
    EXPECT_TRUE(readFile(f.file).contains(R"("needsLegacyRecovery":true)"));

    // No answer: nothing changes and the next restore asks again.
    EXPECT_EQ(test::failureCode([&] { journal.finishLegacyRecovery(std::nullopt); }), AgentError::Code::fileWriteUnknown);
    EXPECT_TRUE(journal.needsLegacyRecovery());
    EXPECT_TRUE(readFile(f.file).contains(R"("needsLegacyRecovery":true)"));

    journal.finishLegacyRecovery(QStringList{"ABCDEF01-0000-4000-8000-000000000001", "abc"});
    EXPECT_FALSE(journal.needsLegacyRecovery());
    const QByteArray written = readFile(f.file);
    EXPECT_FALSE(written.contains("needsLegacyRecovery"));
    const AgentJournal back = AgentJournal::decode(written);
    ASSERT_TRUE(back.interruptedTasks.has_value());
    EXPECT_TRUE(back.interruptedTasks->contains("abcdef01-0000-4000-8000-000000000001"));
    EXPECT_TRUE(back.interruptedTasks->contains("abc"));

    // An empty answer is a present, empty set.
    journal.journal().needsLegacyRecovery = true;
    journal.finishLegacyRecovery(QStringList{});
    EXPECT_TRUE(AgentJournal::decode(readFile(f.file)).interruptedTasks.has_value());
    EXPECT_TRUE(AgentJournal::decode(readFile(f.file)).interruptedTasks->isEmpty());
}

TEST(AgentJournal, AFailedRecoveryWriteLeavesTheRecoveryPending) {
    JournalFiles f;
    writeFile(f.legacy, "{}");
    AgentJournalFile journal(f.file, f.legacy);
    journal.load();
    ASSERT_TRUE(journal.needsLegacyRecovery());
    // A folder in the journal's place makes the replacing rename fail (even for root).
    ASSERT_TRUE(QFile::remove(f.file));
    ASSERT_TRUE(QDir().mkpath(f.file));
    EXPECT_ANY_THROW(journal.finishLegacyRecovery(QStringList{"T1"}));
    EXPECT_TRUE(journal.needsLegacyRecovery());
    ASSERT_TRUE(journal.journal().interruptedTasks.has_value());
    EXPECT_TRUE(journal.journal().interruptedTasks->contains("t1"));
}

TEST(AgentJournal, AnUnreadableJournalIsNeverOverwritten) {
    JournalFiles f;
    QByteArray broken = kNewJournal;
    broken.replace(R"(,"queuedAt":{})", "");
    writeFile(f.file, broken);
    AgentJournalFile journal(f.file, f.legacy);
    EXPECT_EQ(test::failureCode([&] { journal.load(); }), AgentError::Code::dataCorrupted);
    EXPECT_FALSE(journal.isLoaded());
    journal.journal().outbox.push_back(AgentCommand::stop("r"));
    EXPECT_EQ(test::failureCode([&] { journal.save(); }), AgentError::Code::fileReadUnknown);
    EXPECT_EQ(readFile(f.file), broken);
    // Every later load fails the same way.
    EXPECT_EQ(test::failureCode([&] { journal.load(); }), AgentError::Code::dataCorrupted);
}

TEST(AgentJournal, ReadingRules) {
    struct Case {
        const char* name;
        QByteArray text;
        bool readable;
    };
    const Case cases[] = {
        {"new", kNewJournal, true},
        {"recovery false reads as absent", R"({"cursor":0,"outbox":[],"runs":{},"stopped":[],"enrolled":false,"observed":[],"queuedAt":{},"needsLegacyRecovery":false})", true},
        {"nulls read as absent", R"({"cursor":0,"outbox":[],"runs":{},"stopped":[],"enrolled":false,"observed":[],"queuedAt":{},"needsLegacyRecovery":null,"interruptedTasks":null,"other":1})", true},
        {"cursor as text", R"({"cursor":"0","outbox":[],"runs":{},"stopped":[],"enrolled":false,"observed":[],"queuedAt":{}})", false},
        {"queued time as text", R"({"cursor":0,"outbox":[],"runs":{},"stopped":[],"enrolled":false,"observed":[],"queuedAt":{"r":"2025-01-01T00:00:00Z"}})", false},
        {"bad run", R"({"cursor":0,"outbox":[],"runs":{"r":{"runId":"r"}},"stopped":[],"enrolled":false,"observed":[],"queuedAt":{}})", false},
        {"command without id", R"({"cursor":0,"outbox":[{"runId":"r","path":"/v1/stop"}],"runs":{},"stopped":[],"enrolled":false,"observed":[],"queuedAt":{}})", false},
        {"not JSON", "{", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        if (c.readable) {
            const AgentJournal j = AgentJournal::decode(c.text);
            EXPECT_FALSE(j.needsLegacyRecovery.has_value()) << c.name;
            EXPECT_FALSE(j.interruptedTasks.has_value()) << c.name;
            EXPECT_EQ(j.encoded(), kNewJournal) << c.name;
        } else {
            EXPECT_EQ(test::failureCode([&] { AgentJournal::decode(c.text); }), AgentError::Code::dataCorrupted) << c.name;
        }
    }
}

AgentRun runWith(const QString& id, const QString& status) { return AgentRun{id, "task-" + id, status, {}, {}}; }

TEST(AgentJournal, PruningKeepsWhatIntakeAndReplayStillNeed) {
    AgentJournal j;
    j.runs.insert("open", runWith("open", "question"));
    j.runs.insert("done-unseen", runWith("done-unseen", "done"));
    j.runs.insert("done-seen", runWith("done-seen", "done"));
    j.runs.insert("yours", runWith("yours", "yours"));
    j.runs.insert("back", runWith("back", "taken_back"));
    j.observed.insert("done-seen");
    j.observed.insert("no-such-run");
    j.queuedAt.insert("open", Instant{1});
    j.queuedAt.insert("yours", Instant{2});
    for (int i = 0; i < 1500; ++i) j.stopped.insert(QString::number(i));
    j.prune();
    EXPECT_EQ(j.runs.keys(), (QStringList{"done-unseen", "open"}));
    EXPECT_TRUE(j.observed.isEmpty());
    EXPECT_EQ(j.queuedAt.keys(), QStringList{"open"});
    ASSERT_EQ(j.stopped.size(), AgentJournal::kStoppedKept);
    EXPECT_EQ(j.stopped.values().front(), "500");  // the newest thousand stay
    EXPECT_EQ(j.stopped.values().back(), "1499");
}

TEST(AgentJournal, TenThousandFinishedHandOffsLeaveABoundedFile) {
    JournalFiles f;
    AgentJournalFile journal(f.file, f.legacy);
    journal.load();
    qsizetype largest = 0;
    for (int i = 0; i < 10000; ++i) {
        const QString id = QStringLiteral("run-%1").arg(i, 5, 10, QLatin1Char('0'));
        AgentJournal& j = journal.journal();
        j.runs.insert(id, runWith(id, "working"));
        j.queuedAt.insert(id, Instant{double(i)});
        j.cursor += 1;
        if (i % 3 == 0) {
            j.runs[id].status = "done";
            j.observed.insert(id);
        } else if (i % 3 == 1) {
            j.runs[id].status = "yours";
            j.stopped.insert(id);
        } else {
            j.runs.remove(id);  // stopped before the server saw it
            j.stopped.insert(id);
        }
        if (i % 100 == 99) {
            journal.save();
            largest = std::max(largest, readFile(f.file).size());
        }
    }
    const AgentJournal saved = AgentJournal::decode(readFile(f.file));
    EXPECT_TRUE(saved.runs.isEmpty());
    EXPECT_TRUE(saved.observed.isEmpty());
    EXPECT_TRUE(saved.queuedAt.isEmpty());
    EXPECT_EQ(saved.stopped.size(), AgentJournal::kStoppedKept);
    EXPECT_EQ(saved.cursor, 10000);
    EXPECT_LT(largest, 40 * 1024);
}

TEST(AgentJournal, FolderAndFileModesDoNotDependOnTheUmask) {
    for (const int mask : {0000, 0022}) {
        test::Umask umask(mask);
        JournalFiles f;
        AgentJournalFile journal(f.folder.file("a/b/runs-v2.json"), std::nullopt);
        journal.load();
        journal.save();
        EXPECT_EQ(test::modeOf(f.folder.file("a")), 0700) << mask;
        EXPECT_EQ(test::modeOf(f.folder.file("a/b")), 0700) << mask;
        EXPECT_EQ(test::modeOf(f.folder.file("a/b/runs-v2.json")), 0600) << mask;
    }
}

}  // namespace
}  // namespace qiro
