// The store on a disk that fills up (FullDisk: writes fail with ENOSPC once
// the room is gone): what saving before quitting keeps aside or loses and
// says, the recovery file a later save makes stale, and bringing a recovery
// file back at the next start.

#include "support/FullDisk.h"

#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr qint64 kRoomy = qint64(1) << 30;

class StoreOnAFullDisk : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString storeFile = folder.filePath(QStringLiteral("store.json"));
    test::FullDisk disk{folder.path(), kRoomy};
    Instant clock = Instant::fromUnix(1'780'000'000);  // 2026-05-28 20:26 UTC

    // A store on the disk; `recoveryFits`: its own small files (the recovery
    // file) still find room when the store file does not.
    std::unique_ptr<Store> open(bool recoveryFits = false) {
        return std::make_unique<Store>(storeFile, CivilCalendar(QStringLiteral("UTC")), disk.opener(),
                                       recoveryFits ? StoreFileSystem::live() : disk.files(),
                                       [this] { return clock; });
    }
    static void settle(Store& store) {
        for (int i = 0; i < 200 && (store.writesInFlight() > 0 || store.saveScheduled()); ++i) {
            storeWriterQueue().sync();
            QCoreApplication::processEvents();
        }
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }
    // The titles the store file holds, read by a store of its own.
    QStringList titlesOnDisk() { return disk.titlesOnDisk(storeFile); }
    QStringList recoveryFilesOnDisk() const {
        return QDir(folder.path()).entryList({QStringLiteral("store.json.recovered-*")}, QDir::Files);
    }
};

TEST_F(StoreOnAFullDisk, QuittingKeepsWhatCouldNotBeSavedAsideAndSaysNothingIsLost) {
    auto store = open(/*recoveryFits=*/true);
    ASSERT_TRUE(store->quickAdd(QStringLiteral("Pay rent")));
    settle(*store);
    disk.setFree(0);
    ASSERT_TRUE(store->quickAdd(QStringLiteral("Buy milk")));
    settle(*store);
    ASSERT_TRUE(store->saveFailed());
    EXPECT_THAT(store->storageErrorText().toStdString(), HasSubstr("Qiro couldn't save your latest changes"));
    EXPECT_THAT(store->storageErrorText().toStdString(), HasSubstr("then try Save again."));

    const std::optional<Store::QuitReport> report = store->saveForQuit();
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->losesChanges);
    ASSERT_EQ(recoveryFilesOnDisk().size(), 1);
    EXPECT_THAT(report->sentence.toStdString(), HasSubstr(recoveryFilesOnDisk().first().toStdString()));
    EXPECT_THAT(report->sentence.toStdString(), HasSubstr("Nothing is lost"));
    EXPECT_EQ(titlesOnDisk(), QStringList{QStringLiteral("Pay rent")});

    // Kept open, and the disk has room again: the next save holds it all and
    // the recovery file, now stale, goes.
    disk.setFree(kRoomy);
    EXPECT_EQ(store->save(), Store::SaveOutcome::written);
    settle(*store);
    EXPECT_TRUE(recoveryFilesOnDisk().isEmpty());
    EXPECT_EQ(titlesOnDisk(), (QStringList{QStringLiteral("Buy milk"), QStringLiteral("Pay rent")}));
}

TEST_F(StoreOnAFullDisk, WithNoRoomForTheRecoveryFileQuittingSaysWhatWillBeLost) {
    auto store = open();
    ASSERT_TRUE(store->quickAdd(QStringLiteral("Pay rent")));
    settle(*store);
    disk.setFree(0);
    for (const char* title : {"Buy milk", "Call Dad", "Book flights"})
        ASSERT_TRUE(store->quickAdd(QString::fromLatin1(title)));
    settle(*store);
    ASSERT_EQ(store->unsavedSince(), clock);

    const std::optional<Store::QuitReport> report = store->saveForQuit();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->losesChanges);
    const QString time = formatDate(clock, CivilCalendar(QStringLiteral("UTC")), u"jmm", u"HH:mm");
    EXPECT_THAT(report->sentence.toStdString(),
                HasSubstr(("your changes to 3 tasks since " + time + " will be lost").toStdString()));
    EXPECT_THAT(report->sentence.toStdString(), HasSubstr("Save again"));
    EXPECT_TRUE(recoveryFilesOnDisk().isEmpty());
    EXPECT_GT(disk.refusals(), 0);
}

TEST_F(StoreOnAFullDisk, TheNextStartBringsTheRecoveryFileBackWithoutCopies) {
    {
        auto store = open(/*recoveryFits=*/true);
        ASSERT_TRUE(store->quickAdd(QStringLiteral("Pay rent")));
        const std::optional<TaskItem> dad = store->quickAdd(QStringLiteral("Call Dad"));
        ASSERT_TRUE(dad);
        settle(*store);
        disk.setFree(0);
        ASSERT_TRUE(store->quickAdd(QStringLiteral("Buy milk")));
        ASSERT_TRUE(store->update(dad->id(), [](TaskItem& t) { t.setContent(QStringLiteral("Call Dad sunday")); }));
        settle(*store);
        ASSERT_TRUE(store->saveForQuit());
        store->closeFiles();
    }
    disk.setFree(kRoomy);
    auto store = open();
    const QStringList offered = store->recoveryFiles();
    ASSERT_EQ(offered.size(), 1);
    const qsizetype before = store->snapshot().tasks.size();
    EXPECT_EQ(store->bringBack(offered.first()), Store::SaveOutcome::written);

    QStringList titles;
    for (const TaskItem& t : store->snapshot().tasks)
        titles << t.content();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Buy milk", "Call Dad sunday", "Pay rent"}));
    EXPECT_EQ(store->snapshot().tasks.size(), before + 1) << "only the lost task is new";
    EXPECT_EQ(titlesOnDisk(), titles);
    EXPECT_TRUE(store->recoveryFiles().isEmpty()) << "a file brought back is not offered again";
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.brought-back.json")}, QDir::Files).size(), 1);
}

TEST_F(StoreOnAFullDisk, BringingBackRefusesWhileTheBackupCannotBeWritten) {
    {
        auto store = open(/*recoveryFits=*/true);
        disk.setFree(0);
        ASSERT_TRUE(store->quickAdd(QStringLiteral("Buy milk")));
        settle(*store);
        ASSERT_TRUE(store->saveForQuit());
        store->closeFiles();
    }
    auto store = open();
    const QStringList offered = store->recoveryFiles();
    ASSERT_EQ(offered.size(), 1);
    // A backups folder that is a file: the safety backup fails, nothing changes.
    QFile blocker(folder.filePath(QStringLiteral("store.backups")));
    QDir(folder.filePath(QStringLiteral("store.backups"))).removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Snapshot before = store->snapshot();
    EXPECT_THROW(store->bringBack(offered.first()), Error);
    EXPECT_EQ(store->snapshot(), before);
    EXPECT_EQ(store->recoveryFiles(), offered);
}

}  // namespace
}  // namespace qiro
