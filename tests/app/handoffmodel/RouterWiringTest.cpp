// The model's own run routes over the model connection: "Connect" with a key
// writes the key file, ends the attempt, and hands the waiting task off; a
// refused or failed save ends the attempt with the connection's sentence;
// forgetting the key takes back open direct hand-offs. Handed-off tasks are
// the assistant's on the pages.

#include "app/support/ModelRig.h"

#include "Qiro/Model/HandoffInputs.h"
#include "Qiro/Model/IdText.h"
#include "Qiro/Model/RouterConnection.h"
#include "Qiro/Model/RouterSettings.h"
#include "QiroCore/Secrets/OpenRouterKeyFile.h"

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
        return QTest::qWaitFor([this] { return connection.keyJobsPending() == 0 && !model.connectionSaving(); }, 5000);
    }
};

TEST_F(RouterWiringTest, ConnectingAKeySavesItAndHandsTheWaitingTaskOff) {
    EXPECT_FALSE(model.hasHandoffConnection());
    model.handOffTask(task, false, true, nullptr);
    ASSERT_EQ(model.pendingConnectionTask(), task) << "no key yet: the task waits";
    EXPECT_FALSE(model.handoffDraft(task));
    model.connectRouterKey(QStringLiteral("  sk-or-v1-abc  "));
    EXPECT_TRUE(model.connectionSaving());
    ASSERT_TRUE(settled());
    EXPECT_EQ(storedKey(), QStringLiteral("sk-or-v1-abc")) << "trimmed, in the key file";
    EXPECT_FALSE(model.connectionError());
    EXPECT_TRUE(model.hasHandoffConnection());
    EXPECT_FALSE(model.pendingConnectionTask()) << "the panel closes";
    ASSERT_TRUE(model.handoffDraft(task)) << "the waiting task is handed off";
    EXPECT_EQ(model.handoffStateName(idText(task)), QStringLiteral("working"));
    EXPECT_GT(model.handoffDraft(task)->revealAfter, 0) << "the pending wake's reveal";
    // The pages read the drafts: the task is Kiv's.
    EXPECT_TRUE(model.agentTaskIDs().contains(task));
    EXPECT_FALSE(model.ownerTaskIDs().contains(task));
}

TEST_F(RouterWiringTest, AFailedOrRefusedSaveEndsTheAttemptWithASentence) {
    model.handOffTask(task, false, false, nullptr);
    // The key file cannot be written: its folder is a file.
    QFile blocker(folder.path() + QStringLiteral("/Connections"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    model.connectRouterKey(QStringLiteral("sk-or-v1-abc"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(model.connectionError(), RouterConnection::saveFailedSentence());
    EXPECT_EQ(model.pendingConnectionTask(), task) << "still waiting";
    EXPECT_FALSE(model.handoffDraft(task));
    // A save already running refuses a second key at once.
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    connection.connectRouterKey(QStringLiteral("sk-first"));
    model.connectRouterKey(QStringLiteral("sk-second"));
    EXPECT_EQ(model.connectionError(), RouterConnection::pasteKeySentence());
    ASSERT_TRUE(settled());
    EXPECT_EQ(storedKey(), QStringLiteral("sk-first"));
}

TEST_F(RouterWiringTest, ForgettingTheKeyTakesBackOpenDirectHandoffs) {
    model.connectRouterKey(QStringLiteral("sk-or-v1-abc"));
    ASSERT_TRUE(settled());
    model.handOffTask(task, false, false, nullptr);
    ASSERT_EQ(model.handoffStateName(idText(task)), QStringLiteral("working"));
    // The sign-out question counts the hand-offs that forgetting takes back.
    EXPECT_EQ(model.routerSettings()->runningDirectHandoffCount(), 1);
    connection.forgetRouterKey();
    EXPECT_EQ(model.handoffStateName(idText(task)), QStringLiteral("takenBack"));
    EXPECT_EQ(model.routerSettings()->runningDirectHandoffCount(), 0);
    EXPECT_FALSE(model.hasHandoffConnection());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(storedKey());
}

}  // namespace
}  // namespace qiro
