// The one quit path: every way of quitting commits the completions still held,
// saves, and ends the event loop with 0; what could not be saved is said first.
// Closing the window hides it while a tray icon is shown, and its content is
// released after the delay.

#include "app/support/OwnerSaid.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/Shell/ShellState.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace qiro {
namespace {

using ::testing::HasSubstr;

class QuitTest : public test::ShellFixture {
protected:
    // A store file holding one open task.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(storeFolder));
        Store store(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
        const std::optional<TaskItem> task = store.quickAdd(QStringLiteral("Send the invoice"));
        ASSERT_TRUE(task);
        taskId = task->id();
        ASSERT_EQ(store.save(), Store::SaveOutcome::written);
    }

    std::unique_ptr<AppShell> startHolding(bool trayAvailable = false) { return startShell({}, trayAvailable); }

    // The test task's completion box clicked: a completion the model holds,
    // not yet in the store. Made in the same turn as what is checked after it,
    // so the hold cannot end first.
    void hold(AppShell& shell) {
        shell.model()->completion()->completeTask(taskId);
        EXPECT_TRUE(held(shell));
    }
    bool held(AppShell& shell) const {
        const std::optional<TaskItem> task = shell.store()->task(taskId);
        return shell.model()->completion()->isPendingCompletion(taskId) && task && !task->isCompleted();
    }

    // Whether the task is completed in the file, read by a fresh store.
    bool completedOnDisk() {
        Store store(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
        const std::optional<TaskItem> task = store.task(taskId);
        return task && task->isCompleted();
    }

    QUuid taskId;
};

TEST_F(QuitTest, EveryWayOfQuittingCommitsSavesAndEndsWithZero) {
    struct Case {
        const char* name;
        bool tray;
        std::function<void(AppShell&, test::FakePlatform&)> quit;
    };
    const Case cases[] = {
        {"Ctrl+Q", false,
         [](AppShell& shell, test::FakePlatform&) {
             QTest::keyClick(shell.mainWindow(), Qt::Key_Q, Qt::ControlModifier);
         }},
        {"the tray's Quit", true, [](AppShell&, test::FakePlatform& fakes) { fakes.tray->chooseQuit(); }},
        {"SIGTERM", false, [](AppShell&, test::FakePlatform&) { ::raise(SIGTERM); }},
        {"SIGINT", false, [](AppShell&, test::FakePlatform&) { ::raise(SIGINT); }},
        {"SIGHUP", false, [](AppShell&, test::FakePlatform&) { ::raise(SIGHUP); }},
        {"two signals in a row", false,
         [](AppShell&, test::FakePlatform&) {
             ::raise(SIGTERM);
             ::raise(SIGINT);
         }},
        {"closing the window without a tray", false,
         [](AppShell& shell, test::FakePlatform&) { shell.mainWindow()->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto shell = startHolding(c.tray);
        QQuickWindow* window = shell->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        if (c.tray)
            shell->afterFirstFrame();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        QTimer::singleShot(0, shell.get(), [&] {
            hold(*shell);
            c.quit(*shell, fakes);
        });
        EXPECT_EQ(runUntilQuit(), 0);
        EXPECT_FALSE(held(*shell)) << "committed by the quit";
        shell.reset();
        EXPECT_TRUE(completedOnDisk());
    }
}

// A Kiv reply still waiting for its change's write when Qiro quits is in the
// transcript the next start shows.
TEST_F(QuitTest, AReplyWaitingForItsWriteIsInTheSavedTranscript) {
    auto shell = startHolding();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
    TalkOperation p1(AppCommandRegistry::Action::taskPriority, TalkOperation::Scope::named,
                     QStringLiteral("Send the invoice"), QString());
    p1.number = 1;
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.origin = TalkIntent::Origin::modelReply;
    intent.operations = {p1};
    // The step and the quit in one turn: the write's outcome cannot come first.
    QTimer::singleShot(0, shell.get(), [&] {
        talkDispatcher(*shell->model())
            ->applyToolCalls(intent, test::ownerSaid(*shell->model(), QStringLiteral("make send the invoice p1")),
                             false, std::nullopt, false, nullptr, std::nullopt);
        EXPECT_TRUE(shell->model()->talk()->replyWaiting());
        shell->quit(AppShell::QuitSource::command);
    });
    EXPECT_EQ(runUntilQuit(), 0);
    shell.reset();

    auto again = startHolding();
    const QList<TalkMessage>& messages = again->model()->talk()->archive().messages;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 10000))
        << "the transcript was saved without the reply";
    EXPECT_FALSE(messages.last().owner);
    EXPECT_TRUE(messages.last().effect) << messages.last().text.toStdString();
    EXPECT_NE(messages.last().text, QString::fromUtf16(TalkTools::kNotSaved));
    const std::optional<TaskItem> task = again->store()->task(taskId);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->priority(), Priority::p1);
}

TEST_F(QuitTest, ClosingTheWindowWithATrayHidesItAndReleasesItsContentLater) {
    test::ScopedEnv releaseAfter("QIRO_RELEASE_AFTER", QByteArray("0"));
    auto shell = startHolding(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
    shell->afterFirstFrame();
    ASSERT_TRUE(fakes.tray->isShown());

    hold(*shell);
    shell->mainWindow()->close();
    EXPECT_FALSE(shell->isQuitting());
    EXPECT_TRUE(held(*shell)) << "the quit path did not run";
    ASSERT_NE(shell->mainWindow(), nullptr);
    EXPECT_FALSE(shell->mainWindow()->isVisible());
    EXPECT_EVENTUALLY_EQ(shell->mainWindow(), nullptr);

    // Any way back builds it again.
    fakes.presented->clear();
    fakes.tray->chooseShow();
    ASSERT_NE(shell->mainWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
    EXPECT_THAT(*fakes.presented, ::testing::ElementsAre(true));
    EXPECT_NE(findItem(*shell->mainWindow(), QStringLiteral("sidebarDestinations")), nullptr);
}

TEST_F(QuitTest, ShowingTheWindowBeforeTheDelayKeepsItsContent) {
    test::ScopedEnv releaseAfter("QIRO_RELEASE_AFTER", QByteArray("0"));
    auto shell = startHolding(true);
    shell->afterFirstFrame();
    QQuickWindow* window = shell->mainWindow();
    window->close();
    shell->showWindow(true);
    // The release was due on the next turn of the event loop; it must not come.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(shell->mainWindow(), window);
    EXPECT_TRUE(window->isVisible());
}

// Saving is paused (the store file could not be read) and the owner changed
// something: the change goes to a recovery file, and quitting says where and
// waits for the owner: Escape keeps Qiro open, "Quit anyway" quits.
TEST_F(QuitTest, WhatCouldNotBeSavedIsSaidBeforeQuittingAndQiroWaitsForTheOwner) {
    QFile::remove(storeFolder + QStringLiteral("/store.sqlite"));
    {
        QFile file(storeFolder + QStringLiteral("/store.sqlite"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database, but long enough to be taken for a file that holds one");
    }
    auto shell = startHolding();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(shell->store()->savingDisabled());
    ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Made while saving is paused")));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QTimer::singleShot(0, shell.get(), [&] {
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QQuickItem* text = findItem(*window, QStringLiteral("kivDialogMessage"));
        EXPECT_NE(text, nullptr);
        if (text) {
            EXPECT_TRUE(text->isVisible());
            EXPECT_EQ(text->property("text").toString(), shell->shellState()->quitNotice());
        }
        EXPECT_THAT(shell->shellState()->quitNotice().toStdString(), HasSubstr("recovered"));
        shoot(*shell, QStringLiteral("quit-notice"));
        // Escape is "Keep Qiro open".
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shell->shellState()->quitNotice().isEmpty(); }, 5000));
        EXPECT_FALSE(shell->isQuitting());
        // Asked again, the owner quits anyway.
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QQuickItem* quitAnyway = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            quitAnyway = findItem(*window, QStringLiteral("quitNoticeQuitAnyway"));
            return quitAnyway && quitAnyway->isVisible();
        }, 5000));
        if (quitAnyway) {
            const QPointF centre = quitAnyway->mapToScene(QPointF(quitAnyway->width() / 2, quitAnyway->height() / 2));
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        }
    });
    EXPECT_EQ(runUntilQuit(), 0);
    EXPECT_TRUE(shell->shellState()->quitNotice().isEmpty());
}

TEST_F(QuitTest, ASignalWritesWhatCouldNotBeSavedToStandardError) {
    {
        QFile file(storeFolder + QStringLiteral("/store.sqlite"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a database, but long enough to be taken for a file that holds one");
    }
    auto shell = startHolding();
    ASSERT_TRUE(shell->store()->quickAdd(QStringLiteral("Made while saving is paused")));

    ::testing::internal::CaptureStderr();
    QTimer::singleShot(0, shell.get(), [] { ::raise(SIGTERM); });
    EXPECT_EQ(runUntilQuit(), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("qiro: "));
    EXPECT_THAT(err, HasSubstr("recovered"));
    EXPECT_TRUE(shell->shellState()->quitNotice().isEmpty());
}

// Hand-offs that could not be written keep Qiro open: the owner is asked to
// try again, and nothing else of the quit path has run yet.
TEST_F(QuitTest, UnsavedHandOffsKeepQiroOpenUntilTheNextTry) {
    auto shell = startHolding();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The model's steps, but a hand-off journal that cannot be written until told.
    struct UnsavedHandoffs final : ShellSteps {
        std::unique_ptr<ShellSteps> real;
        bool saved = false;
        std::optional<QString> flushHandoffs() override {
            if (saved)
                return real->flushHandoffs();
            return QStringLiteral("Couldn't save the hand-offs. Please try quitting again.");
        }
        void attachCalendar() override { real->attachCalendar(); }
        void makePaletteModel() override { real->makePaletteModel(); }
        void resumeDirectRuns() override { real->resumeDirectRuns(); }
        void loadRouterKey() override { real->loadRouterKey(); }
        void startAgentPerformanceFixture() override { real->startAgentPerformanceFixture(); }
    };
    auto steps = std::make_unique<UnsavedHandoffs>();
    steps->real = shell->takeSteps();
    bool& handoffsSaved = steps->saved;
    shell->setSteps(std::move(steps));

    hold(*shell);
    shell->quit(AppShell::QuitSource::command);
    EXPECT_EQ(shell->shellState()->quitNotice(), QStringLiteral("Couldn't save the hand-offs. Please try quitting again."));
    EXPECT_TRUE(held(*shell)) << "nothing else of the quit path ran";
    shell->shellState()->dismissQuitNotice();
    EXPECT_FALSE(shell->isQuitting());

    handoffsSaved = true;
    QTimer::singleShot(0, shell.get(), [&] { shell->quit(AppShell::QuitSource::command); });
    EXPECT_EQ(runUntilQuit(), 0);
    shell.reset();
    EXPECT_TRUE(completedOnDisk());
}

}  // namespace
}  // namespace qiro
