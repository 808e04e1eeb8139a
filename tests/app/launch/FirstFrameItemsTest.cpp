// How many Qt Quick items the window holds at its first frame: what the first
// frame does not show is made on first use, so a part that starts being built
// at start-up shows here as a jump past the ceiling. With QIRO_ITEM_TREE set
// the window's tree is printed with each subtree's count, to see where they go.

#include "app/support/ShellFixture.h"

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
        for (const char* unmade : {"storageNotice", "sidebarPeekBar", "sidebarHideButton", "captureOverlay",
                                   "connectionOverlay", "archivedGroup", "menu.settings", "toPlaceDue"})
            EXPECT_EQ(findItem(window, QString::fromLatin1(unmade)), nullptr) << unmade;
        for (const char* sheet : {"taskDeleteSheet", "bulkDeleteSheet"})
            EXPECT_EQ(window.findChild<QObject*>(QString::fromLatin1(sheet)), nullptr) << sheet;
    }
}

}  // namespace
}  // namespace qiro
