// The model's own run routes over the model connection: "Connect" with a key
// writes the key file, ends the attempt, and hands the waiting task off; a
// refused or failed save ends the attempt with the connection's sentence;
// forgetting the key takes back open direct hand-offs. Handed-off tasks are
// the assistant's on the pages. Routes wired without a way to make their
// direct runs stop at once, in every build.

#include "app/support/ModelRig.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Handoffs/RouterHandoffRuns.h"

#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/RouterSettings/RouterSettings.h"
#include "Qiro/Rows/RowInputs.h"
#include "QiroCore/ModelClients/OpenRouterKeyFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro {
namespace {

class RouterWiringTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    test::ModelRig rig{test::ownHandoffStateOptions()};
    AppModel& model = *rig.model;
    RouterConnection& connection = *model.routerConnection();
    QUuid task = rig.addTask(QStringLiteral("Find a plumber"));

    void SetUp() override { connection.setCredentialFile(OpenRouterKeyFile{keyPath(), nullptr, {}}); }
    QString keyPath() const { return folder.path() + QStringLiteral("/Connections/openrouter-key"); }
    std::optional<QString> storedKey() const { return OpenRouterKeyFile{keyPath(), nullptr, {}}.read(); }
    bool settled() {
        return QTest::qWaitFor([this] { return connection.keyJobsPending() == 0 && !model.handoffs()->connectionSaving(); }, 5000);
    }
};

// Without the hook a hand-off by key would find no direct runs and end
// nowhere: the routes refuse to be made so, naming what is missing.
TEST(RouterWiringDeathTest, RoutesWithoutAWayToMakeDirectRunsStopTheProgram) {
    EXPECT_DEATH(
        {
            test::ModelRig rig{test::ownHandoffStateOptions()};
            RouterHandoffRuns routes(*rig.model->routerConnection(), *rig.model->preferences(), {});
        },
        "RouterHandoffRuns::Hooks::makeDirectRuns was not set");
}

TEST_F(RouterWiringTest, ConnectingAKeySavesItAndHandsTheWaitingTaskOff) {
    EXPECT_FALSE(model.handoffs()->hasHandoffConnection());
    model.handoffs()->handOffTask(task, false, true, nullptr);
    ASSERT_EQ(model.handoffs()->pendingConnectionTask(), task) << "no key yet: the task waits";
    EXPECT_FALSE(model.handoffs()->handoffDraft(task));
    model.handoffs()->connectRouterKey(QStringLiteral("  sk-or-v1-abc  "));
    EXPECT_TRUE(model.handoffs()->connectionSaving());
    ASSERT_TRUE(settled());
    EXPECT_EQ(storedKey(), QStringLiteral("sk-or-v1-abc")) << "trimmed, in the key file";
    EXPECT_FALSE(model.handoffs()->connectionError());
    EXPECT_TRUE(model.handoffs()->hasHandoffConnection());
    EXPECT_FALSE(model.handoffs()->pendingConnectionTask()) << "the panel closes";
    ASSERT_TRUE(model.handoffs()->handoffDraft(task)) << "the waiting task is handed off";
    EXPECT_EQ(model.handoffs()->handoffStateName(idText(task)), QStringLiteral("working"));
    EXPECT_GT(model.handoffs()->handoffDraft(task)->revealAfter, 0) << "the pending wake's reveal";
    // The pages read the drafts: the task is Kiv's.
    EXPECT_TRUE(model.rows()->agentTaskIDs().contains(task));
    EXPECT_FALSE(model.rows()->ownerTaskIDs().contains(task));
}

TEST_F(RouterWiringTest, AFailedOrRefusedSaveEndsTheAttemptWithASentence) {
    model.handoffs()->handOffTask(task, false, false, nullptr);
    // The key file cannot be written: its folder is a file.
    QFile blocker(folder.path() + QStringLiteral("/Connections"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    model.handoffs()->connectRouterKey(QStringLiteral("sk-or-v1-abc"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(model.handoffs()->connectionError(), RouterConnection::saveFailedSentence());
    EXPECT_EQ(model.handoffs()->pendingConnectionTask(), task) << "still waiting";
    EXPECT_FALSE(model.handoffs()->handoffDraft(task));
    // A save already running refuses a second key at once.
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    connection.connectRouterKey(QStringLiteral("sk-first"));
    model.handoffs()->connectRouterKey(QStringLiteral("sk-second"));
    EXPECT_EQ(model.handoffs()->connectionError(), RouterConnection::pasteKeySentence());
    ASSERT_TRUE(settled());
    EXPECT_EQ(storedKey(), QStringLiteral("sk-first"));
}

TEST_F(RouterWiringTest, ForgettingTheKeyTakesBackOpenDirectHandoffs) {
    model.handoffs()->connectRouterKey(QStringLiteral("sk-or-v1-abc"));
    ASSERT_TRUE(settled());
    model.handoffs()->handOffTask(task, false, false, nullptr);
    ASSERT_EQ(model.handoffs()->handoffStateName(idText(task)), QStringLiteral("working"));
    // The sign-out question counts the hand-offs that forgetting takes back.
    EXPECT_EQ(model.routerSettings()->runningDirectHandoffCount(), 1);
    connection.forgetRouterKey();
    EXPECT_EQ(model.handoffs()->handoffStateName(idText(task)), QStringLiteral("takenBack"));
    EXPECT_EQ(model.routerSettings()->runningDirectHandoffCount(), 0);
    EXPECT_FALSE(model.handoffs()->hasHandoffConnection());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(storedKey());
}

}  // namespace
}  // namespace qiro
