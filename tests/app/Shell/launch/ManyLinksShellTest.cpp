// One launch message carrying a thousand task links, as another process can
// send it through the single-instance socket, reaching the real shell: only
// the last link opens (the window shows that task in its pane), a log line
// says the rest were dropped, the main thread never holds the window and
// memory stays where it was.

#include "LaterLaunch.h"
#include "app/DataFiles/WindowPulse.h"
#include "app/support/ShellFixture.h"
#include "support/LogCapture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Shell/SingleInstance.h"
#include "Qiro/Base/TaskLink.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Store/Store.h"

#include <QTest>

namespace qiro::test {
namespace {

constexpr int kManyLinks = 1000;
constexpr int kLinksPatience = 20000;

class ManyLinksShell : public ShellFixture {
protected:
    // Sends `message` as a later launch of this store would.
    std::optional<SingleInstance::Role> launchWith(const SingleInstance::Message& message) {
        return claimAsALaterLaunch(storeFolder, message, kLinksPatience);
    }
    bool opens(AppShell& shell, const QUuid& id) {
        return QTest::qWaitFor([&] { return shell.model()->sidePane()->openTask() == id; }, kLinksPatience);
    }
};

TEST_F(ManyLinksShell, AThousandTaskLinksOpenTheLastWithoutHoldingTheWindow) {
    auto shell = startReturningShell(QSize(1200, 800), kLinksPatience);
    ASSERT_NE(shell, nullptr);
    QList<QUuid> ids;
    for (int i = 0; i < kManyLinks; ++i) {
        const std::optional<TaskItem> task = shell->store()->quickAdd(QStringLiteral("Linked task %1").arg(i));
        ASSERT_TRUE(task);
        ids << task->id();
    }
    // The pane has opened once: what follows measures the links, not its first making.
    shell->openLink(taskLink(ids.first()));
    ASSERT_TRUE(opens(*shell, ids.first()));
    QTest::qWait(300);

    QStringList links;
    for (const QUuid& id : std::as_const(ids))
        links << taskLink(id);
    testsupport::LogCapture log;
    PeakMemory memory;
    WindowPulse pulse(*shell->mainWindow(), *shell->engine());

    EXPECT_EQ(launchWith({links, {}}), SingleInstance::Role::handedOver);
    ASSERT_TRUE(opens(*shell, ids.last())) << "the last link did not open its task";
    // The window draws on after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pulse.frames() > 5; }, kLinksPatience));

    EXPECT_LT(pulse.longestHoldMs(), kFrozenWindowMs) << "held for " << pulse.longestFrameGapMs() << " ms between frames, "
                                            << pulse.longestTurnMs() << " ms between turns";
    EXPECT_LT(memory.peakGrowthMiB(), 16.0);
    const std::optional<testsupport::LogCapture::Line> line = log.find(QStringLiteral("links; only the last one is opened"));
    ASSERT_TRUE(line) << "no log line says the other links were dropped";
    EXPECT_THAT(line->message.toStdString(), ::testing::HasSubstr(std::to_string(kManyLinks)));
    EXPECT_EQ(line->type, QtWarningMsg);
}

}  // namespace
}  // namespace qiro::test
