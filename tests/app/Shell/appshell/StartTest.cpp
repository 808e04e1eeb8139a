// Start-up on a real store file: a new store, an unreadable one, a refused one,
// and the completions a previous run left pending.

#include "app/support/ShellFixture.h"

#include "Qiro/Shell/ShellState.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace qiro {
namespace {

using ::testing::HasSubstr;

class StartTest : public test::ShellFixture {
protected:
    QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(StartTest, ANewStoreIsCreatedAndNoNoticeShows) {
    auto shell = startShell();

    ASSERT_NE(shell->store(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(storeFolder + QStringLiteral("/store.sqlite")));
    EXPECT_FALSE(shell->store()->storageError().has_value());
    // The notice is made only when there is something to say.
    QQuickItem* notice = findItem(*shell->mainWindow(), QStringLiteral("storageNotice"));
    EXPECT_TRUE(notice == nullptr || !notice->isVisible());
}

// The store opens empty, keeps a copy of the file and pauses saving; the
// window says so at its top, above the columns, for as long as it is so.
TEST_F(StartTest, AnUnreadableStoreShowsItsSentenceAtTheTopAndKeepsACopy) {
    ASSERT_TRUE(QDir().mkpath(storeFolder));
    const QString database = storeFolder + QStringLiteral("/store.sqlite");
    const QByteArray garbage("this is not a database, and it is long enough to look like one......");
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }

    auto shell = startShell();
    QQuickWindow* window = shell->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    const QString sentence = shell->store()->storageErrorText();
    EXPECT_EQ(shell->shellState()->storageError(), sentence);
    EXPECT_THAT(sentence.toStdString(), HasSubstr("Saving is paused"));
    QQuickItem* notice = findItem(*window, QStringLiteral("storageNotice"));
    QQuickItem* text = findItem(*window, QStringLiteral("storageNoticeText"));
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(text->property("text").toString(), sentence);
    EXPECT_EQ(notice->mapToScene(QPointF(0, 0)).y(), 0);
    QQuickItem* sidebar = findItem(*window, QStringLiteral("sidebarDestinations"));
    ASSERT_NE(sidebar, nullptr);
    EXPECT_GE(sidebar->mapToScene(QPointF(0, 0)).y(), notice->height());

    shoot(*shell, QStringLiteral("storage-notice"));

    EXPECT_EQ(readFile(database), garbage);
    const QStringList copies = QDir(storeFolder).entryList({QStringLiteral("*unreadable*")}, QDir::Files);
    EXPECT_EQ(copies.size(), 1) << copies.join(u' ').toStdString();

    // The notice follows the store's error: when it clears, the strip goes.
    shell->shellState()->setStorageError({});
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(StartTest, ARefusedStoreFileStopsTheStartWithTheStoresSentence) {
    auto shell = makeShell();
    auto disk = std::make_shared<InMemoryDisk>();
    shell->setStoreOpener(std::make_shared<InMemoryOpener>(disk, QSet<QString>{storeFile}));
    try {
        shell->start();
        FAIL() << "a refused store file must stop the start";
    } catch (const Error& error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Kiv can't open this task file here."));
    }
    EXPECT_EQ(shell->mainWindow(), nullptr);
    EXPECT_TRUE(fakes.presented->empty());
}

// A completion that was still held when the last run ended is committed at
// the next start, before anything else sees the store.
TEST_F(StartTest, CompletionsLeftPendingByTheLastRunAreCommittedAtStart) {
    ASSERT_TRUE(QDir().mkpath(storeFolder));
    QUuid id;
    {
        Store store(storeFile, CivilCalendar(QStringLiteral("UTC")), std::make_shared<FileStoreOpener>());
        const std::optional<TaskItem> task = store.quickAdd(QStringLiteral("Water the plants"));
        ASSERT_TRUE(task);
        id = task->id();
        ASSERT_EQ(store.save(), Store::SaveOutcome::written);
        store.journalPendingCompletions({{id, startTime()}});
        Store::writerSync([] {});
    }

    auto shell = startShell();

    const std::optional<TaskItem> task = shell->store()->task(id);
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->isCompleted());
}

TEST_F(StartTest, TheViewPreferencesFileSitsBesideTheStoreExceptWhenMeasuring) {
    auto shell = makeShell();
    shell->start();
    EXPECT_EQ(shell->viewPreferencesFile(), storeFolder + QStringLiteral("/store.views.json"));

    shell.reset();
    auto measuring = makeShell({QStringLiteral("--measure-launch")});
    measuring->start();
    EXPECT_EQ(measuring->viewPreferencesFile(), std::nullopt);
}

}  // namespace
}  // namespace qiro
