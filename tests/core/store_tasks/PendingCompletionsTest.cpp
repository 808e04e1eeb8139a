// The journal of pending completions: what is written, what a start-up replay
// applies and skips, and that a completion taken back never returns from it.

#include "TaskOpsSupport.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/PendingCompletionJournal.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace qiro::taskstest {
namespace {

class PendingCompletionsTest : public TaskStoreTest {
protected:
    QUuid project = addProject(QStringLiteral("Home"));

    void settle() {
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
        storeWriterQueue().sync();
    }
};

TEST_F(PendingCompletionsTest, TicksAreJournaledEarliestFirstAndAnEmptySetRemovesTheFile) {
    const QUuid a = addTask(due(task(project, QStringLiteral("a")), at(2025, 3, 20)));
    const QUuid b = addTask(project, QStringLiteral("b"));
    open();
    store->journalPendingCompletions({{a, at(2025, 3, 14, 9, 5)}, {b, at(2025, 3, 14, 9, 1)}});
    settle();
    const std::optional<QList<JournaledCompletion>> file = journal->file();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 2);
    EXPECT_EQ((*file)[0], (JournaledCompletion{b, at(2025, 3, 14, 9, 1), std::nullopt}));
    EXPECT_EQ((*file)[1], (JournaledCompletion{a, at(2025, 3, 14, 9, 5), at(2025, 3, 20)}));

    store->journalPendingCompletions({});
    settle();
    EXPECT_FALSE(journal->file());
}

// Many ticks of one moment (a bulk completion) go in the order of their ids'
// text, so the file does not depend on the set's order.
TEST_F(PendingCompletionsTest, TicksOfOneMomentAreJournaledInTheOrderOfTheirIdsText) {
    QHash<QUuid, Instant> pending;
    const Instant tick = at(2025, 3, 14, 9);
    for (int n = 0; n < 64; ++n)
        pending.insert(addTask(project, QStringLiteral("t%1").arg(n)), tick);
    open();
    store->journalPendingCompletions(pending);
    settle();
    const std::optional<QList<JournaledCompletion>> file = journal->file();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), pending.size());
    QStringList written;
    for (const JournaledCompletion& entry : *file)
        written.append(uuidString(entry.id));
    QStringList sorted = written;
    sorted.sort();
    EXPECT_EQ(written, sorted);
}

TEST_F(PendingCompletionsTest, AFailedJournalWriteKeepsTheEarlierFile) {
    const QUuid a = addTask(project, QStringLiteral("a"));
    open();
    store->journalPendingCompletions({{a, at(2025, 3, 14, 9)}});
    settle();
    journal->failWrites(true);
    const testsupport::LogCapture log;
    store->journalPendingCompletions({});
    settle();
    ASSERT_TRUE(journal->file());
    EXPECT_EQ(journal->file()->size(), 1);
    const auto line = log.find(QStringLiteral("Couldn't keep pending completions"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->category, QStringLiteral("com.fernwick.qiro.storage"));
    EXPECT_EQ(line->type, QtCriticalMsg);
}

TEST_F(PendingCompletionsTest, ReplayAppliesWhatStillFitsAndSkipsTheRest) {
    const QUuid plain = addTask(project, QStringLiteral("plain"));
    const QUuid done = addTask(completed(task(project, QStringLiteral("done")), at(2025, 3, 13)));
    const QUuid movedOn = addTask(due(task(project, QStringLiteral("moved on")), at(2025, 3, 21), false,
                                      QStringLiteral("every friday"), true));
    const QUuid repeating = addTask(due(task(project, QStringLiteral("repeating")), at(2025, 3, 14), false,
                                        QStringLiteral("every friday"), true));
    const QUuid gainedDue = addTask(due(task(project, QStringLiteral("gained a due")), at(2025, 3, 16)));
    const Instant tick = at(2025, 3, 14, 8, 30);
    journal->put({{plain, tick, std::nullopt},
                  {QUuid::createUuid(), tick, std::nullopt},
                  {done, tick, std::nullopt},
                  {movedOn, tick, at(2025, 3, 14)},
                  {repeating, tick, at(2025, 3, 14)},
                  {gainedDue, tick, std::nullopt}});
    open();
    store->replayPendingCompletions();
    EXPECT_EQ(stored(plain).completedAt(), tick) << "completed at the journaled time";
    EXPECT_EQ(stored(done).completedAt(), at(2025, 3, 13));
    EXPECT_EQ(stored(movedOn).due()->date, at(2025, 3, 21)) << "not moved on a second time";
    EXPECT_EQ(stored(repeating).due()->date, at(2025, 3, 21)) << "moved on once";
    EXPECT_FALSE(stored(gainedDue).isCompleted());
    EXPECT_EQ(disk->document(kFile)->tasks, snap().tasks) << "saved before the journal goes";
    EXPECT_FALSE(journal->file());
}

TEST_F(PendingCompletionsTest, AFailedSaveKeepsTheJournalForTheNextStart) {
    const QUuid a = addTask(project, QStringLiteral("a"));
    journal->put({{a, at(2025, 3, 14, 8), std::nullopt}});
    open();
    disk->failNextSaves(1);
    store->replayPendingCompletions();
    EXPECT_TRUE(store->saveFailed());
    EXPECT_TRUE(journal->file());
}

TEST_F(PendingCompletionsTest, AnUnreadableJournalIsLeftAloneAndNothingIsApplied) {
    const QUuid a = addTask(project, QStringLiteral("a"));
    journal->put({{a, at(2025, 3, 14, 8), std::nullopt}});
    journal->failReads(true);
    open();
    store->replayPendingCompletions();
    EXPECT_FALSE(stored(a).isCompleted());
    EXPECT_TRUE(journal->file());
}

TEST_F(PendingCompletionsTest, PausedSavingLeavesTheJournalUntouched) {
    const QUuid a = addTask(project, QStringLiteral("a"));
    journal->put({{a, at(2025, 3, 14, 8), std::nullopt}});
    disk->putUnreadable(kFile);
    store = std::make_unique<Store>(kFile, calendar(), std::make_shared<InMemoryOpener>(disk), nullptr,
                                    [this] { return clockNow; });
    store->setCompletionJournal(journal);
    ASSERT_TRUE(store->savingDisabled());
    store->replayPendingCompletions();
    store->journalPendingCompletions({});
    settle();
    EXPECT_EQ(journal->writes(), 0);
    EXPECT_TRUE(journal->file());
}

// Regression: a journal that outlived the application's own update (its write
// failed, or the replay's save failed) must not complete a task again after
// the owner took its completion back.
TEST_F(PendingCompletionsTest, ACompletionTakenBackLeavesTheJournalAtOnce) {
    const QUuid a = addTask(project, QStringLiteral("a"));
    const QUuid b = addTask(project, QStringLiteral("b"));
    open();
    store->journalPendingCompletions({{a, at(2025, 3, 14, 8)}, {b, at(2025, 3, 14, 8, 1)}});
    settle();
    store->complete(a, std::nullopt, false, at(2025, 3, 14, 8));
    journal->failWrites(true);
    store->journalPendingCompletions({{b, at(2025, 3, 14, 8, 1)}});  // the application's update fails
    settle();
    journal->failWrites(false);
    store->uncomplete(a);
    settle();
    ASSERT_TRUE(journal->file());
    EXPECT_EQ(journal->file()->size(), 1);
    EXPECT_EQ(journal->file()->at(0).id, b) << "the other tick stays pending";

    reopen();
    store->replayPendingCompletions();
    EXPECT_FALSE(stored(a).isCompleted()) << "the take-back holds after a restart";
    EXPECT_TRUE(stored(b).isCompleted());
}

TEST_F(PendingCompletionsTest, ACompletionTakenBackAfterAFailedReplaySaveIsNotReplayedAgain) {
    const QUuid a = addTask(project, QStringLiteral("a"));
    journal->put({{a, at(2025, 3, 14, 8), std::nullopt}});
    open();
    disk->failNextSaves(1);
    store->replayPendingCompletions();
    ASSERT_TRUE(stored(a).isCompleted());
    store->uncomplete(a);
    settle();
    EXPECT_FALSE(journal->file());
    reopen();
    store->replayPendingCompletions();
    EXPECT_FALSE(stored(a).isCompleted());
}

TEST(PendingCompletionJournalFile, IsNamedAfterTheStoreFileAndRoundTrips) {
    EXPECT_EQ(PendingCompletionJournal::fileFor(QStringLiteral("/x/store.json")),
              QStringLiteral("/x/store.pending-completions.json"));
    EXPECT_EQ(PendingCompletionJournal::fileFor(QStringLiteral("/x/store")),
              QStringLiteral("/x/store.pending-completions.json"));
    // The SQLite store shares the journal of the JSON store it replaced.
    EXPECT_EQ(PendingCompletionJournal::fileFor(QStringLiteral("/x/store.sqlite")),
              QStringLiteral("/x/store.pending-completions.json"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString storeFile = dir.filePath(QStringLiteral("store.json"));
    const std::shared_ptr<PendingCompletionJournal> live = PendingCompletionJournal::live(nullptr);
    EXPECT_TRUE(live->read(storeFile).isEmpty()) << "no file: nothing pending";
    const QList<JournaledCompletion> entries{{QUuid::createUuid(), Instant{100.5}, Instant{200}},
                                             {QUuid::createUuid(), Instant{300}, std::nullopt}};
    live->write(storeFile, entries);
    EXPECT_EQ(live->read(storeFile), entries);
    live->write(storeFile, {});
    EXPECT_FALSE(QFile::exists(PendingCompletionJournal::fileFor(storeFile)));
    live->write(storeFile, {}) ;  // removing a missing file is no error

    QFile damaged(PendingCompletionJournal::fileFor(storeFile));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("[{\"id\": 3}]");
    damaged.close();
    EXPECT_THROW(live->read(storeFile), JsonError);
    EXPECT_TRUE(QFile::exists(PendingCompletionJournal::fileFor(storeFile))) << "left for a later start";
}

}  // namespace
}  // namespace qiro::taskstest
