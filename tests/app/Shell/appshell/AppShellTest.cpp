// The application shell end to end, offscreen: the store folder it prepares,
// the window it loads and shows, and how a launch switch changes that.

#include "app/support/ShellFixture.h"

#include "Qiro/Model/TalkWiring.h"
#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/ActivityLog/ActivityRows.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/Shell/AppShell.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/Destination.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace qiro {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AppShellTest : public test::ShellFixture {
protected:
    // The sidebar rows, top to bottom, by title.
    static std::vector<QQuickItem*> sidebarRows(QQuickWindow& window) {
        std::vector<QQuickItem*> rows;
        QQuickItem* column = findItem(window, QStringLiteral("sidebarDestinations"));
        if (!column)
            return rows;
        // A row may sit in a holder (the Inbox's, under its landing wash).
        for (QQuickItem* child : column->childItems()) {
            if (child->isVisible() && child->property("symbol").isValid())
                rows.push_back(child);
            for (QQuickItem* inner : child->childItems())
                if (inner->property("symbol").isValid())
                    rows.push_back(inner);
        }
        return rows;
    }

    static QString pageTitle(QQuickWindow& window) {
        QQuickItem* title = findItem(window, QStringLiteral("pageHeaderTitle"));
        return title ? title->property("text").toString() : QString();
    }

    std::shared_ptr<std::vector<bool>>& presented = fakes.presented;
};

TEST_F(AppShellTest, OpensTheMainWindowTitledQiro) {
    returningUser();
    auto shell = startShell();

    QQuickWindow* window = shell->mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("Qiro"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->isVisible());
    // The page the model opens with.
    const QString expected = shell->model()->page()->pageTitle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageTitle(*window) == expected; })) << pageTitle(*window).toStdString();
}

TEST_F(AppShellTest, KivsSettingsAndActivityToolsReachTheWindowsOwnFlows) {
    returningUser();
    auto shell = startShell();
    AppModel& model = *shell->model();
    TalkTools* tools = talkDispatcher(model);
    ASSERT_NE(tools, nullptr);
    TalkAppServices& services = tools->services();
    for (const auto& [name, set] : {std::pair{"exportData", bool(services.exportData)},
                                    std::pair{"importData", bool(services.importData)},
                                    std::pair{"restoreBackup", bool(services.restoreBackup)},
                                    std::pair{"exportProjectMarkdown", bool(services.exportProjectMarkdown)}})
        EXPECT_TRUE(set) << name;

    const QUuid project = QUuid::createUuid();
    ASSERT_TRUE(services.showActivity);
    services.showActivity({TalkActivityScope::Kind::project, project});
    EXPECT_EQ(model.activity()->activityScope(), ActivityScope::project(project).text());
    services.showActivity({});
    EXPECT_EQ(model.activity()->activityScope(), ActivityScope::all().text());

    ASSERT_TRUE(services.applyOpenAtLogin);
    const bool before = model.display().openAtLogin();
    services.applyOpenAtLogin(!before);
    EXPECT_EQ(model.display().openAtLogin(), !before) << "the same path as the settings toggle";
}

TEST_F(AppShellTest, AFirstLaunchOnAnEmptyStoreOpensTheStartPage) {
    auto shell = startShell();
    EXPECT_EQ(shell->model()->page()->destination().kind(), Destination::Kind::start);
    ASSERT_TRUE(shell->model()->onboarding()->startProgress().has_value());
}

// The start page in the real window: the first task typed into it moves the
// flow to the doors, and Escape (taken by the page's key filter) goes on to
// giving that task.
TEST_F(AppShellTest, TheStartPageTakesTheFirstTaskInTheWindow) {
    auto shell = startShell();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    Onboarding& onboarding = *shell->model()->onboarding();
    ASSERT_NE(onboarding.flow(), nullptr);
    const auto shown = [window](const char* name) {
        return test::findVisibleItem(window->contentItem(), QString::fromLatin1(name));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("startAddField") && shown("startAddField")->hasActiveFocus(); }));

    for (const char c : QByteArrayLiteral("Call Dad"))
        QTest::keyClick(window, c);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("startDoors") != nullptr; }));
    EXPECT_EQ(onboarding.flow()->step(), StartFlow::Step::doors);
    ASSERT_TRUE(onboarding.startTask().has_value());
    EXPECT_EQ(onboarding.startTask()->content(), QStringLiteral("Call Dad"));

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("startGiveRow") != nullptr; }));
    EXPECT_EQ(onboarding.flow()->step(), StartFlow::Step::give);
    EXPECT_EQ(shell->model()->page()->destination().kind(), Destination::Kind::start);
}

// After the first task, a new user without a model sees a way on that is no
// provider: "Skip for now", by click or by Tab and Return, lands on the Inbox
// with that task in it.
class SkipForNow : public AppShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SkipForNow, LeavesTheDoorsForTheInbox) {
    const bool byKeys = GetParam();
    std::unique_ptr<AppShell> shell = startShell();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto shown = [window](const char* name) {
        return test::findVisibleItem(window->contentItem(), QString::fromLatin1(name));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("startAddField") && shown("startAddField")->hasActiveFocus(); }));
    for (const char c : QByteArrayLiteral("Call Dad"))
        QTest::keyClick(window, c);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("startSkip") != nullptr; }));
    QQuickItem* skip = shown("startSkip");
    EXPECT_EQ(skip->property("text").toString(), QStringLiteral("Skip for now"));
    const QRectF onScreen = skip->mapRectToScene(QRectF(0, 0, skip->width(), skip->height()));
    EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(onScreen)) << "in view";

    if (byKeys) {
        for (int i = 0; i < 40 && !skip->hasActiveFocus(); ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        ASSERT_TRUE(skip->hasActiveFocus()) << "Tab reaches it";
        EXPECT_TRUE(skip->property("visualFocus").toBool()) << "and shows it has the keyboard";
        EXPECT_EQ(shown("answerChipReturn"), nullptr) << "no door shows Return chooses it now";
        shoot(*shell, QStringLiteral("start-doors-skip"));
        QTest::keyClick(window, Qt::Key_Return);
    } else {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onScreen.center().toPoint());
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shell->model()->page()->destination().kind() == Destination::Kind::inbox; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageTitle(*window) == QStringLiteral("Inbox"); }, 5000));
    EXPECT_EQ(shell->model()->store().snapshot().tasks.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(ClickOrKeys, SkipForNow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Keys" : "Click");
                         });

TEST_F(AppShellTest, SidebarListsTheFixedDestinationsInOrder) {
    returningUser();
    auto shell = startShell();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));

    QStringList titles;
    for (QQuickItem* row : sidebarRows(*shell->mainWindow()))
        titles << row->property("title").toString();
    EXPECT_THAT(titles, ElementsAre("Search", "Inbox", "Today", "Upcoming"));
}

TEST_F(AppShellTest, ClickingASidebarRowRetitlesThePage) {
    auto shell = startShell();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QQuickItem* upcoming = nullptr;
    for (QQuickItem* row : sidebarRows(*window)) {
        if (row->property("title").toString() == QStringLiteral("Upcoming"))
            upcoming = row;
    }
    ASSERT_NE(upcoming, nullptr);
    const QPointF centre = upcoming->mapToScene(QPointF(upcoming->width() / 2, upcoming->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());

    EXPECT_TRUE(QTest::qWaitFor([&] { return pageTitle(*window) == QStringLiteral("Upcoming"); }))
        << pageTitle(*window).toStdString();
    EXPECT_TRUE(upcoming->property("selected").toBool());
}

// Straight after a page is picked with the mouse, the arrow keys walk its
// tasks: nothing else holds the keyboard in the real window.
TEST_F(AppShellTest, ArrowKeysWalkThePagePickedInTheSidebar) {
    returningUser();
    auto shell = startShell();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (const char* title : {"Buy milk", "Call the bank", "Water the plants"})
        ASSERT_TRUE(shell->store()->quickAdd(QString::fromLatin1(title)));
    QQuickItem* inbox = findItem(*window, QStringLiteral("sidebarInbox"));
    ASSERT_NE(inbox, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      inbox->mapToScene(QPointF(inbox->width() / 2, inbox->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageTitle(*window) == QStringLiteral("Inbox"); }));
    AppModel& model = *shell->model();
    const QList<QUuid> order = model.pageTaskOrder();
    ASSERT_EQ(order.size(), 3);
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(model.selection()->selectedTask(), std::optional<QUuid>(order.at(0)));
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(model.selection()->selectedTask(), std::optional<QUuid>(order.at(1)));
}

// The frame paints its columns from the tokens and repaints when the
// appearance flips: sidebar, divider, page.
TEST_F(AppShellTest, ColumnsFollowTheAppearance) {
    auto shell = startShell();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    Tokens* tokens = shell->tokens();
    ASSERT_NE(tokens, nullptr);

    const int bottom = window->height() - 4;
    const int sidebarX = int(Tokens::sidebarWidth()) / 2;
    const int dividerX = int(Tokens::sidebarWidth());
    const int pageX = window->width() - 4;

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        tokens->setDark(dark);
        const QImage frame = window->grabWindow();
        ASSERT_FALSE(frame.isNull());
        EXPECT_EQ(frame.pixelColor(sidebarX, bottom).rgb(), Tokens::base(Tokens::Base::Background, dark).rgb());
        EXPECT_EQ(frame.pixelColor(dividerX, bottom).rgb(), Tokens::base(Tokens::Base::Hairline, dark).rgb());
        EXPECT_EQ(frame.pixelColor(pageX, bottom).rgb(), Tokens::base(Tokens::Base::DeepBackground, dark).rgb());
    }
}

TEST_F(AppShellTest, LaunchSwitchesDecideWhetherTheWindowTakesTheFocus) {
    struct Case {
        const char* name;
        QStringList arguments;
        bool activates;
    };
    const Case cases[] = {
        {"plain start", {}, true},
        {"background", {QStringLiteral("--background")}, false},
        {"launch measurement", {QStringLiteral("--measure-launch")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presented->clear();
        auto shell = startShell(c.arguments);
        EXPECT_THAT(*presented, ElementsAre(c.activates));
        EXPECT_TRUE(shell->mainWindow()->isVisible());
    }
}

TEST_F(AppShellTest, CreatesAMissingStoreFolderChosenWithQiroStore) {
    ASSERT_FALSE(QFileInfo::exists(storeFolder));

    auto shell = startShell();

    EXPECT_TRUE(QFileInfo(storeFolder).isDir());
    EXPECT_EQ(shell->storeLocation().folder, QDir::cleanPath(storeFolder));
    EXPECT_FALSE(shell->storeLocation().isDefault);
}

TEST_F(AppShellTest, CreatesTheDefaultStoreFolderForTheOwnerOnly) {
    test::ScopedEnv noStore("QIRO_STORE", std::nullopt);
    const QString dataHome = scratch.filePath(QStringLiteral("data"));
    test::ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(dataHome));

    auto shell = startShell();

    const QString folder = dataHome + QStringLiteral("/Qiro");
    EXPECT_TRUE(shell->storeLocation().isDefault);
    ASSERT_TRUE(QFileInfo(folder).isDir());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST_F(AppShellTest, AStoreFolderTakenByAFileStopsTheStartWithOneSentence) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(storeFolder).path()));
    QFile blocker(storeFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto shell = makeShell();
    try {
        shell->start();
        FAIL() << "start() should refuse a store folder that is a file";
    } catch (const Error& error) {
        EXPECT_THAT(error.userMessage().toStdString(), HasSubstr("couldn't create the folder for your tasks"));
        EXPECT_THAT(error.userMessage().toStdString(), HasSubstr(storeFolder.toStdString()));
    }
    EXPECT_EQ(shell->mainWindow(), nullptr);
    EXPECT_TRUE(presented->empty());
    EXPECT_TRUE(QFileInfo(storeFolder).isFile());
}

}  // namespace
}  // namespace qiro
