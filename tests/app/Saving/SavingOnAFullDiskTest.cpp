// The application model over a store whose disk fills up: the add's own
// confirmation says the task is not saved yet, and the model retries on its
// own until the disk has room again.

#include "SavingFixture.h"

#include "Qiro/UndoToasts/UndoToasts.h"

namespace qiro {
namespace {

using test::SavingOnAFullDisk;
using test::kRoomy;

TEST_F(SavingOnAFullDisk, AnAddSaysItIsNotSavedYetUntilARetryFindsRoom) {
    add(QStringLiteral("Pay rent"));
    settle();
    EXPECT_EQ(toast(), QStringLiteral("Added to Inbox"));
    ASSERT_FALSE(store->saveFailed());

    disk.setFree(0);
    add(QStringLiteral("Buy milk"));
    const QUuid shown = model->undoToasts()->undoToast()->id;
    settle();
    ASSERT_TRUE(store->saveFailed());
    EXPECT_EQ(toast(), QStringLiteral("Added to Inbox. Not saved yet."));
    EXPECT_EQ(model->undoToasts()->undoToast()->id, shown) << "the same toast, brought up to date";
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

}  // namespace
}  // namespace qiro
