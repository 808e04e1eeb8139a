// The account menu in the real main window: opened by its button and by
// Ctrl+Shift+A, driven by arrows, Tab, Return and Escape, closed by a click
// outside; the activity sheet and its title link; the settings page scrolled
// to a section; pictures in both appearances.

#include "app/support/ShellFixture.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Shell/AppShell.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace qiro {
namespace {

class AccountMenuViewTest : public test::ShellFixture {
protected:
    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;

    void SetUp() override {
        returningUser();
        shell = makeShell();
        shell->start();
        window = shell->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        model = shell->model();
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
    ASSERT_TRUE(model->accountMenuPresented());
    QQuickItem* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = item(QStringLiteral("accountMenuPanel"))) != nullptr; }));
    // The panel hangs 6 below the button, its left edge on the button's.
    const QPointF buttonAt = button->mapToScene(QPointF(0, button->height()));
    const QPointF panelAt = panel->mapToScene(QPointF(0, 0));
    EXPECT_NEAR(panelAt.y(), buttonAt.y() + 6, 1);
    EXPECT_NEAR(panelAt.x(), std::max(8.0, buttonAt.x()), 1);
    shoot(*shell, QStringLiteral("account-menu"));

    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(model->accountMenuHighlight(), AccountMenuItem::settings);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(model->accountMenuHighlight(), AccountMenuItem::connection);
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(model->accountMenuHighlight(), AccountMenuItem::quit);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(model->accountMenuPresented());

    // Ctrl+Shift+A opens it; a click outside the panel closes it.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(model->accountMenuPresented());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(window->width() - 20, window->height() - 20));
    EXPECT_FALSE(model->accountMenuPresented());
}

TEST_F(AccountMenuViewTest, ReturnOnActivityOpensTheLogAndATitleOpensItsTask) {
    const QUuid kept = shell->store()->quickAdd(QStringLiteral("Water the plants"), std::nullopt)->id();
    const QUuid gone = shell->store()->quickAdd(QStringLiteral("Gone soon"), std::nullopt)->id();
    model->toggleAccountMenu();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(window, Qt::Key_Down);
    ASSERT_EQ(model->accountMenuHighlight(), AccountMenuItem::activity);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->activityScope() == QStringLiteral("all"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("activityRow_1")) != nullptr; }));
    shoot(*shell, QStringLiteral("activity-log"));

    // A task deleted after the log was built: its link leaves the log open.
    shell->store()->deleteTasks(gone);
    EXPECT_FALSE(model->openActivityTask(AppModel::idText(gone)));
    EXPECT_EQ(model->activityScope(), QStringLiteral("all"));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->activityScope().isEmpty(); }));
    EXPECT_EQ(model->openTask(), kept);
}

TEST_F(AccountMenuViewTest, AccessOpensTheSettingsPageAtItsSection) {
    model->toggleAccountMenu();
    click(item(QStringLiteral("accountMenuChip_access")));
    QQuickWindow* settings = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (settings = shell->settingsWindow()) && settings->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    QQuickItem* page = test::findItem(settings->contentItem(), QStringLiteral("settingsView"));
    QQuickItem* access = test::findItem(settings->contentItem(), QStringLiteral("accessSection"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(access, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->property("contentY").toReal() > 0; }));
    const QPointF top = access->mapToItem(page, QPointF(0, 0));
    // The section's top at the top of the visible area (or the page scrolled to its end).
    const bool atEnd = page->property("contentY").toReal() + page->height() >= page->property("contentHeight").toReal() - 1;
    EXPECT_TRUE(std::abs(top.y()) <= 30 || atEnd) << top.y();

    // About me while the page shows: it scrolls at once.
    model->openSettingsSection(QStringLiteral("aboutMe"));
    QQuickItem* about = test::findItem(settings->contentItem(), QStringLiteral("aboutMeSection"));
    EXPECT_NEAR(about->mapToItem(page, QPointF(0, 0)).y(), 0, 2);  // its top at the top of the visible area
    for (const bool dark : {false, true}) {
        shell->tokens()->setDark(dark);
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (!folder.isEmpty()) {
            page->setProperty("contentY", 0);
            settings->grabWindow().save(folder + (dark ? QStringLiteral("/settings-page-dark.png")
                                                       : QStringLiteral("/settings-page-light.png")));
            model->openSettingsSection(QStringLiteral("access"));
            settings->grabWindow().save(folder + (dark ? QStringLiteral("/settings-access-dark.png")
                                                       : QStringLiteral("/settings-access-light.png")));
        }
    }
}

}  // namespace
}  // namespace qiro
