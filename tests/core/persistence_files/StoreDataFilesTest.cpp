// The store's data-file operations on a real store folder: the export and its
// guard against the store's own files, backups on request, and the import of
// a document as copies.

#include "FilesTestSupport.h"
#include "support/SnapshotCompare.h"

#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

namespace qiro {
namespace {

using namespace filestest;

class StoreDataFilesTest : public ::testing::Test {
protected:
    QString json() const { return storeFolder.path(QStringLiteral("store.json")); }
    // A store on disk holding `content` (written as the older JSON store first).
    std::unique_ptr<Store> openStore(const std::optional<Snapshot>& content = fullSnapshot()) {
        if (content) writeFile(json(), StoreFormat::encode(*content));
        return std::make_unique<Store>(json(), calendar(), std::make_shared<FileStoreOpener>());
    }
    static QString messageOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const Error& e) {
            return e.userMessage();
        }
        return QStringLiteral("(no error)");
    }

    Folder storeFolder;
    Folder elsewhere;
};

TEST_F(StoreDataFilesTest, ExportRefusesEveryPathThatNamesTheStoresOwnFiles) {
    std::unique_ptr<Store> store = openStore();
    store->backupNow();
    const QString sqlite = storeFolder.path(QStringLiteral("store.sqlite"));
    const QByteArray before = readFile(sqlite);
    // Ways of naming the store's files from outside its folder.
    QDir().mkpath(elsewhere.path(QStringLiteral("sub")));
    ::symlink(QFile::encodeName(sqlite).constData(), QFile::encodeName(elsewhere.path(QStringLiteral("link.json"))));
    ::symlink(QFile::encodeName(sqlite + QStringLiteral("-wal-not-yet")).constData(),
              QFile::encodeName(elsewhere.path(QStringLiteral("dangling.json"))));
    ::symlink(QFile::encodeName(storeFolder.root()).constData(),
              QFile::encodeName(elsewhere.path(QStringLiteral("folder-link"))));
    ::link(QFile::encodeName(sqlite).constData(), QFile::encodeName(elsewhere.path(QStringLiteral("hard.json"))));
    const QString backup = LocalBackups::list(json()).first();

    const QString refused[] = {
        json(),
        sqlite,
        sqlite + QStringLiteral("-wal"),
        sqlite + QStringLiteral("-shm"),
        sqlite + QStringLiteral("-journal"),
        storeFolder.path(QStringLiteral("store.pending-completions.json")),
        storeFolder.path(QStringLiteral("store.views.json")),
        storeFolder.path(QStringLiteral("store.views.json.talk.json")),
        storeFolder.path(QStringLiteral("store.views.calendar.json")),
        storeFolder.path(QStringLiteral("store.backups")),
        backup,
        storeFolder.path(QStringLiteral("store.backups/new.json")),
        storeFolder.path(QStringLiteral("store.json.recovered-1.json")),
        storeFolder.path(QStringLiteral("./sub/../store.json")),
        storeFolder.root() + QStringLiteral("/../") + QFileInfo(storeFolder.root()).fileName() +
            QStringLiteral("/store.sqlite"),
        elsewhere.path(QStringLiteral("link.json")),
        elsewhere.path(QStringLiteral("folder-link/store.json")),
        elsewhere.path(QStringLiteral("folder-link/store.sqlite-shm")),
        elsewhere.path(QStringLiteral("hard.json")),
    };
    for (const QString& target : refused) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(messageOf([&] { store->exportJSON(target); }), PortabilityError::kSeparateExportFile);
    }
    EXPECT_EQ(readFile(sqlite), before);
    EXPECT_EQ(readFile(backup).isEmpty(), false);
    EXPECT_FALSE(exists(storeFolder.path(QStringLiteral("store.backups/new.json"))));
    EXPECT_FALSE(exists(storeFolder.path(QStringLiteral("store.views.json"))));
}

// The kernel follows "<link>/.." from where the link points, so text cleaning
// would take "outside/link/../store.sqlite" for a file outside the store.
TEST_F(StoreDataFilesTest, ExportThroughALinkedFolderNeverLandsOnTheStoresFiles) {
    std::unique_ptr<Store> store = openStore();
    store->backupNow();
    store->journalPendingCompletions({{store->snapshot().tasks.first().id(), pinnedNow()}});
    storeWriterQueue().sync();
    QDir().mkpath(storeFolder.path(QStringLiteral("sub")));
    const QString link = elsewhere.path(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(storeFolder.path(QStringLiteral("sub"))).constData(),
                        QFile::encodeName(link).constData()),
              0);
    const QString sqlite = storeFolder.path(QStringLiteral("store.sqlite"));
    QMap<QString, QByteArray> before;
    for (const QString& name : storeFolder.entries()) before.insert(name, readFile(storeFolder.path(name)));

    const char* owned[] = {"store.json",
                           "store.sqlite",
                           "store.sqlite-wal",
                           "store.sqlite-shm",
                           "store.sqlite-journal",
                           "store.pending-completions.json",
                           "store.views.json",
                           "store.backups",
                           "store.backups/new.json",
                           "store.json.recovered-1.json",
                           "store.sqlite.unreadable-1.sqlite"};
    for (const char* name : owned) {
        const QString target = link + QStringLiteral("/../") + QLatin1String(name);
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(messageOf([&] { store->exportJSON(target); }), PortabilityError::kSeparateExportFile);
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(readFile(storeFolder.path(it.key())), it.value()) << it.key().toStdString();
    EXPECT_EQ(storeFolder.entries(), QStringList(before.keys()));

    // A free name through the link is written where the kernel puts it.
    store->exportJSON(link + QStringLiteral("/../through the link.json"));
    EXPECT_TRUE(exists(storeFolder.path(QStringLiteral("through the link.json"))));
    EXPECT_FALSE(exists(elsewhere.path(QStringLiteral("through the link.json"))));
    // And the store still saves into its live file.
    store->addProject(QStringLiteral("After the exports"), ProjectColor::blue);
    EXPECT_EQ(store->save(), Store::SaveOutcome::written);
    store.reset();
    Store reopened(json(), calendar(), std::make_shared<FileStoreOpener>());
    EXPECT_TRUE(std::any_of(reopened.snapshot().projects.cbegin(), reopened.snapshot().projects.cend(),
                            [](const Project& p) { return p.name == QStringLiteral("After the exports"); }));
}

TEST_F(StoreDataFilesTest, ExportWritesEverythingTheStoreHolds) {
    std::unique_ptr<Store> store = openStore();
    const QString target = elsewhere.path(QStringLiteral("Kiv Export.json"));
    store->exportJSON(target);
    const Snapshot exported = DataPortability::read(readFile(target));
    EXPECT_PRED_FORMAT2(test::sameSnapshot, exported, store->snapshot());
    EXPECT_TRUE(exported.tasks.at(1).directRun());
    EXPECT_EQ(exported.dayBlocks.size(), 2);
    // A name in the store folder that is not the store's is fine.
    store->exportJSON(storeFolder.path(QStringLiteral("my export.json")));
    EXPECT_TRUE(exists(storeFolder.path(QStringLiteral("my export.json"))));
}

TEST_F(StoreDataFilesTest, AnExportThatCannotBeWrittenSaysSoAndExportToFileKeepsItAsTheStorageMessage) {
    std::unique_ptr<Store> store = openStore();
    const QString target = elsewhere.path(QStringLiteral("missing folder/export.json"));
    EXPECT_THROW(store->exportJSON(target), PortabilityError);
    store->exportToFile(target);
    EXPECT_EQ(store->storageErrorText(),
              QStringLiteral("Kiv couldn't save the export. Choose a separate writable file."));
}

TEST_F(StoreDataFilesTest, WhileSavingIsPausedExportStillWritesAndRefusalsCarryTheStorageMessage) {
    writeFile(json(), "{ damaged");
    std::unique_ptr<Store> store = openStore(std::nullopt);
    ASSERT_TRUE(store->savingDisabled());
    const QString storage = store->storageErrorText();
    store->exportJSON(elsewhere.path(QStringLiteral("export.json")));
    EXPECT_TRUE(exists(elsewhere.path(QStringLiteral("export.json"))));
    EXPECT_EQ(messageOf([&] { store->exportJSON(json()); }), storage);
    EXPECT_EQ(messageOf([&] { store->backupNow(); }), storage);
    EXPECT_EQ(messageOf([&] { store->importCopies(fullSnapshot()); }), storage);
    EXPECT_EQ(readFile(json()), QByteArray("{ damaged"));
}

TEST_F(StoreDataFilesTest, BackupsOnRequestGoBesideTheStore) {
    std::unique_ptr<Store> store = openStore();
    EXPECT_EQ(store->backupsFolder(), std::optional<QString>(storeFolder.path(QStringLiteral("store.backups"))));
    const int before = static_cast<int>(LocalBackups::list(json()).size());
    store->backupNow();
    const QStringList backups = LocalBackups::list(json());
    ASSERT_EQ(backups.size(), before + 1);
    EXPECT_PRED_FORMAT2(test::sameSnapshot, DataPortability::read(readFile(backups.first())), store->snapshot());

    Store inMemory(std::nullopt, calendar(), std::make_shared<FileStoreOpener>());
    EXPECT_FALSE(inMemory.backupsFolder());
    EXPECT_NO_THROW(inMemory.backupNow());
}

TEST_F(StoreDataFilesTest, ReimportingTheStoresOwnExportBringsEveryRecordBackAsACopy) {
    std::unique_ptr<Store> store = openStore();
    const Snapshot before = store->snapshot();
    const QString target = elsewhere.path(QStringLiteral("export.json"));
    store->exportJSON(target);
    const int backups = static_cast<int>(LocalBackups::list(json()).size());

    EXPECT_TRUE(store->importCopies(DataPortability::read(readFile(target))).isEmpty());
    const Snapshot after = store->snapshot();
    EXPECT_EQ(after.projects.size(), 2 * before.projects.size());
    EXPECT_EQ(after.tasks.size(), 2 * before.tasks.size());
    EXPECT_EQ(after.sections.size(), 2 * before.sections.size());
    EXPECT_EQ(after.comments.size(), 2 * before.comments.size());
    EXPECT_EQ(after.reminders.size(), 2 * before.reminders.size());
    EXPECT_EQ(after.completions.size(), 2 * before.completions.size());
    EXPECT_EQ(after.dayBlocks, before.dayBlocks);
    EXPECT_EQ(after.labels, before.labels);
    EXPECT_EQ(after.aboutMe, before.aboutMe);
    EXPECT_EQ(after.projects.at(3).name, QStringLiteral("Inbox (imported)"));
    EXPECT_EQ(after.projects.at(4).name, QStringLiteral("Work (imported)"));
    // The safety backup holds the store as it was.
    const QStringList list = LocalBackups::list(json());
    ASSERT_EQ(list.size(), backups + 1);
    EXPECT_PRED_FORMAT2(test::sameSnapshot, DataPortability::read(readFile(list.first())), before);

    // Saved: the next start sees the copies.
    store.reset();
    std::unique_ptr<Store> reopened = openStore(std::nullopt);
    EXPECT_EQ(reopened->snapshot().tasks.size(), after.tasks.size());

    // Later imports of the same file get names of their own, told apart
    // inside their mark, where eliding the end of a long name keeps it.
    reopened->importCopies(DataPortability::read(readFile(target)));
    EXPECT_EQ(reopened->snapshot().projects.at(7).name, QStringLiteral("Work (imported 2)"));
    reopened->importCopies(DataPortability::read(readFile(target)));
    EXPECT_EQ(reopened->snapshot().projects.at(10).name, QStringLiteral("Work (imported 3)"));
}

TEST_F(StoreDataFilesTest, LabelsMeetTheStoresWrittenFormsAndAboutMeIsTakenOnlyWhenNoneIsSet) {
    Snapshot mine = fullSnapshot();
    mine.labels = {QStringLiteral("WORK")};
    for (TaskItem& t : mine.tasks) t.setLabels({});
    mine.aboutMe.reset();
    std::unique_ptr<Store> store = openStore(mine);

    Snapshot document = fullSnapshot();
    document.tasks[1].setLabels({QStringLiteral("Work"), QStringLiteral("work")});
    document.labels = {QStringLiteral("Work"), QStringLiteral("work"), QStringLiteral("deep_focus")};
    store->importCopies(document);
    EXPECT_EQ(store->snapshot().labels,
              (QStringList{QStringLiteral("WORK"), QStringLiteral("deep_focus"), QStringLiteral("errand")}));
    const TaskItem& copy = store->snapshot().tasks.at(mine.tasks.size() + 1);
    EXPECT_EQ(copy.labels(), QStringList{QStringLiteral("WORK")});
    EXPECT_EQ(store->snapshot().aboutMe, document.aboutMe);

    Snapshot other = fullSnapshot();
    other.aboutMe = QStringLiteral("Someone else");
    store->importCopies(other);
    EXPECT_EQ(store->snapshot().aboutMe, document.aboutMe);
}

TEST_F(StoreDataFilesTest, AnImportWhoseSafetyBackupFailsChangesNothing) {
    std::unique_ptr<Store> store = openStore();
    const Snapshot before = store->snapshot();
    QDir(storeFolder.path(QStringLiteral("store.backups"))).removeRecursively();
    writeFile(storeFolder.path(QStringLiteral("store.backups")), "blocks the folder");
    const QByteArray file = readFile(storeFolder.path(QStringLiteral("store.sqlite")));
    EXPECT_ANY_THROW(store->importCopies(fullSnapshot()));
    EXPECT_PRED_FORMAT2(test::sameSnapshot, store->snapshot(), before);
    EXPECT_EQ(readFile(storeFolder.path(QStringLiteral("store.sqlite"))), file);
}

TEST_F(StoreDataFilesTest, AfterAFailedSafetyBackupTheFileReopensAsItWasAndTheNextImportLands) {
    std::unique_ptr<Store> store = openStore();
    const Snapshot before = store->snapshot();
    const QString backups = storeFolder.path(QStringLiteral("store.backups"));
    QDir(backups).removeRecursively();
    writeFile(backups, "blocks the folder");
    EXPECT_ANY_THROW(store->importCopies(fullSnapshot()));
    store.reset();
    Store::writerSync([] {});

    store = openStore(std::nullopt);
    EXPECT_EQ(store->snapshot().tasks.size(), before.tasks.size());
    EXPECT_EQ(store->snapshot().projects.size(), before.projects.size());
    // With the folder free again, the import and its backup both land.
    QFile::remove(backups);
    EXPECT_NO_THROW(store->importCopies(fullSnapshot()));
    EXPECT_EQ(store->snapshot().tasks.size(), before.tasks.size() + fullSnapshot().tasks.size());
    const QStringList list = LocalBackups::list(json());
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(DataPortability::read(readFile(list.first())).tasks.size(), before.tasks.size());
    store.reset();
    Store::writerSync([] {});
    store = openStore(std::nullopt);
    EXPECT_EQ(store->snapshot().tasks.size(), before.tasks.size() + fullSnapshot().tasks.size());
}

TEST_F(StoreDataFilesTest, AStoreWithoutAFileCannotImport) {
    Store inMemory(std::nullopt, calendar(), std::make_shared<FileStoreOpener>());
    EXPECT_EQ(messageOf([&] { inMemory.importCopies(fullSnapshot()); }), PortabilityError::kNoLocalFile);
    Snapshot broken = fullSnapshot();
    broken.tasks[1].setParentID(broken.tasks[1].id());
    EXPECT_EQ(messageOf([&] { inMemory.importCopies(broken); }), PortabilityError::kParentCycle);
}

}  // namespace
}  // namespace qiro
