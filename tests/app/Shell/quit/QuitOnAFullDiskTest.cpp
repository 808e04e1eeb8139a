// Quitting through the real shell while the store's disk is full (FullDisk:
// writes fail with ENOSPC once the room is gone): the window says so where the
// owner acts, "Save again" is on the banner and in the main menu, Ctrl+Q asks
// "Keep Qiro open" or "Quit anyway" after saying what quitting keeps aside or
// loses, and a recovery file written at quit is offered at the next start.

#include "app/support/ShellFixture.h"
#include "support/FullDisk.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Shell/ShellState.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

namespace qiro {
namespace {

using ::testing::HasSubstr;

constexpr qint64 kRoomy = qint64(1) << 30;
constexpr int kPatience = 20000;

class QuitOnAFullDisk : public test::ShellFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(storeFolder));
        returningUser();
        disk = std::make_unique<test::FullDisk>(storeFolder, kRoomy);
    }

    // A shell on the full disk; `recoveryFits`: the store's own small files
    // still find room when the store file does not.
    std::unique_ptr<AppShell> start(bool recoveryFits) {
        auto shell = makeShell();
        shell->setStoreOpener(disk->opener());
        if (!recoveryFits)
            shell->setStoreFiles(disk->files());
        shell->start();
        QQuickWindow* window = shell->mainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return shell;
    }
    // A quick add through the capture panel, as the owner types it.
    static void add(AppShell& shell, const QString& line) {
        AppModel& model = *shell.model();
        model.capture()->makeCapturePalette();
        model.capture()->presentCapturePanel();
        model.capture()->palette()->setText(line);
        ASSERT_TRUE(model.capture()->addFromPalette(true));
    }
    static void settle(Store& store) {
        (void)QTest::qWaitFor([&] { return store.writesInFlight() == 0 && !store.saveScheduled(); }, kPatience);
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }
    static void click(QQuickWindow& window, QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->isVisible() && item->width() > 0; }, kPatience));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    static bool shown(QQuickWindow& window, const char* name) {
        QQuickItem* item = findItem(window, QString::fromLatin1(name));
        return item && item->isVisible();
    }
    // The words of the toast card on screen (the newest card, not one leaving).
    static QString toastOnScreen(QQuickWindow& window) {
        QString text;
        std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("undoToastCard") && !item->property("leaving").toBool())
                text = item->property("text").toString();
            for (QQuickItem* child : item->childItems())
                look(child);
        };
        look(window.contentItem());
        return text;
    }
    QStringList titlesOnDisk() {
        const qint64 room = disk->free();
        disk->setFree(kRoomy);
        QStringList titles;
        {
            Store reader(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
            for (const TaskItem& t : reader.snapshot().tasks)
                titles << t.content();
        }
        disk->setFree(room);
        titles.sort();
        return titles;
    }

    std::unique_ptr<test::FullDisk> disk;
};

TEST_F(QuitOnAFullDisk, QuittingAsksAndSaysWhatWillBeLostAndSaveAgainWritesOnceThereIsRoom) {
    auto shell = start(/*recoveryFits=*/false);
    QQuickWindow& window = *shell->mainWindow();
    Store& store = *shell->store();
    add(*shell, QStringLiteral("Pay rent"));
    settle(store);

    disk->setFree(0);
    add(*shell, QStringLiteral("Buy milk"));
    settle(store);
    // Said where the owner acts: the banner, with its button, and the toast
    // on screen, whose words change once the write has failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "storageNoticeSaveAgain"); }, kPatience));
    EXPECT_THAT(shell->shellState()->storageError().toStdString(),
                HasSubstr("Qiro couldn't save your latest changes. Keep Qiro open"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toastOnScreen(window) == QStringLiteral("Added to Inbox. Not saved yet."); },
                                kPatience))
        << toastOnScreen(window).toStdString();
    for (const char* title : {"Call Dad", "Book flights"})
        add(*shell, QString::fromLatin1(title));
    settle(store);
    EXPECT_EQ(shell->model()->undoToasts()->undoToast()->text, QStringLiteral("Added to Inbox. Not saved yet."));
    shoot(*shell, QStringLiteral("storage-notice-full-disk"));

    // Ctrl+Q: the dialog says what quitting loses and offers both answers.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "quitNoticeKeepOpen"); }, kPatience));
    EXPECT_TRUE(shown(window, "quitNoticeQuitAnyway"));
    EXPECT_FALSE(shown(window, "quitNoticeClose"));
    EXPECT_THAT(shell->shellState()->quitNotice().toStdString(), HasSubstr("your changes to 3 tasks since"));
    EXPECT_THAT(shell->shellState()->quitNotice().toStdString(), HasSubstr("will be lost"));
    shoot(*shell, QStringLiteral("quit-full-disk"));

    // "Keep Qiro open": nothing quits, and the owner can try again.
    click(window, findItem(window, QStringLiteral("quitNoticeKeepOpen")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->shellState()->quitNotice().isEmpty(); }, kPatience));
    EXPECT_FALSE(shell->isQuitting());
    EXPECT_TRUE(window.isVisible());

    // Room again: "Save again" on the banner writes everything at once.
    disk->setFree(kRoomy);
    click(window, findItem(window, QStringLiteral("storageNoticeSaveAgain")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell->shellState()->storageError().isEmpty(); }, kPatience));
    EXPECT_FALSE(shown(window, "storageNotice"));
    EXPECT_EQ(titlesOnDisk(), (QStringList{"Book flights", "Buy milk", "Call Dad", "Pay rent"}));

    // Full again, and this time the owner quits anyway: exactly what was said is lost.
    disk->setFree(0);
    add(*shell, QStringLiteral("Water the plants"));
    settle(store);
    QTimer::singleShot(0, shell.get(), [&] {
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(window, "quitNoticeQuitAnyway"); }, kPatience));
        EXPECT_THAT(shell->shellState()->quitNotice().toStdString(), HasSubstr("your changes to 1 task since"));
        click(window, findItem(window, QStringLiteral("quitNoticeQuitAnyway")));
    });
    EXPECT_EQ(runUntilQuit(), 0);
    shell.reset();
    EXPECT_EQ(titlesOnDisk(), (QStringList{"Book flights", "Buy milk", "Call Dad", "Pay rent"}));
}

TEST_F(QuitOnAFullDisk, TheMainMenuOffersSaveAgainWhileChangesAreUnsaved) {
    auto shell = start(/*recoveryFits=*/false);
    QQuickWindow& window = *shell->mainWindow();
    QQuickItem* menu = findItem(window, QStringLiteral("mainMenu"));
    ASSERT_NE(menu, nullptr);
    const auto openMenu = [&] {
        click(window, menu);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("open").toBool(); }, kPatience));
    };
    openMenu();
    EXPECT_FALSE(shown(window, "menu.saveAgain")) << "nothing to save again";
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("open").toBool(); }, kPatience));

    disk->setFree(0);
    add(*shell, QStringLiteral("Buy milk"));
    settle(*shell->store());
    ASSERT_TRUE(shell->store()->saveFailed());
    disk->setFree(kRoomy);
    openMenu();
    ASSERT_TRUE(shown(window, "menu.saveAgain"));
    click(window, findItem(window, QStringLiteral("menu.saveAgain")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell->store()->saveFailed(); }, kPatience));
    EXPECT_EQ(titlesOnDisk(), QStringList{QStringLiteral("Buy milk")});
}

TEST_F(QuitOnAFullDisk, WhatQuittingKeptAsideIsOfferedAtTheNextStartAndComesBackOnce) {
    auto shell = start(/*recoveryFits=*/true);
    QQuickWindow* window = shell->mainWindow();
    add(*shell, QStringLiteral("Pay rent"));
    settle(*shell->store());
    disk->setFree(0);
    add(*shell, QStringLiteral("Buy milk"));
    settle(*shell->store());
    QTimer::singleShot(0, shell.get(), [&] {
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(*window, "quitNoticeQuitAnyway"); }, kPatience));
        const std::string notice = shell->shellState()->quitNotice().toStdString();
        EXPECT_THAT(notice, HasSubstr("kept them in store.json.recovered-"));
        EXPECT_THAT(notice, HasSubstr("Nothing is lost if you quit now"));
        shoot(*shell, QStringLiteral("quit-recovery-kept"));
        click(*window, findItem(*window, QStringLiteral("quitNoticeQuitAnyway")));
    });
    EXPECT_EQ(runUntilQuit(), 0);
    shell.reset();
    EXPECT_EQ(titlesOnDisk(), QStringList{QStringLiteral("Pay rent")});

    // The next start, with room again: one sentence, one button.
    disk->setFree(kRoomy);
    shell = start(/*recoveryFits=*/true);
    window = shell->mainWindow();
    const QString strip = QStringLiteral("notice.recoveredChanges");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(*window, strip.toLatin1().constData()); }, kPatience));
    QQuickItem* offer = findItem(*window, strip);
    QQuickItem* text = test::findItem(offer, QStringLiteral("noticeText"));
    ASSERT_NE(text, nullptr);
    EXPECT_THAT(text->property("text").toString().toStdString(),
                ::testing::MatchesRegex("Qiro couldn't save some changes on .* and kept them aside\\."));
    QQuickItem* action = test::findItem(offer, QStringLiteral("noticeAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->property("text").toString(), QStringLiteral("Bring them back"));
    shoot(*shell, QStringLiteral("recovery-offer"));

    click(*window, action);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(*window, strip.toLatin1().constData()); }, kPatience));
    QStringList titles;
    for (const TaskItem& t : shell->store()->snapshot().tasks)
        titles << t.content();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Buy milk", "Pay rent"})) << "brought back once, no copies";
    EXPECT_EQ(shell->model()->undoToasts()->undoToast()->text, QStringLiteral("Brought back the changes Qiro kept"));
    EXPECT_EQ(titlesOnDisk(), titles);
    EXPECT_TRUE(QDir(storeFolder).entryList({QStringLiteral("store.json.recovered-*")}, QDir::Files)
                    .filter(QRegularExpression(QStringLiteral("-[0-9A-F-]{36}\\.json$")))
                    .isEmpty())
        << "a file brought back is offered no more";
}

}  // namespace
}  // namespace qiro
