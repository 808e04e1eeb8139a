// The change step and saving: coalescing, a write in flight, failure and
// recovery of the storage message, stale generations, the blocking save, and
// changes made while saving is paused.

#include "StoreTestSupport.h"

#include "QiroCore/Foundation/Json.h"

#include <gtest/gtest.h>
#include <thread>

namespace qiro {
namespace {

using namespace storetest;

class StoreSavingTest : public ::testing::Test {
protected:
    StoreRig rig;
    std::unique_ptr<Store> store;
    QUuid taskID;
    int changes = 0;
    int storageNotifications = 0;

    void SetUp() override {
        Snapshot doc;
        TaskItem t = task(Project::inboxID(), QStringLiteral("Write report"));
        taskID = t.id();
        doc.tasks = {t};
        rig.disk->put(kFile, doc);
        rig.files->addFile(kFile);
        store = rig.open();
        store->setOnChange([this] { ++changes; });
        QObject::connect(store.get(), &Store::storageErrorChanged, [this] { ++storageNotifications; });
    }
    void TearDown() override {
        rig.disk->releaseSaves();
        store.reset();
        drain();
    }
    void edit(const QString& title = QStringLiteral("edited")) {
        ASSERT_TRUE(store->update(taskID, [&](TaskItem& t) { t.setContent(title); }));
    }
    bool idle() const { return !store->saveScheduled() && store->writesInFlight() == 0; }
};

TEST_F(StoreSavingTest, BurstInOneTurnWritesOnceAtTheNextTurn) {
    for (int i = 0; i < 10; ++i)
        edit(QString::number(i));
    EXPECT_EQ(changes, 10) << "onChange runs for every change";
    EXPECT_TRUE(store->saveScheduled());
    EXPECT_EQ(rig.disk->saveCount(), 0) << "nothing is written inside the turn";
    ASSERT_TRUE(spinUntil([&] { return rig.disk->saveCount() == 1 && idle(); }));
    drain();
    EXPECT_EQ(rig.disk->saveCount(), 1);
    EXPECT_EQ(rig.disk->document(kFile)->tasks[0].content(), QStringLiteral("9"));
}

TEST_F(StoreSavingTest, ThousandUpdatesInOneTurnCauseExactlyOneSave) {
    for (int i = 0; i < 1000; ++i)
        edit(QString::number(i));
    ASSERT_TRUE(spinUntil([&] { return rig.disk->saveCount() >= 1 && idle(); }));
    drain();
    EXPECT_EQ(rig.disk->saveCount(), 1);
}

TEST_F(StoreSavingTest, ChangeDuringAWriteInFlightWaitsThenWritesOnce) {
    rig.disk->holdSaves();
    edit(QStringLiteral("first"));
    ASSERT_TRUE(spinUntil([&] { return store->writesInFlight() == 1; }));
    ASSERT_TRUE(rig.disk->waitForSavesStarted(1));
    edit(QStringLiteral("second"));
    edit(QStringLiteral("third"));
    drainEventsOnly();
    EXPECT_TRUE(store->saveScheduled());
    EXPECT_EQ(store->writesInFlight(), 1) << "no second write while one is in flight";
    rig.disk->releaseSaves();
    ASSERT_TRUE(spinUntil([&] { return rig.disk->saveCount() == 2 && idle(); }));
    drain();
    EXPECT_EQ(rig.disk->saveCount(), 2);
    EXPECT_EQ(rig.disk->document(kFile)->tasks[0].content(), QStringLiteral("third"));
}

TEST_F(StoreSavingTest, FailureThenSuccessSetsThenClearsTheMessage) {
    rig.disk->failNextSaves(1);
    edit();
    ASSERT_TRUE(spinUntil([&] { return store->saveFailed(); }));
    EXPECT_EQ(store->storageError()->kind, Store::StorageProblem::saveFailed);
    EXPECT_EQ(store->storageErrorText(), Store::kSaveFailedMessage);
    EXPECT_EQ(store->snapshot().tasks[0].content(), QStringLiteral("edited")) << "memory keeps the change";
    edit(QStringLiteral("again"));
    ASSERT_TRUE(spinUntil([&] { return !store->storageError() && idle(); }));
    EXPECT_FALSE(store->saveFailed());
    EXPECT_EQ(storageNotifications, 2);
}

TEST_F(StoreSavingTest, SameMessageTwiceNotifiesOnce) {
    rig.disk->failNextSaves(2);
    edit();
    ASSERT_TRUE(spinUntil([&] { return store->saveFailed() && idle(); }));
    edit(QStringLiteral("again"));
    ASSERT_TRUE(spinUntil([&] { return rig.disk->waitForSavesStarted(2, 0) && idle(); }));
    drain();
    EXPECT_TRUE(store->saveFailed());
    EXPECT_EQ(storageNotifications, 1);
}

TEST_F(StoreSavingTest, StaleWriteOutcomeIsDroppedAfterABlockingSave) {
    rig.disk->failNextSaves(1);  // the asynchronous write fails ...
    rig.disk->holdSaves();
    edit();
    ASSERT_TRUE(spinUntil([&] { return store->writesInFlight() == 1; }));
    ASSERT_TRUE(rig.disk->waitForSavesStarted(1));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        rig.disk->releaseSaves();
    });
    // ... but the blocking save, queued behind it, succeeds and is the latest generation.
    EXPECT_EQ(store->save(), Store::SaveOutcome::written);
    release.join();
    EXPECT_FALSE(store->storageError());
    drain();
    EXPECT_FALSE(store->storageError()) << "the older write's failure arrives late and is ignored";
    EXPECT_EQ(store->writesInFlight(), 0);
}

TEST_F(StoreSavingTest, BlockingSaveCancelsTheRequestedSave) {
    edit();
    EXPECT_TRUE(store->saveScheduled());
    EXPECT_EQ(store->save(), Store::SaveOutcome::written);
    EXPECT_EQ(rig.disk->saveCount(), 1);
    drain();
    EXPECT_EQ(rig.disk->saveCount(), 1) << "the queued job finds nothing to do";
}

TEST_F(StoreSavingTest, BackgroundSaveReturnsAtOnceAndReportsEachWritesOutcomeInOrder) {
    rig.disk->holdSaves();
    rig.disk->failNextSaves(1);
    QList<Store::SaveOutcome> outcomes;
    const auto note = [&](Store::SaveOutcome o) { outcomes.append(o); };
    edit(QStringLiteral("first"));
    store->saveInBackground(note);
    EXPECT_FALSE(store->saveScheduled()) << "the write started covers the requested one";
    ASSERT_TRUE(rig.disk->waitForSavesStarted(1));
    edit(QStringLiteral("second"));
    store->saveInBackground(note);
    // Both calls returned while the disk holds the first write.
    drainEventsOnly();
    EXPECT_TRUE(outcomes.isEmpty()) << "no outcome before the write ends";
    EXPECT_EQ(store->writesInFlight(), 2);

    rig.disk->releaseSaves();
    ASSERT_TRUE(spinUntil([&] { return outcomes.size() == 2 && idle(); }));
    EXPECT_EQ(outcomes, (QList<Store::SaveOutcome>{Store::SaveOutcome::failed, Store::SaveOutcome::written}));
    EXPECT_FALSE(store->storageError()) << "the later write's outcome stands";
    EXPECT_EQ(rig.disk->document(kFile)->tasks[0].content(), QStringLiteral("second"));

    rig.disk->failNextSaves(1);
    edit(QStringLiteral("third"));
    store->saveInBackground(note);
    ASSERT_TRUE(spinUntil([&] { return outcomes.size() == 3 && idle(); }));
    EXPECT_EQ(outcomes.last(), Store::SaveOutcome::failed);
    EXPECT_TRUE(store->saveFailed());
    EXPECT_EQ(rig.disk->document(kFile)->tasks[0].content(), QStringLiteral("second"));
}

TEST_F(StoreSavingTest, BackgroundSaveOfAStoreGoneFirstReportsNothing) {
    rig.disk->holdSaves();
    bool reported = false;
    edit();
    store->saveInBackground([&](Store::SaveOutcome) { reported = true; });
    ASSERT_TRUE(rig.disk->waitForSavesStarted(1));
    store.reset();
    rig.disk->releaseSaves();
    drain();
    EXPECT_FALSE(reported);
}

TEST_F(StoreSavingTest, StoreReleasedBeforeItsJobRunsWritesNothing) {
    edit();
    store.reset();
    drain();
    EXPECT_EQ(rig.disk->saveCount(), 0);
}

TEST_F(StoreSavingTest, StoreReleasedDuringAWriteDropsTheOutcome) {
    rig.disk->holdSaves();
    edit();
    ASSERT_TRUE(spinUntil([&] { return rig.disk->waitForSavesStarted(1, 0); }));
    store.reset();
    rig.disk->releaseSaves();
    drain();
    EXPECT_EQ(rig.disk->saveCount(), 1) << "what was handed to the queue is still written";
}

TEST_F(StoreSavingTest, BackupWarningIsItsOwnKind) {
    const QString warning = QStringLiteral(
        "Your tasks were saved, but Kiv couldn't make an automatic backup. Check available space and folder "
        "permissions.");
    rig.disk->setBackupWarning(warning);
    edit();
    ASSERT_TRUE(spinUntil([&] { return store->storageError().has_value(); }));
    EXPECT_EQ(store->storageError()->kind, Store::StorageProblem::backupFailed);
    EXPECT_EQ(store->storageErrorText(), warning);
    EXPECT_FALSE(store->saveFailed());
}

TEST_F(StoreSavingTest, SaveFailureIsTypedNotReadFromTheWords) {
    // A backup warning that happens to start like a save failure is still a backup warning.
    rig.disk->setBackupWarning(QStringLiteral("Kiv couldn't save a backup this time."));
    edit();
    ASSERT_TRUE(spinUntil([&] { return store->storageError().has_value(); }));
    EXPECT_FALSE(store->saveFailed());
}

TEST_F(StoreSavingTest, QuitWithAFailingSaveKeepsTheChangesAside) {
    edit(QStringLiteral("precious"));
    rig.disk->failNextSaves(1);
    const std::optional<QString> message = store->finishBeforeQuit();
    ASSERT_TRUE(message);
    const QString recovery = store->recoveryFile();
    EXPECT_TRUE(message->contains(recovery.section(QLatin1Char('/'), -1)));
    const std::optional<QByteArray> kept = rig.files->contents(recovery);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Snapshot::fromJson(parseJson(kept->toStdString())).tasks[0].content(), QStringLiteral("precious"));
}

TEST_F(StoreSavingTest, QuitAfterASuccessfulSaveSaysNothing) {
    edit();
    EXPECT_FALSE(store->finishBeforeQuit());
    EXPECT_EQ(rig.disk->document(kFile)->tasks[0].content(), QStringLiteral("edited"));
}

TEST(StoreSavingInMemory, NeverSchedulesASave) {
    StoreRig rig;
    auto store = rig.open(true);
    int changes = 0;
    store->setOnChange([&] { ++changes; });
    store->createLabel(QStringLiteral("home"));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(store->saveScheduled());
    EXPECT_EQ(store->save(), Store::SaveOutcome::notWritten);
    EXPECT_FALSE(store->finishBeforeQuit());
}

// Saving paused: the open failed.
class StorePausedTest : public ::testing::Test {
protected:
    StoreRig rig;
    std::unique_ptr<Store> store;
    int changes = 0;

    void SetUp() override {
        rig.disk->putUnreadable(kFile);
        rig.files->addFile(kFile);
        store = rig.open();
        store->setOnChange([this] { ++changes; });
    }
    void TearDown() override {
        store.reset();
        drain();
    }
};

TEST_F(StorePausedTest, ChangesRunOnChangeButNeverReachTheStoreFile) {
    store->createLabel(QStringLiteral("errand"));
    EXPECT_EQ(changes, 1);
    drain();
    EXPECT_EQ(rig.disk->saveCount(), 0);
    EXPECT_FALSE(rig.disk->document(kFile));
    EXPECT_TRUE(store->savingDisabled());
    EXPECT_FALSE(store->saveFailed());
}

TEST_F(StorePausedTest, ChangesAreKeptInTheRecoveryFileAndTheOwnerIsTold) {
    store->createLabel(QStringLiteral("errand"));
    const QString name = store->recoveryFile().section(QLatin1Char('/'), -1);
    ASSERT_TRUE(spinUntil([&] { return store->storageErrorText().contains(name); }));
    EXPECT_TRUE(rig.files->contents(store->recoveryFile()).has_value());
    EXPECT_TRUE(name.startsWith(QStringLiteral("store.json.recovered-")));
    EXPECT_TRUE(store->storageErrorText().startsWith(QStringLiteral("Kiv couldn't open your saved tasks.")));
    EXPECT_TRUE(store->storageErrorText().contains(name));
    EXPECT_EQ(store->storageError()->kind, Store::StorageProblem::openFailed);

    store->createLabel(QStringLiteral("later"));
    const std::optional<QString> message = store->finishBeforeQuit();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->contains(name));
    const Snapshot kept = Snapshot::fromJson(parseJson(rig.files->contents(store->recoveryFile())->toStdString()));
    EXPECT_EQ(kept.labels, (QStringList{QStringLiteral("errand"), QStringLiteral("later")}));
    EXPECT_EQ(rig.files->contents(kFile), QByteArray("bytes")) << "the unreadable file is untouched";
}

TEST_F(StorePausedTest, NothingChangedMeansNothingToKeep) {
    EXPECT_FALSE(store->finishBeforeQuit());
    EXPECT_FALSE(rig.files->contents(store->recoveryFile()));
}

TEST_F(StorePausedTest, FailingRecoveryFileIsReported) {
    rig.files->setFailWrites(true);
    store->createLabel(QStringLiteral("errand"));
    const std::optional<QString> message = store->finishBeforeQuit();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->contains(QStringLiteral("couldn't keep")));
    EXPECT_EQ(store->storageError()->kind, Store::StorageProblem::recoveryFailed);
}

}  // namespace
}  // namespace qiro
