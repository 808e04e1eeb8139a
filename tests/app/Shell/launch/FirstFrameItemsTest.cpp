// How many Qt Quick items the window holds at its first frame: what the first
// frame does not show is made on first use, so a part that starts being built
// at start-up shows here as a jump past the ceiling. With QIRO_ITEM_TREE set
// the window's tree is printed with each subtree's count, to see where they go.

#include "app/support/ShellFixture.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"

#include <QTest>

#include <cstdio>

namespace qiro {
namespace {

int countBelow(const QQuickItem* item) {
    int count = 1;
    for (const QQuickItem* child : item->childItems())
        count += countBelow(child);
    return count;
}

void dump(const QQuickItem* item, int depth) {
    const int count = countBelow(item);
    if (count < 4 && depth > 1)
        return;
    std::fprintf(stderr, "%*s%d %s %s%s\n", depth * 2, "", count, item->metaObject()->className(),
                 qPrintable(item->objectName()), item->isVisible() ? "" : " (hidden)");
    for (const QQuickItem* child : item->childItems())
        dump(child, depth + 1);
}

class FirstFrameItemsTest : public test::ShellFixture {};

TEST_F(FirstFrameItemsTest, TheFirstFrameHoldsOnlyWhatItShows) {
    struct Case {
        const char* name;
        bool returning;
        int ceiling;
    };
    const Case cases[] = {
        {"the start page on an empty store", false, 195},
        {"a returning owner's empty store", true, 228},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.returning)
            returningUser();
        auto shell = startShell();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
        EXPECT_EVENTUALLY_TRUE(shell->firstFrameItems() > 0);
        if (qEnvironmentVariableIsSet("QIRO_ITEM_TREE"))
            dump(shell->mainWindow()->contentItem(), 0);
        std::fprintf(stderr, "%s: %d items\n", c.name, shell->firstFrameItems());
        EXPECT_LE(shell->firstFrameItems(), c.ceiling);
        EXPECT_GT(shell->firstFrameItems(), 100) << "the window shows its sidebar and page";

        // Nothing asked for them: still unmade.
        QQuickWindow& window = *shell->mainWindow();
        for (const char* unmade : {"storageNotice", "captureOverlay",
                                   "connectionOverlay", "archivedGroup", "menu.settings", "toPlaceDue"})
            EXPECT_EQ(findItem(window, QString::fromLatin1(unmade)), nullptr) << unmade;
        for (const char* sheet : {"taskDeleteSheet", "bulkDeleteSheet"})
            EXPECT_EQ(window.findChild<QObject*>(QString::fromLatin1(sheet)), nullptr) << sheet;
    }
}

// A file is loaded with the first file that names its type, so what the first
// frame does not show is named only by its file's address, and loads when
// first needed. A jump in the count, or one of these loading at start, is
// a launch cost come back.
TEST_F(FirstFrameItemsTest, FilesOfWhatTheFirstFrameDoesNotShowLoadAtFirstUse) {
    returningUser();
    auto shell = startShell();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
    EXPECT_EVENTUALLY_TRUE(shell->firstFrameItems() > 0);
    const LoadedQmlFiles& files = shell->loadedQmlFiles();
    const int atFirstFrame = shell->firstFrameQmlFiles();
    std::fprintf(stderr, "QML files loaded by the first frame: %d\n", atFirstFrame);
    EXPECT_TRUE(files.contains(QStringLiteral("Main.qml"), atFirstFrame));
    EXPECT_LE(atFirstFrame, 60) << "53 when this was written";

    const char* const later[] = {
        "detail/WindowTaskPane.qml",  "detail/TaskPane.qml",          "briefs/BriefSheet.qml",
        "talk/TalkCommandsView.qml",  "bulk/BulkTaskBar.qml",         "bulk/BulkDeleteSheet.qml",
        "rows/TaskDeleteSheet.qml",   "filters/FiltersPanel.qml",     "palette/CaptureOverlay.qml",
        "handoff/ConnectionOverlay.qml", "account/ActivitySheet.qml", "account/KeyboardShortcutsSheet.qml",
        "account/AccountMenuOverlay.qml", "shell/StorageNotice.qml",  "shell/QuitNotice.qml",
    };
    for (const char* file : later)
        EXPECT_FALSE(files.contains(QString::fromLatin1(file), atFirstFrame)) << file;

    // The pane is made ahead once the window is idle, from its file.
    EXPECT_EVENTUALLY_TRUE(shell->afterFirstFrameDone());
    EXPECT_EVENTUALLY_TRUE(files.contains(QStringLiteral("detail/TaskPane.qml")));
    EXPECT_TRUE(files.contains(QStringLiteral("briefs/BriefSheet.qml")));
    QQuickItem* columns = findItem(*shell->mainWindow(), QStringLiteral("shellColumns"));
    ASSERT_NE(columns, nullptr);
    EXPECT_NE(columns->property("paneItem").value<QQuickItem*>(), nullptr);

    // An overlay loads when it is first presented.
    EXPECT_FALSE(files.contains(QStringLiteral("filters/FiltersPanel.qml")));
    shell->model()->page()->setFiltersPresented(true);
    EXPECT_EVENTUALLY_TRUE(files.contains(QStringLiteral("filters/FiltersPanel.qml")));
    EXPECT_EVENTUALLY_TRUE(findItem(*shell->mainWindow(), QStringLiteral("filtersPanelOverlay")) != nullptr);
}

}  // namespace
}  // namespace qiro
