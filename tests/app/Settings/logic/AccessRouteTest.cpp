// The settings page's Access footer in the whole model: it tells the route the
// model connection takes now (none, a chosen local model, the owner's key).

#include "app/support/ModelRig.h"

#include "Qiro/Briefs/BriefTexts.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/Settings/SettingsPage.h"
#include "QiroCore/ModelClients/OpenRouterKeyFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

TEST(AccessRouteTest, TheFooterFollowsTheLocalModelAndTheKeyInUse) {
    QTemporaryDir folder;
    ModelRig rig;
    SettingsPage& page = *rig.model->settings();
    RouterConnection& connection = *rig.model->routerConnection();
    connection.setCredentialFile(
        OpenRouterKeyFile{folder.path() + QStringLiteral("/Connections/openrouter-key"), nullptr, {}});
    using R = BriefTexts::Route;

    EXPECT_EQ(page.accessFooterLines(), BriefTexts::accessFooterLines(R::none));
    rig.model->preferences()->setLocalModelName(QStringLiteral("llama3.2"));
    EXPECT_EQ(page.accessFooterLines(), BriefTexts::accessFooterLines(R::localModel));
    // A key put in use drops the local model.
    connection.connectRouterKey(QStringLiteral("sk-or-v1-abc"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection.keyJobsPending() == 0; }, 10000));
    ASSERT_TRUE(connection.hasRouterKey());
    EXPECT_EQ(page.accessFooterLines(), BriefTexts::accessFooterLines(R::openRouter));
    connection.forgetRouterKey();
    EXPECT_EQ(page.accessFooterLines(), BriefTexts::accessFooterLines(R::none));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection.keyJobsPending() == 0; }, 10000));
}

}  // namespace
}  // namespace qiro::test
