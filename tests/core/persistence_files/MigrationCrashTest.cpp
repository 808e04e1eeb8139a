// The migration from store.json to SQLite, killed at every step and at random
// instants: the next start finishes or repeats it, and no task is lost.
//
// Each kill runs the migration in a forked child that stops itself with
// SIGKILL (no destructor, no flush beyond what the file system already has);
// the parent then opens the store the way the next start would.

#include "FilesTestSupport.h"
#include "support/SnapshotCompare.h"

#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/FileStorePersistence.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <random>
#include <thread>

namespace qiro {
namespace {

using namespace filestest;

const MigrationStep kSteps[] = {
    MigrationStep::started,         MigrationStep::folderReady,     MigrationStep::legacyBackedUp,
    MigrationStep::databaseCreated, MigrationStep::snapshotWritten, MigrationStep::verified,
    MigrationStep::markedLive,      MigrationStep::checkpointed,    MigrationStep::renamed,
    MigrationStep::folderSynced,    MigrationStep::reopened,        MigrationStep::legacyRetired,
    MigrationStep::finished,
};

// Lets the writer queue finish what it has (closing databases of earlier
// opens): a fork taken while another thread is inside SQLite would leave the
// child waiting forever on a lock that thread held.
void quiesce() {
    storeWriterQueue().sync();
}

// Runs `open` of the store in a child process that kills itself when the
// migration reaches `stopAt` (never, without one). Returns whether it was killed.
bool openInChild(const QString& storeFile, std::optional<MigrationStep> stopAt) {
    quiesce();
    const pid_t child = ::fork();
    if (child == 0) {
        FileStoreOpener opener(FileStorePersistence::defaultStorage(), fixedClock());
        opener.setStepObserver([stopAt](MigrationStep step) {
            if (stopAt && step == *stopAt) ::kill(::getpid(), SIGKILL);
        });
        try {
            opener.open(storeFile, calendar());
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's migration failed";
    }
    return WIFSIGNALED(status);
}

// What the next start makes of the folder: the whole store, on SQLite, and the
// same again at the start after that.
void expectNextStartsHave(const QString& storeFile, const Snapshot& expected) {
    FileStoreOpener opener(FileStorePersistence::defaultStorage(), fixedClock());
    const LoadedStore first = opener.open(storeFile, calendar());
    EXPECT_PRED_FORMAT2(test::sameSnapshot, first.snapshot, expected);
    EXPECT_TRUE(dynamic_cast<FileStorePersistence&>(*first.persistence).isSQLite());
    const LoadedStore second = opener.open(storeFile, calendar());
    EXPECT_PRED_FORMAT2(test::sameSnapshot, second.snapshot, expected);
}

TEST(MigrationCrash, KilledAtEveryStepTheNextStartFinishesTheMigration) {
    for (MigrationStep step : kSteps) {
        SCOPED_TRACE(static_cast<int>(step));
        Folder folder;
        const QString json = folder.path(QStringLiteral("store.json"));
        const Snapshot original = fullSnapshot();
        writeFile(json, StoreFormat::encode(original));
        EXPECT_TRUE(openInChild(json, step));
        expectNextStartsHave(json, original);
        for (const QString& name : folder.entries())
            EXPECT_FALSE(name.contains(QStringLiteral(".migrating-"))) << name.toStdString();
    }
}

TEST(MigrationCrash, ANewStoreKilledAtEveryStepStillOpens) {
    for (MigrationStep step : kSteps) {
        if (step == MigrationStep::legacyBackedUp || step == MigrationStep::legacyRetired)
            continue;  // only with a JSON store
        SCOPED_TRACE(static_cast<int>(step));
        Folder folder;
        const QString json = folder.path(QStringLiteral("store.json"));
        EXPECT_TRUE(openInChild(json, step));
        expectNextStartsHave(json, Snapshot{});
    }
}

TEST(MigrationCrash, KilledAtRandomInstantsNoTaskIsLost) {
    std::mt19937 random(20250314);
    const Snapshot original = largeSnapshot(3000, 5);
    const QByteArray bytes = StoreFormat::encode(original);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        Folder folder;
        const QString json = folder.path(QStringLiteral("store.json"));
        writeFile(json, bytes);
        quiesce();
        const pid_t child = ::fork();
        if (child == 0) {
            FileStoreOpener opener(FileStorePersistence::defaultStorage(), fixedClock());
            try {
                opener.open(json, calendar());
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 400000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        expectNextStartsHave(json, original);
    }
}

}  // namespace
}  // namespace qiro
