// The account menu's model: the highlight and its keys, opening and closing
// with the sidebar peek, what choosing an entry does, and the panel's texts.

#include "app/support/AppTestSupport.h"
#include "Qiro/Preferences/Preferences.h"
#include "app/support/ModelRig.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/AccountMenu/AccountMenuItem.h"
#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/AccountMenu/AccountTexts.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Base/SidePanes.h"
#include "Qiro/WindowState/WindowState.h"

#include <QCoreApplication>
#include <clocale>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>
#include <QVariantMap>

namespace qiro {
namespace {

using Item = AccountMenuItem;
using test::ModelRig;

std::optional<Item> named(const char* name) {
    return name ? AccountMenuItems::itemNamed(QString::fromLatin1(name)) : std::nullopt;
}

TEST(AccountMenuItems, HighlightMovesWrapOverTheVisibleEntries) {
    const QList<Item> withoutUpdate = AccountMenuItems::visibleItems(false);
    const QList<Item> withUpdate = AccountMenuItems::visibleItems(true);
    ASSERT_EQ(withoutUpdate.size(), 12);
    ASSERT_EQ(withUpdate.size(), 13);
    struct Case {
        const char* from;
        int step;
        bool update;
        const char* to;
    };
    const Case cases[] = {
        {nullptr, 1, false, "settings"},      {nullptr, -1, false, "quit"},
        {"quit", 1, false, "settings"},       {"settings", -1, false, "quit"},
        {"quit", -1, false, "whatsNew"},      {"quit", -1, true, "restartToUpdate"},
        {"restartToUpdate", 1, false, "settings"},  // hidden: starts over
        {"briefs", 1, false, "activity"},
    };
    for (const Case& c : cases) {
        const auto moved =
            AccountMenuItems::movedHighlight(named(c.from), c.step, c.update ? withUpdate : withoutUpdate);
        EXPECT_EQ(moved, named(c.to)) << (c.from ? c.from : "none") << " " << c.step;
    }
    EXPECT_EQ(AccountMenuItems::movedHighlight(std::nullopt, 1, {}), std::nullopt);
}

TEST(AccountMenuItems, TitlesSymbolsAndShortcuts) {
    EXPECT_EQ(AccountMenuItems::title(Item::quit), QStringLiteral("Quit Kiv"));
    EXPECT_EQ(AccountMenuItems::shortcut(Item::settings), QStringLiteral("Ctrl+,"));
    EXPECT_EQ(AccountMenuItems::shortcut(Item::shortcuts), QStringLiteral("Ctrl+/"));
    EXPECT_EQ(AccountMenuItems::shortcut(Item::quit), QStringLiteral("Ctrl+Q"));
    EXPECT_EQ(AccountMenuItems::shortcut(Item::activity), std::nullopt);
    EXPECT_EQ(AccountMenuItems::symbolName(Item::connection), QString());
    EXPECT_EQ(AccountMenuItems::symbolName(Item::activity), QStringLiteral("clock"));
    for (const Item item : AccountMenuItems::allItems())
        EXPECT_EQ(AccountMenuItems::itemNamed(AccountMenuItems::name(item)), item);
}

class AccountMenuModelTest : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
    AccountMenu& menu = *model.accountMenu();
    int settingsShown = 0;

    void SetUp() override { model.windowState()->setShowSettings([this] { ++settingsShown; }); }
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return menu.handleAccountMenuKey(key, modifiers, nullptr);
    }
};

TEST_F(AccountMenuModelTest, KeysMoveTheHighlightAndPassOnWhatTheyDoNotTake) {
    struct Case {
        const char* from;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool consumed;
        const char* to;
        bool open;
    };
    const Case cases[] = {
        {nullptr, Qt::Key_Down, Qt::NoModifier, true, "settings", true},
        {nullptr, Qt::Key_Tab, Qt::NoModifier, true, "settings", true},
        {nullptr, Qt::Key_Up, Qt::NoModifier, true, "quit", true},
        {nullptr, Qt::Key_Backtab, Qt::ShiftModifier, true, "quit", true},
        {"quit", Qt::Key_Down, Qt::KeypadModifier, true, "settings", true},  // arrows carry the keypad flag
        {"access", Qt::Key_Right, Qt::NoModifier, true, "aboutMe", true},
        {"briefs", Qt::Key_Right, Qt::NoModifier, true, "access", true},
        {"access", Qt::Key_Left, Qt::NoModifier, true, "briefs", true},
        {"settings", Qt::Key_Left, Qt::NoModifier, true, "settings", true},  // consumed, nothing moves
        {nullptr, Qt::Key_Right, Qt::NoModifier, true, nullptr, true},
        {nullptr, Qt::Key_Return, Qt::NoModifier, true, nullptr, true},
        {"settings", Qt::Key_Tab, Qt::ControlModifier, false, "settings", true},
        {"settings", Qt::Key_Tab, Qt::AltModifier, false, "settings", true},
        {"settings", Qt::Key_Escape, Qt::ShiftModifier, false, "settings", true},
        {"settings", Qt::Key_A, Qt::NoModifier, false, "settings", true},
        {"settings", Qt::Key_Escape, Qt::NoModifier, true, nullptr, false},
    };
    for (const Case& c : cases) {
        menu.closeAccountMenu();
        menu.toggleAccountMenu();
        menu.setAccountMenuHighlight(named(c.from));
        EXPECT_EQ(key(c.key, c.modifiers), c.consumed) << c.key;
        EXPECT_EQ(menu.accountMenuHighlight(), named(c.to)) << c.key;
        EXPECT_EQ(menu.accountMenuPresented(), c.open) << c.key;
    }
    menu.closeAccountMenu();
    EXPECT_FALSE(key(Qt::Key_Down)) << "a closed menu takes no key";
}

TEST_F(AccountMenuModelTest, KeysOfAnotherWindowArePassedOn) {
    QWindow main;
    QWindow other;
    model.windowState()->setMainWindow(&main);
    menu.toggleAccountMenu();
    EXPECT_FALSE(menu.handleAccountMenuKey(Qt::Key_Down, Qt::NoModifier, &other));
    EXPECT_FALSE(menu.handleAccountMenuKey(Qt::Key_Down, Qt::NoModifier, nullptr));
    EXPECT_TRUE(menu.handleAccountMenuKey(Qt::Key_Down, Qt::NoModifier, &main));
    model.windowState()->setMainWindow(nullptr);
}

TEST_F(AccountMenuModelTest, OpeningClosesTheFiltersPanel) {
    // With the pane shown too: the sidebar, and the menu in it, stay in view.
    const QUuid task = rig.addTask(QStringLiteral("Open"));
    model.sidePane()->openTaskInPane(task);
    ASSERT_TRUE(model.sidePane()->paneShown());
    model.page()->setFiltersPresented(true);
    menu.toggleAccountMenu();
    EXPECT_TRUE(menu.accountMenuPresented());
    EXPECT_FALSE(model.page()->filtersPresented());
    EXPECT_EQ(menu.accountMenuHighlight(), std::nullopt);
    menu.toggleAccountMenu();
    EXPECT_FALSE(menu.accountMenuPresented());
    EXPECT_TRUE(model.sidePane()->paneShown());
}

TEST_F(AccountMenuModelTest, ChoosingClosesFirstAndActsOnALaterTurn) {
    menu.toggleAccountMenu();
    menu.setAccountMenuHighlight(Item::settings);
    EXPECT_TRUE(key(Qt::Key_Return));
    EXPECT_FALSE(menu.accountMenuPresented());
    EXPECT_EQ(settingsShown, 0) << "the entry runs after the closing";
    QCoreApplication::processEvents();
    EXPECT_EQ(settingsShown, 1);
    EXPECT_EQ(model.requests()->settingsSection(), std::nullopt);

    // Access raises the request even when the section already is Access.
    menu.chooseAccountMenuItem(Item::access);
    QCoreApplication::processEvents();
    const qint64 before = model.requests()->settingsSectionRequest();
    menu.chooseAccountMenuItem(Item::access);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.requests()->settingsSectionRequest(), before + 1);
    EXPECT_EQ(model.requests()->settingsSection(), SettingsSection::access);

    menu.chooseAccountMenuItem(Item::activity);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.activity()->activityScope(), QStringLiteral("all"));

    int quits = 0;
    menu.setAccountMenuAction(Item::quit, [&] { ++quits; });
    menu.chooseAccountMenuItem(Item::quit);
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);
    // Nothing here ever installs an update.
    menu.performAccountMenuItem(Item::restartToUpdate);
}

TEST_F(AccountMenuModelTest, BriefsOpenThePageProjectElseTheInbox) {
    const QUuid project = rig.addProject(QStringLiteral("Home"));
    const QUuid task = rig.addTask(QStringLiteral("Call"), std::nullopt, project);
    model.page()->setDestination(Destination::project(project));
    model.sidePane()->openTaskInPane(task);
    model.sidePane()->openBriefs();
    EXPECT_EQ(model.briefs()->briefOpen(), project);
    EXPECT_EQ(model.sidePane()->openTask(), std::nullopt);
    EXPECT_EQ(model.page()->destination(), Destination::project(project));

    model.sidePane()->closePane();
    model.page()->setDestination(Destination::fixed(Destination::Kind::today));
    model.sidePane()->openBriefs();
    EXPECT_EQ(model.page()->destination(), Destination::fixed(Destination::Kind::inbox));
    EXPECT_EQ(model.briefs()->briefOpen(), Project::inboxID());
    EXPECT_EQ(model.briefs()->briefTemplate(), std::nullopt);
}

TEST_F(AccountMenuModelTest, HoverSetsAndClearsOnlyItsOwnHighlight) {
    menu.toggleAccountMenu();
    menu.hoverAccountMenuItem(QStringLiteral("export"), true);
    EXPECT_EQ(menu.accountMenuHighlight(), Item::exportData);
    menu.hoverAccountMenuItem(QStringLiteral("export"), false);
    EXPECT_EQ(menu.accountMenuHighlight(), std::nullopt);
    menu.hoverAccountMenuItem(QStringLiteral("export"), true);
    key(Qt::Key_Down);  // the keyboard moves it on
    menu.hoverAccountMenuItem(QStringLiteral("export"), false);
    EXPECT_EQ(menu.accountMenuHighlight(), Item::backups);
}

TEST(AccountTexts, Tables) {
    struct Progress {
        std::int64_t done, total;
        const char* text;
    };
    for (const Progress& p : {Progress{0, 0, "Nothing due today"}, Progress{2, 5, "2 of 5 done today"},
                              Progress{0, 1, "0 of 1 done today"}})
        EXPECT_EQ(AccountTexts::todayProgressText(p.done, p.total), QString::fromUtf8(p.text));

    struct Name {
        const char* id;
        const char* name;
    };
    for (const Name& n : {Name{"anthropic/claude-haiku-5.5", "Haiku"}, Name{"anthropic/claude-sonnet-5.5", "Sonnet"},
                          Name{"llama3.2", "llama3.2"}, Name{"llama3.2:latest", "llama3.2"},
                          Name{"openai/gpt-5-mini", "gpt-5-mini"}, Name{"", ""}, Name{"claude-", "claude-"},
                          Name{"a//b/", "b"}})
        EXPECT_EQ(AccountTexts::shortModelName(QString::fromUtf8(n.id)), QString::fromUtf8(n.name)) << n.id;

    struct Spend {
        std::int64_t micros;
        const char* text;
    };
    for (const Spend& s : {Spend{0, "$0.00"}, Spend{1, "Under $0.01"}, Spend{4999, "Under $0.01"},
                           Spend{5000, "$0.01"}, Spend{1234567, "$1.23"}, Spend{500000, "$0.50"}})
        EXPECT_EQ(AccountTexts::spendText(s.micros), QString::fromUtf8(s.text)) << s.micros;

    EXPECT_EQ(AccountTexts::userNameFrom(QStringLiteral(" Ada Lovelace ,Room 1,,"), QStringLiteral("ada")),
              QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(AccountTexts::userNameFrom(QStringLiteral(",,,"), QStringLiteral("ada")), QStringLiteral("ada"));
    EXPECT_EQ(AccountTexts::avatarInitial(QString()), QStringLiteral("?"));
    EXPECT_EQ(AccountTexts::avatarInitial(QStringLiteral("émile")), QStringLiteral("É"));
}

TEST(AccountTexts, MoneyIgnoresTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(AccountTexts::spendText(1234567), QStringLiteral("$1.23"));
    EXPECT_EQ(AccountTexts::spendText(500000), QStringLiteral("$0.50"));
    std::setlocale(LC_NUMERIC, saved.c_str());
    QLocale::setDefault(before);
}

TEST(AccountTexts, ConnectionLines) {
    struct Case {
        AccountConnection connection;
        const char* line;
        const char* state;
    };
    const Case cases[] = {
        {{}, "Not connected", "none"},
        {{QStringLiteral("OpenRouter"), QStringLiteral("Haiku"), true}, "OpenRouter · Haiku · offline", "offline"},
        {{QStringLiteral("Ollama"), QStringLiteral("llama3.2"), false}, "Ollama · llama3.2 · connected", "connected"},
        {{QStringLiteral("Kiv server"), std::nullopt, false}, "Kiv server · connected", "connected"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.connection.line(), QString::fromUtf8(c.line));
        EXPECT_EQ(c.connection.stateName(), QString::fromUtf8(c.state));
    }
}

TEST_F(AccountMenuModelTest, PanelNamesTheConnectionInUse) {
    EXPECT_EQ(menu.accountConnection().line(), QStringLiteral("Not connected"));
    model.preferences()->setLocalModelName(QStringLiteral("llama3.2:latest"));
    EXPECT_EQ(menu.accountConnection().line(), QStringLiteral("Ollama · llama3.2 · connected"));
    const QVariantMap panel = menu.accountPanel();
    EXPECT_EQ(panel.value(QStringLiteral("progressText")).toString(), QStringLiteral("Nothing due today"));
    EXPECT_EQ(panel.value(QStringLiteral("spendText")).toString(), QStringLiteral("$0.00"));
    EXPECT_TRUE(panel.value(QStringLiteral("monthText")).toString().startsWith(QStringLiteral("Spent in ")));
}

}  // namespace
}  // namespace qiro
