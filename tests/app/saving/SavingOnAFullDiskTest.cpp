// The application model over a store whose disk fills up (FullDisk: writes
// fail with ENOSPC once the room is gone): the add's own confirmation says the
// task is not saved yet, the model retries on its own until the disk has room
// again, and "Save again" writes at once or says it still could not.

#include "app/support/AppTestSupport.h"
#include "support/FullDisk.h"

#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Saving/SaveRetry.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace qiro {
namespace {

constexpr qint64 kRoomy = qint64(1) << 30;

class SavingOnAFullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<Store>(storeFile, CivilCalendar(QStringLiteral("UTC")), disk.opener(),
                                        disk.files(), [] { return Instant::fromUnix(1'780'000'000); });
        AppModel::Services services;
        services.scheduler = scheduler;
        services.readSetting = [](const QString&) { return QVariant(); };
        model = std::make_unique<AppModel>(*store, std::nullopt, services);
        model->makeCapturePalette();
        ASSERT_NE(model->palette(), nullptr);
    }
    void TearDown() override {
        model.reset();
        store.reset();
        storeWriterQueue().sync();
    }

    // Types a line into the capture panel and presses Return.
    void add(const QString& line) {
        model->presentCapturePanel();
        model->palette()->setText(line);
        ASSERT_TRUE(model->addFromPalette(true));
    }
    // Lets the writes on their way land.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            storeWriterQueue().sync();
            QCoreApplication::processEvents();
            if (store->writesInFlight() == 0 && !store->saveScheduled())
                break;
        }
    }
    QString toast() const { return model->undoToast() ? model->undoToast()->text : QString(); }
    QStringList titlesOnDisk() {
        const qint64 room = disk.free();
        disk.setFree(kRoomy);
        QStringList titles;
        {
            Store reader(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
            for (const TaskItem& t : reader.snapshot().tasks)
                titles << t.content();
        }
        disk.setFree(room);
        titles.sort();
        return titles;
    }

    QTemporaryDir folder;
    QString storeFile = folder.filePath(QStringLiteral("store.json"));
    test::FullDisk disk{folder.path(), kRoomy};
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<Store> store;
    std::unique_ptr<AppModel> model;
};

TEST_F(SavingOnAFullDisk, AnAddSaysItIsNotSavedYetUntilARetryFindsRoom) {
    add(QStringLiteral("Pay rent"));
    settle();
    EXPECT_EQ(toast(), QStringLiteral("Added to Inbox"));
    ASSERT_FALSE(store->saveFailed());

    disk.setFree(0);
    add(QStringLiteral("Buy milk"));
    const QUuid shown = model->undoToast()->id;
    settle();
    ASSERT_TRUE(store->saveFailed());
    EXPECT_EQ(toast(), QStringLiteral("Added to Inbox. Not saved yet."));
    EXPECT_EQ(model->undoToast()->id, shown) << "the same toast, brought up to date";
    add(QStringLiteral("Call Dad"));
    EXPECT_EQ(toast(), QStringLiteral("Added to Inbox. Not saved yet.")) << "said at once while saves fail";
    settle();
    EXPECT_EQ(titlesOnDisk(), QStringList{QStringLiteral("Pay rent")});

    // Room again: the retry that comes on its own writes everything, and the
    // toast on show stops saying otherwise.
    disk.setFree(kRoomy);
    scheduler->advance(2);
    settle();
    EXPECT_FALSE(store->saveFailed());
    EXPECT_FALSE(store->storageError());
    EXPECT_EQ(toast(), QStringLiteral("Added to Inbox"));
    EXPECT_EQ(titlesOnDisk(), (QStringList{"Buy milk", "Call Dad", "Pay rent"}));
}

TEST_F(SavingOnAFullDisk, RetriesBackOffWhileTheDiskStaysFullAndStopOnceSaved) {
    disk.setFree(0);
    add(QStringLiteral("Buy milk"));
    settle();
    ASSERT_TRUE(model->saving()->unsaved());
    const int refusedBefore = disk.refusals();
    for (const auto& [wait, retries] : {std::pair{2.0, 1}, {4.0, 2}, {8.0, 3}, {16.0, 4}, {30.0, 5}, {30.0, 6}}) {
        scheduler->advance(wait - 0.5);
        settle();
        EXPECT_EQ(model->saving()->retries(), retries - 1) << "not before " << wait << " s";
        scheduler->advance(0.5);
        settle();
        EXPECT_EQ(model->saving()->retries(), retries);
        EXPECT_TRUE(model->saving()->unsaved());
    }
    EXPECT_GT(disk.refusals(), refusedBefore) << "each retry really wrote, and was refused";

    disk.setFree(kRoomy);
    scheduler->advance(30);
    settle();
    EXPECT_FALSE(model->saving()->unsaved());
    EXPECT_EQ(titlesOnDisk(), QStringList{QStringLiteral("Buy milk")});
    const int retries = model->saving()->retries();
    scheduler->advance(300);
    settle();
    EXPECT_EQ(model->saving()->retries(), retries) << "no retries once saved";
}

TEST_F(SavingOnAFullDisk, SaveAgainWritesNowOrSaysItStillCouldNot) {
    disk.setFree(0);
    add(QStringLiteral("Buy milk"));
    settle();
    ASSERT_TRUE(model->saving()->unsaved());

    model->saving()->saveAgain();
    EXPECT_EQ(toast(), SaveRetry::kStillUnsaved);
    EXPECT_TRUE(model->saving()->unsaved());
    EXPECT_FALSE(model->undoToast()->allowsUndo);

    disk.setFree(kRoomy);
    model->saving()->saveAgain();
    EXPECT_EQ(toast(), SaveRetry::kSavedAgain);
    EXPECT_FALSE(model->saving()->unsaved());
    EXPECT_EQ(titlesOnDisk(), QStringList{QStringLiteral("Buy milk")});
}

}  // namespace
}  // namespace qiro
