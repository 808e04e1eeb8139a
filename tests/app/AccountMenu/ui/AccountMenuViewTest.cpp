// The account menu in the real main window: opened by its button and by
// Ctrl+Shift+A, driven by arrows, Tab, Return and Escape, closed by a click
// outside; the activity sheet and its title link; the settings page scrolled
// to a section, and Ctrl+, later leaving it where the person left it;
// pictures in both appearances.

#include "app/support/ShellFixture.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/SidePanes.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <QVariant>

namespace qiro {
namespace {

class AccountMenuViewTest : public test::ShellFixture {
protected:
    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    AccountMenu* menu = nullptr;
    ActivityLog* activity = nullptr;

    void SetUp() override {
        returningUser();
        shell = makeShell();
        shell->start();
        window = shell->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        model = shell->model();
        menu = model->accountMenu();
        activity = model->activity();
    }
    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    QQuickItem* item(const QString& name) { return findItem(*window, name); }
};

TEST_F(AccountMenuViewTest, ButtonKeysAndClickOutside) {
    QQuickItem* button = item(QStringLiteral("accountMenuButton"));
    click(button);
    ASSERT_TRUE(menu->accountMenuPresented());
    QQuickItem* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = item(QStringLiteral("accountMenuPanel"))) != nullptr; }));
    // The panel hangs 6 below the button, its left edge on the button's.
    const QPointF buttonAt = button->mapToScene(QPointF(0, button->height()));
    const QPointF panelAt = panel->mapToScene(QPointF(0, 0));
    EXPECT_NEAR(panelAt.y(), buttonAt.y() + 6, 1);
    EXPECT_NEAR(panelAt.x(), std::max(8.0, buttonAt.x()), 1);
    shoot(*shell, QStringLiteral("account-menu"));

    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(menu->accountMenuHighlight(), AccountMenuItem::settings);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(menu->accountMenuHighlight(), AccountMenuItem::connection);
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(menu->accountMenuHighlight(), AccountMenuItem::quit);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(menu->accountMenuPresented());

    // Ctrl+Shift+A opens it; a click outside the panel closes it.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(menu->accountMenuPresented());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(window->width() - 20, window->height() - 20));
    EXPECT_FALSE(menu->accountMenuPresented());
}

TEST_F(AccountMenuViewTest, ReturnOnActivityOpensTheLogAndATitleOpensItsTask) {
    const QUuid kept = shell->store()->quickAdd(QStringLiteral("Water the plants"), std::nullopt)->id();
    const QUuid gone = shell->store()->quickAdd(QStringLiteral("Gone soon"), std::nullopt)->id();
    menu->toggleAccountMenu();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(window, Qt::Key_Down);
    ASSERT_EQ(menu->accountMenuHighlight(), AccountMenuItem::activity);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity->activityScope() == QStringLiteral("all"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("activityRow_1")) != nullptr; }));
    shoot(*shell, QStringLiteral("activity-log"));

    // A task deleted after the log was built: its link leaves the log open.
    shell->store()->deleteTasks(gone);
    EXPECT_FALSE(activity->openActivityTask(idText(gone)));
    EXPECT_EQ(activity->activityScope(), QStringLiteral("all"));
    QQuickItem* title = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int i = 0; i < 4 && !title; ++i)
            if (QQuickItem* row = item(QStringLiteral("activityRow_%1").arg(i)))
                if (QQuickItem* t = test::findItem(row, QStringLiteral("activityTitle"));
                    t && t->property("text").toString() == QStringLiteral("Water the plants"))
                    title = t;
        return title != nullptr;
    }));
    click(title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity->activityScope().isEmpty(); }));
    EXPECT_EQ(model->sidePane()->openTask(), kept);
}

// The keys the sheet lists, in its order.
QStringList sheetKeys(QQuickItem* sheet) {
    QStringList keys;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == QStringLiteral("shortcutKeys"))
            keys << item->property("text").toString();
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(sheet);
    return keys;
}

TEST_F(AccountMenuViewTest, TheShortcutSheetOpensFromTheMenuAndCtrlSlashAndListsTheWindowsKeys) {
    // From the account menu: Up from nothing is Quit, then What's new, then the sheet's entry.
    menu->toggleAccountMenu();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window, Qt::Key_Up);
    ASSERT_EQ(menu->accountMenuHighlight(), AccountMenuItem::shortcuts);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(menu->accountMenuPresented());
    QQuickItem* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = item(QStringLiteral("shortcutsSheet"))) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->hasActiveFocus(); }));

    // Every enabled window shortcut is on the sheet (one of its spellings).
    const QStringList keys = sheetKeys(sheet);
    int shortcuts = 0;
    for (QObject* object : window->findChildren<QObject*>()) {
        if (qstrcmp(object->metaObject()->className(), "QQuickShortcut") != 0 || !object->property("enabled").toBool())
            continue;
        QStringList spellings;
        for (const QVariant& one : object->property("sequences").toList())
            spellings << one.toString();
        if (spellings.isEmpty())
            spellings << object->property("sequence").toString();
        ++shortcuts;
        const bool listed = std::any_of(spellings.begin(), spellings.end(), [&](const QString& k) {
            return std::any_of(keys.begin(), keys.end(), [&](const QString& shown) {
                return shown.split(QStringLiteral(", ")).contains(k);
            });
        });
        EXPECT_TRUE(listed) << spellings.join(u' ').toStdString();
    }
    EXPECT_GE(shortcuts, 8);
    EXPECT_TRUE(keys.contains(QStringLiteral("Ctrl+K"))) << "the command bar is in this window";
    EXPECT_TRUE(keys.contains(QStringLiteral("Ctrl+Shift+A")));
    shoot(*shell, QStringLiteral("shortcut-sheet"));

    // Escape closes it; Ctrl+/ opens it, also over the open account menu; Done closes it.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(menu->shortcutsPresented());
    menu->toggleAccountMenu();
    QTest::keyClick(window, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_FALSE(menu->accountMenuPresented());
    ASSERT_TRUE(menu->shortcutsPresented());
    QQuickItem* done = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (done = item(QStringLiteral("shortcutsDone"))) != nullptr; }));
    click(done);
    EXPECT_FALSE(menu->shortcutsPresented());
}

TEST_F(AccountMenuViewTest, ActivityEntriesSitAGapApart) {
    for (const QString& title : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")})
        shell->store()->quickAdd(title, std::nullopt);
    activity->setActivityScope(QStringLiteral("all"));
    QQuickItem* first = nullptr;
    QQuickItem* second = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        first = item(QStringLiteral("activityRow_0"));
        second = item(QStringLiteral("activityRow_1"));
        return first && second && first->height() > 0;
    }));
    const qreal gap = second->mapToScene(QPointF(0, 0)).y() - first->mapToScene(QPointF(0, first->height())).y();
    // A blank line of the date's size between entries.
    EXPECT_GE(gap, 12);
    QQuickItem* title = test::findItem(first, QStringLiteral("activityTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_GT(first->height(), 3 * title->height()) << "title, detail and date each on their line";
}

TEST_F(AccountMenuViewTest, AccessOpensTheSettingsPageAtItsSection) {
    menu->toggleAccountMenu();
    click(item(QStringLiteral("accountMenuChip_access")));
    QQuickWindow* settings = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (settings = shell->settingsWindow()) && settings->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    QQuickItem* page = test::findItem(settings->contentItem(), QStringLiteral("settingsView"));
    QQuickItem* access = test::findItem(settings->contentItem(), QStringLiteral("accessSection"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(access, nullptr);
    // The section's top at the top of the visible area (or the page scrolled to its end), once the page
    // has settled: a window still taking its size rewraps the text above it.
    const auto atSection = [&] {
        const bool atEnd = page->property("contentY").toReal() + page->height()
                           >= page->property("contentHeight").toReal() - 1;
        return page->property("contentY").toReal() > 0
               && (std::abs(access->mapToItem(page, QPointF(0, 0)).y()) <= 30 || atEnd);
    };
    EXPECT_TRUE(QTest::qWaitFor(atSection)) << access->mapToItem(page, QPointF(0, 0)).y();
    // A shorter window: the section comes up to the top until the person scrolls the page themselves.
    settings->resize(settings->width(), settings->minimumHeight());
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->height() == settings->minimumHeight(); }));
    EXPECT_TRUE(atSection()) << access->mapToItem(page, QPointF(0, 0)).y();
    page->setProperty("contentY", 100);
    settings->resize(settings->width(), settings->minimumHeight() + 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->height() > settings->minimumHeight(); }));
    EXPECT_EQ(page->property("contentY").toReal(), 100);

    // About me while the page shows: it scrolls at once.
    model->requests()->openSettingsSection(SettingsSection::aboutMe);
    QQuickItem* about = test::findItem(settings->contentItem(), QStringLiteral("aboutMeSection"));
    EXPECT_NEAR(about->mapToItem(page, QPointF(0, 0)).y(), 0, 2);  // its top at the top of the visible area
    for (const bool dark : {false, true}) {
        shell->tokens()->setDark(dark);
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (!folder.isEmpty()) {
            page->setProperty("contentY", 0);
            settings->grabWindow().save(folder + (dark ? QStringLiteral("/settings-page-dark.png")
                                                       : QStringLiteral("/settings-page-light.png")));
            model->requests()->openSettingsSection(SettingsSection::access);
            settings->grabWindow().save(folder + (dark ? QStringLiteral("/settings-access-dark.png")
                                                       : QStringLiteral("/settings-access-light.png")));
        }
    }
}

// Settings asked for with no section (Ctrl+,) open where the person left
// them, not at the section an earlier request (About me) scrolled to.
TEST_F(AccountMenuViewTest, CtrlCommaOpensTheSettingsWhereThePersonLeftThem) {
    menu->toggleAccountMenu();
    click(item(QStringLiteral("accountMenuChip_aboutMe")));
    QQuickWindow* settings = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (settings = shell->settingsWindow()) && settings->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    QQuickItem* page = test::findItem(settings->contentItem(), QStringLiteral("settingsView"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->property("contentY").toReal() > 0; })) << "About me not scrolled to";
    // Past the turns the page takes to settle on the section.
    const auto settle = [&] {
        for (int frame = 0; frame < 3; ++frame) {
            QCoreApplication::processEvents();
            settings->grabWindow();
        }
    };
    settle();
    // The person scrolls back to the top and closes the window.
    page->setProperty("contentY", 0);
    settle();
    ASSERT_EQ(page->property("contentY").toReal(), 0);
    settings->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings->isVisible(); }));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->isVisible(); })) << "Ctrl+, showed no settings";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    // Past the turns a scroll to a section takes (it waits for the next one).
    settle();
    EXPECT_EQ(page->property("contentY").toReal(), 0) << "opened scrolled to the section asked for before";
}

}  // namespace
}  // namespace qiro
