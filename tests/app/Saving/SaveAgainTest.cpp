// "Save again" and the retries behind it while the disk stays full: the
// waits between retries, Save again writing at once or saying it still could
// not, and a failed export that is no unsaved change.

#include "SavingFixture.h"

#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/UndoToasts/UndoToasts.h"

namespace qiro {
namespace {

using test::SavingOnAFullDisk;
using test::kRoomy;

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
    EXPECT_FALSE(model->undoToasts()->undoToast()->allowsUndo);

    disk.setFree(kRoomy);
    model->saving()->saveAgain();
    EXPECT_EQ(toast(), SaveRetry::kSavedAgain);
    EXPECT_FALSE(model->saving()->unsaved());
    EXPECT_EQ(titlesOnDisk(), QStringList{QStringLiteral("Buy milk")});
}

// An export that could not be written says so in the storage notice, but the
// data itself is saved: nothing to retry, and no change is "not saved yet".
TEST_F(SavingOnAFullDisk, AFailedExportIsNoUnsavedChange) {
    add(QStringLiteral("Pay rent"));
    settle();
    store->exportToFile(folder.filePath(QStringLiteral("missing/folder/export.json")));
    ASSERT_TRUE(store->storageError());
    EXPECT_FALSE(model->saving()->unsaved());
    add(QStringLiteral("Buy milk"));
    EXPECT_EQ(toast(), QStringLiteral("Added to Inbox"));
    scheduler->advance(60);
    settle();
    EXPECT_EQ(model->saving()->retries(), 0);
}

}  // namespace
}  // namespace qiro
