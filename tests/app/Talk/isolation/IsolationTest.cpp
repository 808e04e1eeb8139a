// Under test-data isolation the tools leave the clipboard and the data-file
// dialogs alone. Isolation lasts for the rest of the process, so this test
// checks the open behaviour first, in a program of its own.

#include "app/Talk/tools/TalkToolsRig.h"

#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Store/Store.h"

#include <QTemporaryDir>

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

TEST_F(TalkToolsTest, ClipboardAndDataFlowsStayAloneUnderIsolation) {
    if (TestDataIsolation::isolation())
        GTEST_SKIP() << "isolated by the environment";
    int flows = 0;
    services.exportData = [&] { ++flows; };
    services.importData = [&] { ++flows; };
    services.restoreBackup = [&] { ++flows; };
    const QUuid task = rig.addTask(QStringLiteral("Share me"));

    EXPECT_EQ(runTask(op(Action::taskCopyLink), task), QString());
    ASSERT_EQ(rig.clipboard->links.size(), 1);
    EXPECT_EQ(rig.clipboard->links.first().toString().toUpper(),
              QStringLiteral("KIV://TASK/") + task.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(runEntity(op(Action::dataExport)), QString());
    EXPECT_EQ(flows, 1);

    QTemporaryDir folder;
    TestDataIsolation::isolate(folder.path());
    EXPECT_EQ(runTask(op(Action::taskCopyLink), task), QString());
    EXPECT_EQ(rig.clipboard->links.size(), 1);
    for (Action action : {Action::dataExport, Action::dataImport, Action::backupOpen})
        EXPECT_EQ(runEntity(op(action)), QString()) << rawValue(action);
    EXPECT_EQ(flows, 1);
}

}  // namespace
}  // namespace qiro::test
