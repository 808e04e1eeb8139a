// The main window's frame: the main menu behind the sidebar button, the
// window shortcuts, the settings window, the content slots in their order and
// the display settings reaching the design tokens.

#include "app/support/DialogDriver.h"
#include "app/support/ShellFixture.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/ActivityLog/ActivityRows.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/DataFiles/DataFiles.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Search/Search.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Platform/AppUpdates.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Shell/ShellState.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/Settings/SettingsPage.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Preferences/LaunchPreferences.h"
#include "Qiro/WindowState/WindowState.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

#include <gmock/gmock.h>
#include <QSet>

namespace qiro {
namespace {

using test::DialogDriver;

constexpr int kPatience = DialogDriver::kPatience;

class MainMenuTest : public test::ShellFixture {
protected:
    std::unique_ptr<AppShell> startActive(const std::function<void(AppShell&)>& prepare = {}) {
        returningUser();
        auto shell = makeShell();
        if (prepare)
            prepare(*shell);
        shell->start();
        QQuickWindow* window = shell->mainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return shell;
    }

    static void click(QQuickWindow& window, QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Opens the main menu with a click on its button; its surface's items by name.
    static void openMenu(QQuickWindow& window) {
        QQuickItem* menu = findItem(window, QStringLiteral("mainMenu"));
        ASSERT_NE(menu, nullptr);
        click(window, menu);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("open").toBool(); }, kPatience));
    }

    static QQuickItem* menuItem(QQuickWindow& window, const char* name) {
        return findItem(window, QString::fromLatin1(name));
    }

    // Opens a group of the open main menu (a submenu) with a click on its row.
    static void openGroup(QQuickWindow& window, const char* name) {
        QQuickItem* group = menuItem(window, name);
        ASSERT_NE(group, nullptr) << name;
        click(window, group);
        ASSERT_TRUE(QTest::qWaitFor([&] { return group->property("open").toBool(); }, kPatience)) << name;
    }
};

TEST_F(MainMenuTest, TheMenuOffersEveryCommand) {
    {
        auto shell = startActive();
        QQuickWindow& window = *shell->mainWindow();
        openMenu(window);
        for (const char* always : {"menu.settings", "menu.commandBar", "menu.search", "menu.goTo", "menu.undo", "menu.redo",
                                   "menu.editFields", "menu.textSize", "menu.data", "menu.activity",
                                   "menu.keyboardShortcuts", "menu.checkForUpdates", "menu.quit"}) {
            QQuickItem* item = menuItem(window, always);
            ASSERT_NE(item, nullptr) << always;
            EXPECT_TRUE(item->isVisible()) << always;
        }
        // Everything shows at once at the default text size: the last item
        // ends inside the surface, which is under the kit's menu height.
        QQuickItem* surface = findItem(window, QStringLiteral("mainMenu"))->property("surface").value<QQuickItem*>();
        ASSERT_NE(surface, nullptr);
        QQuickItem* quit = menuItem(window, "menu.quit");
        EXPECT_LT(surface->height(), 480);
        EXPECT_LE(quit->mapToItem(surface, QPointF(0, quit->height())).y(), surface->height() - 8);
        const QList<std::pair<const char*, QList<const char*>>> groups{
            {"menu.goTo", {"menu.goToInbox", "menu.goToToday", "menu.goToUpcoming", "menu.goToLabels",
                           "menu.goToCompleted"}},
            {"menu.textSize", {"menu.largerText", "menu.smallerText", "menu.actualSize"}},
            {"menu.data", {"menu.import", "menu.export", "menu.restoreBackup"}},
        };
        shoot(*shell, QStringLiteral("main-menu"));
        for (const auto& [group, items] : groups) {
            openGroup(window, group);
            shoot(*shell, QStringLiteral("main-menu-") + QString::fromLatin1(group).mid(5));
            for (const char* name : items) {
                QQuickItem* item = menuItem(window, name);
                ASSERT_NE(item, nullptr) << name;
                EXPECT_TRUE(item->isVisible()) << name;
            }
            if (QByteArray(group) == "menu.textSize") {
                EXPECT_FALSE(menuItem(window, "menu.smallerText")->isEnabled()) << "already the smallest";
                EXPECT_FALSE(menuItem(window, "menu.actualSize")->isEnabled()) << "already the actual size";
                EXPECT_TRUE(menuItem(window, "menu.largerText")->isEnabled());
            }
        }
        EXPECT_FALSE(menuItem(*shell->mainWindow(), "menu.undo")->isEnabled()) << "nothing to undo yet";
        EXPECT_FALSE(menuItem(*shell->mainWindow(), "menu.editFields")->isEnabled()) << "no task selected";
    }
}

TEST_F(MainMenuTest, ShortcutsReachTheirCommands) {
    auto shell = startActive();
    QQuickWindow* window = shell->mainWindow();
    Tokens* tokens = shell->tokens();
    AppModel& model = *shell->model();

    // Ctrl+K opens the command bar, Ctrl+F asks the search field for the focus.
    const qint64 searchAsked = model.search()->focusRequest();
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(model.capture()->palettePresented());
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(model.search()->focusRequest(), searchAsked + 1);

    // Text size: a step per key, kept within 0 to 3, and the kit's text scale with it.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
        qreal scale;
    };
    const QList<Step> steps{
        {Qt::Key_Plus, Qt::ControlModifier, 1, 1.1},
        {Qt::Key_Equal, Qt::ControlModifier, 2, 1.2},
        {Qt::Key_Plus, Qt::ControlModifier, 3, 1.3},
        {Qt::Key_Plus, Qt::ControlModifier, 3, 1.3},
        {Qt::Key_Minus, Qt::ControlModifier, 2, 1.2},
        {Qt::Key_0, Qt::ControlModifier, 0, 1.0},
        {Qt::Key_Minus, Qt::ControlModifier, 0, 1.0},
    };
    for (const Step& s : steps) {
        QTest::keyClick(window, s.key, s.modifiers);
        EXPECT_EQ(model.display().textSizeStep(), s.step);
        EXPECT_DOUBLE_EQ(tokens->textScale(), s.scale);
    }

    // Settings: one window, 480 x 600 and at least 480 x 360, raised again.
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    QQuickWindow* settings = shell->settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->size(), QSize(480, 600));
    EXPECT_EQ(settings->minimumSize(), QSize(480, 360));
    EXPECT_EQ(settings->title(), QStringLiteral("Settings"));
    EXPECT_LE((settings->geometry().center() - window->geometry().center()).manhattanLength(), 2)
        << "over the middle of the main window";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    model.windowState()->showSettings();  // the model's entry point opens the same window
    EXPECT_EQ(shell->settingsWindow(), settings);
}

// The window's commands that belong to other parts reach the model's own:
// the shortcut sheet by its key, the whole activity log and a selected task's
// field line from the menu.
TEST_F(MainMenuTest, TheModelsCommandsComeFromTheMenuAndKeys) {
    auto shell = startActive();
    QQuickWindow& window = *shell->mainWindow();
    AppModel& model = *shell->model();
    const std::optional<TaskItem> task = shell->store()->quickAdd(QStringLiteral("Water the plants"));
    ASSERT_TRUE(task);

    ASSERT_FALSE(model.accountMenu()->shortcutsPresented());
    QTest::keyClick(&window, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EVENTUALLY_EQ(model.accountMenu()->shortcutsPresented(), true);
    model.accountMenu()->setShortcutsPresented(false);

    openMenu(window);
    click(window, menuItem(window, "menu.activity"));
    EXPECT_EVENTUALLY_EQ(model.activity()->activityScope(), ActivityScope::all().text());
    model.activity()->setActivityScope(QString());

    // The pane answers the field line's request as it opens it: each one asked is kept here.
    QList<QUuid> asked;
    FieldEdits& fields = *model.fieldEdits();
    QObject::connect(&fields, &FieldEdits::fieldEditRequestChanged, shell.get(), [&asked, &fields] {
        if (fields.fieldEditRequest())
            asked << fields.fieldEditRequest()->taskID;
    });
    model.selection()->setSelectedTask(task->id());
    openMenu(window);
    click(window, menuItem(window, "menu.editFields"));
    EXPECT_EVENTUALLY_EQ(model.sidePane()->openTask(), std::optional<QUuid>(task->id()));
    EXPECT_EQ(asked, QList<QUuid>{task->id()});
}

// Every fixed page has an entry under Go To and a key, Labels and Completed
// (which have no sidebar row) among them.
TEST_F(MainMenuTest, GoToReachesEveryFixedPageByMenuAndKey) {
    using Kind = Destination::Kind;
    const QList<std::tuple<Qt::Key, const char*, Kind>> pages{
        {Qt::Key_4, "menu.goToLabels", Kind::labels},     {Qt::Key_5, "menu.goToCompleted", Kind::completed},
        {Qt::Key_1, "menu.goToInbox", Kind::inbox},       {Qt::Key_2, "menu.goToToday", Kind::today},
        {Qt::Key_3, "menu.goToUpcoming", Kind::upcoming},
    };
    auto shell = startActive();
    QQuickWindow& window = *shell->mainWindow();
    AppModel& model = *shell->model();
    for (const auto& [key, item, kind] : pages) {
        SCOPED_TRACE(item);
        model.page()->setDestination(Destination::fixed(Kind::search));
        QTest::keyClick(&window, key, Qt::ControlModifier);
        EXPECT_EQ(model.page()->destination(), Destination::fixed(kind));

        model.page()->setDestination(Destination::fixed(Kind::search));
        openMenu(window);
        openGroup(window, "menu.goTo");
        click(window, menuItem(window, item));
        EXPECT_EVENTUALLY_EQ(model.page()->destination(), Destination::fixed(kind));
        EXPECT_FALSE(findItem(window, QStringLiteral("mainMenu"))->property("open").toBool());
    }
    // The pages themselves, not only the model's field.
    model.page()->setDestination(Destination::fixed(Kind::inbox));
    QTest::keyClick(&window, Qt::Key_5, Qt::ControlModifier);
    EXPECT_NE(test::findVisibleItem(window.contentItem(), QStringLiteral("completedPage")), nullptr);
    QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier);
    EXPECT_NE(test::findVisibleItem(window.contentItem(), QStringLiteral("labelsPage")), nullptr);
}

TEST_F(MainMenuTest, CommandsOfMissingPartsDoNothingFromTheirKeys) {
    auto shell = startActive();
    QTest::keyClick(shell->mainWindow(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(shell->shellState()->offers(ShellState::CommandBar));
    EXPECT_TRUE(shell->model()->capture()->palettePresented()) << "Ctrl+K opens the command bar";
    QTest::keyClick(shell->mainWindow(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(shell->shellState()->offers(ShellState::Search));
    EXPECT_EQ(shell->model()->page()->destination(), Destination::fixed(Destination::Kind::search))
        << "Ctrl+F searches";
    EXPECT_TRUE(shell->shellState()->offers(ShellState::Settings));
}

TEST_F(MainMenuTest, UndoIsNamedAfterTheLastChangeAndTakesItBack) {
    auto shell = startActive();
    QQuickWindow* window = shell->mainWindow();
    const std::optional<TaskItem> task = shell->store()->quickAdd(QStringLiteral("Renew the passport"));
    ASSERT_TRUE(task);
    shell->model()->deletion()->deleteTasks(QSet<QUuid>{task->id()});

    openMenu(*window);
    shoot(*shell, QStringLiteral("main-menu"));
    QQuickItem* undo = menuItem(*window, "menu.undo");
    EXPECT_EQ(undo->property("text").toString(), QStringLiteral("Undo Delete task"));
    EXPECT_TRUE(undo->isEnabled());
    click(*window, undo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->store()->task(task->id()).has_value(); }, kPatience));
    EXPECT_EQ(shell->shellState()->redoTitle(), QStringLiteral("Redo Delete task"));
    EXPECT_FALSE(shell->shellState()->canUndo());

    openMenu(*window);
    click(*window, menuItem(*window, "menu.redo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell->store()->task(task->id()); }, kPatience));
}

TEST_F(MainMenuTest, FileItemsStartTheFlowsAndCheckForUpdatesExplains) {
    auto shell = startActive();
    QQuickWindow* window = shell->mainWindow();
    DialogDriver dialogs(*shell->engine());

    struct Case {
        const char* item;
        bool saves;
        QString message;
        bool listsFirst;  // the backups sheet, whose "Choose Another File…" opens the chooser
    };
    const QList<Case> cases{
        {"menu.export", true, DataFiles::kExportMessage, false},
        {"menu.import", false, DataFiles::kImportMessage, false},
        {"menu.restoreBackup", false, DataFiles::kRestoreMessage, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const qsizetype before = fakes.files->opened.size() + fakes.files->saved.size();
        openMenu(*window);
        openGroup(*window, "menu.data");
        click(*window, menuItem(*window, c.item));
        if (c.listsFirst) {
            QQuickItem* other = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                other = findItem(*window, QStringLiteral("backupsChooseOther"));
                return other && other->isVisible();
            }, kPatience));
            EXPECT_EQ(fakes.files->opened.size() + fakes.files->saved.size(), before) << "no chooser before the list";
            click(*window, other);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return fakes.files->opened.size() + fakes.files->saved.size() == before + 1; }, kPatience));
        const auto& asked = c.saves ? fakes.files->saved : fakes.files->opened;
        EXPECT_EQ(asked.last().message, c.message);
    }

    dialogs.answers = {0};
    openMenu(*window);
    // From the keyboard: Up from the first item wraps to Quit, then Check for Updates.
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() == 1; }, kPatience));
    EXPECT_EQ(dialogs.shown[0].detail, QStringLiteral("Qiro is updated by your system's package manager."));
    EXPECT_EQ(dialogs.shown[0].buttons, QStringList{QStringLiteral("Close")});
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(MainMenuTest, TheWindowHoldsItsSlotsInOrder) {
    auto shell = startActive();
    QQuickWindow* window = shell->mainWindow();
    shoot(*shell, QStringLiteral("main-window"));
    QQuickItem* columns = findItem(*window, QStringLiteral("shellColumns"));
    QQuickItem* inset = findItem(*window, QStringLiteral("bulkBarInset"));
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(inset, nullptr);
    EXPECT_EQ(inset->height(), 0) << "nothing in the bulk bar slot";
    EXPECT_EQ(columns->y() + columns->height(), inset->y());
    for (const char* slot : {"sidebarSlot", "pageSlot", "paneSlot", "bulkBarSlot"})
        EXPECT_NE(findItem(*window, QString::fromLatin1(slot)), nullptr) << slot;
    EXPECT_NE(findItem(*window, QStringLiteral("pageHeader")), nullptr) << "the page fills its slot";
    EXPECT_FALSE(findItem(*window, QStringLiteral("paneSlot"))->isVisible()) << "no pane while nothing is open";

    // The overlays stack bottom to top in this order, the toast last.
    const QStringList order{QStringLiteral("commandBarOverlaySlot"), QStringLiteral("filtersPanelSlot"),
                            QStringLiteral("captureOverlaySlot"), QStringLiteral("connectionOverlaySlot"),
                            QStringLiteral("undoToastOverlay")};
    const QList<QQuickItem*> layers = findItem(*window, QStringLiteral("filtersPanelSlot"))->parentItem()->childItems();
    int previous = -1;
    for (const QString& name : order) {
        const auto at = std::find_if(layers.begin(), layers.end(),
                                     [&](QQuickItem* item) { return item->objectName() == name; });
        ASSERT_NE(at, layers.end()) << name.toStdString();
        const int index = int(at - layers.begin());
        EXPECT_GT(index, previous) << name.toStdString();
        previous = index;
    }
}

TEST_F(MainMenuTest, DisplaySettingsReachTheTokensAndTheLoginItem) {
    auto shell = startActive();
    shell->showSettings();
    QQuickWindow* settings = shell->settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    Tokens* tokens = shell->tokens();

    // What the window's choosers call.
    DisplaySettings& display = shell->model()->settings()->display();
    display.setAppearancePreference(QStringLiteral("Dark"));
    EXPECT_EQ(shell->model()->display().appearance(), AppAppearance::dark);
    EXPECT_TRUE(tokens->dark());
    display.setAppearancePreference(QStringLiteral("Light"));
    EXPECT_FALSE(tokens->dark());
    display.setTextSizePreference(9);
    EXPECT_EQ(shell->model()->display().textSizeStep(), 3);

    // The toggle in the window: the model, the stored choice, the login item (not
    // under a store of the test's own: nothing is registered for it).
    const bool before = shell->model()->display().openAtLogin();
    QQuickItem* toggle = test::findItem(settings->contentItem(), QStringLiteral("settings.openAtLogin"));
    ASSERT_NE(toggle, nullptr);
    // The settings page scrolls: bring the toggle into view first.
    if (QQuickItem* page = test::findItem(settings->contentItem(), QStringLiteral("settingsView"))) {
        auto* content = page->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(content, nullptr);
        page->setProperty("contentY", std::max(0.0, toggle->mapToItem(content, QPointF()).y() - 24));
        QTest::qWait(50);
    }
    const QPointF centre = toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2));
    QTest::mouseClick(settings, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    EXPECT_EQ(shell->model()->display().openAtLogin(), !before);
    EXPECT_EQ(QSettings().value(QStringLiteral("openAtLogin")).toBool(), !before);

    for (const bool dark : {false, true}) {
        tokens->setDark(dark);
        const QString folder = qEnvironmentVariable("QIRO_SHOTS_DIR");
        if (!folder.isEmpty())
            settings->grabWindow().save(folder + (dark ? QStringLiteral("/settings-dark.png") : QStringLiteral("/settings-light.png")));
    }
}

}  // namespace
}  // namespace qiro
