// The data-file flows and the three confirmations, through the real modal
// dialog answered with keys and clicks, a fake file chooser, and real stores
// (a file store where files are read and written, the model rig elsewhere).

#include "app/support/AppTestSupport.h"
#include "app/support/DialogDriver.h"
#include "app/support/FakePlatform.h"
#include "app/support/ModelRig.h"

#include "Qiro/DataFiles/DataFiles.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Platform/FileChooser.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/FileStoreOpener.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Controls/KivModal.h"
#include "QiroDesign/Design.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/PageViews/PageViews.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>


namespace qiro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using test::DialogDriver;

// A store of its own in a temporary folder, and a source store to export from.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        store = openStore(folder.filePath(QStringLiteral("store.sqlite")));
        files = std::make_unique<DataFiles>(
            store.get(), nullptr, &chooser,
            [this](const QString& t, const QString& d, const QStringList& b) { return dialogs.ask(t, d, b); }, nullptr);
    }

    static std::unique_ptr<Store> openStore(const QString& path) {
        return std::make_unique<Store>(path, CivilCalendar(QStringLiteral("Europe/Berlin")),
                                       std::make_shared<FileStoreOpener>());
    }

    // An export of another store holding `projects` projects besides the
    // Inbox and `tasks` tasks spread over them (every third a subtask).
    QString exportOf(int projects, int tasks) {
        const QString sourceFolder = folder.filePath(QStringLiteral("source"));
        QDir().mkpath(sourceFolder);
        QFile::remove(sourceFolder + QStringLiteral("/store.sqlite"));
        std::unique_ptr<Store> source = openStore(sourceFolder + QStringLiteral("/store.sqlite"));
        QList<QUuid> places{source->inbox().id};
        for (int i = 0; i < projects; ++i)
            places << source->addProject(QStringLiteral("Project %1").arg(i + 1), ProjectColor::sage).id;
        std::optional<QUuid> previous;
        for (int i = 0; i < tasks; ++i) {
            const std::optional<QUuid> parent = i % 3 == 2 ? previous : std::nullopt;
            const std::optional<TaskItem> added =
                source->quickAdd(QStringLiteral("Task %1").arg(i + 1), places[i % places.size()], parent);
            EXPECT_TRUE(added);
            if (added)
                previous = added->id();
        }
        const QString path = folder.filePath(QStringLiteral("Kiv Export.json"));
        source->exportJSON(path);
        return path;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    int backupCount() const {
        const std::optional<QString> backups = store->backupsFolder();
        return backups ? int(QDir(*backups).entryList({QStringLiteral("*.json")}, QDir::Files).size()) : 0;
    }

    QTemporaryDir folder;
    test::DesignEngine design;
    DialogDriver dialogs{design.engine};
    test::FakeFileChooser chooser;
    std::unique_ptr<Store> store;
    std::unique_ptr<DataFiles> files;
};

TEST(DataFilesSummary, CountsEveryTaskAndProjectOfTheDocumentInTheirOwnNumber) {
    const auto document = [](int projects, int tasks) {
        Snapshot s;
        for (int i = 0; i < projects; ++i)
            s.projects << Project(QUuid::createUuid(), QStringLiteral("P"), ProjectColor::sage, i, false, false);
        for (int i = 0; i < tasks; ++i)
            s.tasks << TaskItem();
        return s;
    };
    struct Case {
        int projects;
        int tasks;
        bool todoist;
        const char* start;
    };
    const QList<Case> cases{
        {3, 12, false, "Add 12 tasks in 3 separate projects. Existing tasks and projects stay in place."},
        {1, 1, false, "Add 1 task in 1 separate project. "},
        {2, 1, true, "Add 1 task in 2 separate projects. "},
        {1, 7, true, "Add 7 tasks in 1 separate project. "},
        {0, 0, false, "Add 0 tasks in 0 separate projects. "},
        {1, 10000, false, "Add 10,000 tasks in 1 separate project. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const QString summary = DataFiles::importSummary(document(c.projects, c.tasks), {}, c.todoist);
        EXPECT_THAT(summary.toStdString(), StartsWith(c.start));
        EXPECT_THAT(summary.toStdString(), HasSubstr("Imported work does not start an agent."));
        // Another product's attributes are named only for that product's file.
        EXPECT_EQ(summary.contains(QStringLiteral("Todoist attributes without a matching field are kept in task notes.")),
                  c.todoist);
        EXPECT_FALSE(summary.contains(u'\n'));
    }
    const QString withWarnings = DataFiles::importSummary(
        document(1, 2), {QStringLiteral("Line 2: one"), QStringLiteral("Line 3: two")}, true);
    EXPECT_TRUE(withWarnings.endsWith(QStringLiteral("an agent.\n\nLine 2: one\nLine 3: two")))
        << withWarnings.toStdString();
}

TEST(BackupListText, ABackupsTimeIsShownToTheMinuteInTheLocalesForm) {
    const QDateTime when(QDate(2026, 12, 17), QTime(10, 42, 7), Qt::UTC);
    struct Case {
        QLocale locale;
        const char* expected;
    };
    const QList<Case> cases{
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Thursday, 17 December 2026, 10:42"},
        {QLocale::c(), "Thursday, 17 December 2026, 10:42"},  // its short time has seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        QLocale::setDefault(c.locale);
        EXPECT_EQ(BackupList::madeText(when), QLatin1String(c.expected));
    }
    QLocale::setDefault(QLocale::c());
}

TEST(DataFilesSummary, DeleteProjectSubjects) {
    EXPECT_EQ(DataFiles::deleteProjectSubject(0), QStringLiteral("the project"));
    EXPECT_EQ(DataFiles::deleteProjectSubject(1), QStringLiteral("the project and its 1 sub-project"));
    EXPECT_EQ(DataFiles::deleteProjectSubject(3), QStringLiteral("the project and its 3 sub-projects"));
}

TEST_F(DataFilesTest, ImportAsksWithTheSummaryAndAddsCopiesAfterABackup) {
    const QString path = exportOf(2, 12);  // with the Inbox: 3 projects
    const qsizetype tasksBefore = store->snapshot().tasks.size();
    const qsizetype projectsBefore = store->snapshot().projects.size();
    chooser.answers = {path};
    dialogs.answers = {1};
    files->importData();

    ASSERT_EQ(chooser.opened.size(), 1);
    EXPECT_EQ(chooser.opened[0].message, DataFiles::kImportMessage);
    EXPECT_THAT(chooser.opened[0].nameFilters.join(u' ').toStdString(), HasSubstr("*.csv"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Import as copies?"));
    EXPECT_THAT(dialogs.shown[0].detail.toStdString(), StartsWith("Add 12 tasks in 3 separate projects."));
    EXPECT_EQ(dialogs.shown[0].buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Import Copies")}));
    EXPECT_EQ(store->snapshot().tasks.size(), tasksBefore + 12);
    EXPECT_EQ(store->snapshot().projects.size(), projectsBefore + 3);
    EXPECT_EQ(backupCount(), 1) << "the data as it was, kept before the copies";
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(DataFilesTest, EscapeOrCancelAtTheQuestionChangesNothing) {
    const QString path = exportOf(1, 4);
    const Snapshot before = store->snapshot();
    for (const int answer : {-1, 0}) {
        SCOPED_TRACE(answer);
        chooser.answers = {path};
        dialogs.answers = {answer};
        files->importData();
        EXPECT_EQ(store->snapshot().tasks.size(), before.tasks.size());
        EXPECT_EQ(store->snapshot().projects.size(), before.projects.size());
        EXPECT_EQ(backupCount(), 0);
    }
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(DataFilesTest, ACancelledChooserShowsNothing) {
    chooser.answers = {QString(), QString(), QString()};
    files->importData();
    files->exportData();
    files->restoreOtherFile();
    EXPECT_EQ(chooser.opened.size() + chooser.saved.size(), 3);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(DataFilesTest, ACsvInCapitalsIsReadAsTodoistWithItsWarningsAfterAnEmptyLine) {
    const QString path = writeFile(
        QStringLiteral("Errands.CSV"),
        "TYPE,CONTENT,DESCRIPTION,PRIORITY,INDENT,AUTHOR,RESPONSIBLE,DATE,DATE_LANG,TIMEZONE,DURATION,DURATION_UNIT\r\n"
        "task,Buy stamps,,1,1,,,,,,,\r\n"
        "event,Something else,,,,,,,,,,\r\n"
        "task,Post the letter,,,1,,,,,,,\r\n");
    chooser.answers = {path};
    dialogs.answers = {1};
    files->importData();
    ASSERT_EQ(dialogs.shown.size(), 1);
    const QString detail = dialogs.shown[0].detail;
    EXPECT_THAT(detail.toStdString(), StartsWith("Add 2 tasks in 1 separate project."));
    const qsizetype gap = detail.indexOf(QStringLiteral("\n\n"));
    ASSERT_GT(gap, 0) << detail.toStdString();
    EXPECT_TRUE(detail.mid(gap + 2).startsWith(QStringLiteral("Line "))) << detail.toStdString();
    bool imported = false;
    for (const Project& p : store->snapshot().projects)
        imported = imported || p.name == QStringLiteral("Errands (imported)");
    EXPECT_TRUE(imported);
}

TEST_F(DataFilesTest, AnyOtherExtensionIsReadAsAnExportDocument) {
    // CSV text under a name without ".csv" is not a Kiv export.
    const QByteArray csv = "TYPE,CONTENT\r\ntask,Buy stamps\r\n";
    for (const QString& name : {QStringLiteral("Errands.txt"), QStringLiteral("Errands")}) {
        SCOPED_TRACE(name.toStdString());
        chooser.answers = {writeFile(name, csv)};
        dialogs.answers = {0};
        dialogs.shown.clear();
        files->importData();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].title, DataFiles::kErrorTitle);
        EXPECT_EQ(dialogs.shown[0].detail, PortabilityError::kUnsupportedFile);
        EXPECT_EQ(dialogs.shown[0].buttons, QStringList{QStringLiteral("Close")});
    }
}

TEST_F(DataFilesTest, ABrokenDocumentFailsBeforeAnyQuestionAndWritesNothing) {
    // Two projects with one id: the dry run refuses it.
    QFile source(exportOf(1, 2));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    const Snapshot document = DataPortability::read(bytes);
    const QString first = document.projects[0].id.toString(QUuid::WithoutBraces).toUpper();
    const QString second = document.projects[1].id.toString(QUuid::WithoutBraces).toUpper();
    ASSERT_TRUE(bytes.contains(second.toLatin1()));
    bytes.replace(second.toLatin1(), first.toLatin1());
    chooser.answers = {writeFile(QStringLiteral("twice.json"), bytes)};
    dialogs.answers = {0};
    const Snapshot before = store->snapshot();
    files->importData();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, DataFiles::kErrorTitle);
    EXPECT_FALSE(dialogs.shown[0].detail.isEmpty());
    EXPECT_EQ(store->snapshot().tasks.size(), before.tasks.size());
    EXPECT_EQ(backupCount(), 0);
}

TEST_F(DataFilesTest, AnUnreadableFileSaysSo) {
    chooser.answers = {folder.filePath(QStringLiteral("gone.json"))};
    dialogs.answers = {0};
    files->importData();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, DataFiles::kErrorTitle);
    EXPECT_THAT(dialogs.shown[0].detail.toStdString(), HasSubstr("gone.json"));
}

TEST_F(DataFilesTest, WithSavingPausedConfirmingShowsTheStorageErrorAndAddsNothing) {
    store.reset();
    files.reset();
    const QString path = folder.filePath(QStringLiteral("store.sqlite"));
    QFile::remove(path);
    writeFile(QStringLiteral("store.sqlite"), "not a database, but long enough to be taken for a file that holds one");
    store = openStore(path);
    ASSERT_TRUE(store->savingDisabled());
    files = std::make_unique<DataFiles>(
        store.get(), nullptr, &chooser,
        [this](const QString& t, const QString& d, const QStringList& b) { return dialogs.ask(t, d, b); }, nullptr);
    const qsizetype tasksBefore = store->snapshot().tasks.size();

    chooser.answers = {exportOf(1, 3)};
    dialogs.answers = {1, 0};
    files->importData();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].title, DataFiles::kErrorTitle);
    const QString expected = store->storageErrorText().isEmpty() ? PortabilityError::kSavingPaused
                                                                 : store->storageErrorText();
    EXPECT_EQ(dialogs.shown[1].detail, expected);
    EXPECT_EQ(store->snapshot().tasks.size(), tasksBefore);
}

TEST_F(DataFilesTest, ExportWritesAReadableDocumentAndRefusesTheStoreFile) {
    ASSERT_TRUE(store->quickAdd(QStringLiteral("Renew the passport")));
    const QString target = folder.filePath(QStringLiteral("out/Kiv Export.json"));
    QDir().mkpath(folder.filePath(QStringLiteral("out")));
    chooser.answers = {target};
    files->exportData();
    ASSERT_EQ(chooser.saved.size(), 1);
    EXPECT_EQ(chooser.saved[0].fileName, QStringLiteral("Kiv Export.json"));
    EXPECT_EQ(chooser.saved[0].message, DataFiles::kExportMessage);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << "success shows nothing";
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const Snapshot read = DataPortability::read(written.readAll());
    EXPECT_EQ(read.tasks.size(), store->snapshot().tasks.size());

    chooser.answers = {folder.filePath(QStringLiteral("store.sqlite"))};
    dialogs.answers = {0};
    files->exportData();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, DataFiles::kErrorTitle);
    EXPECT_EQ(dialogs.shown[0].detail, PortabilityError::kSeparateExportFile);
}

TEST_F(DataFilesTest, RestoreListsTheBackupsAndAddsTheChosenOneAsCopies) {
    ASSERT_TRUE(store->quickAdd(QStringLiteral("Water the tomatoes")));
    store->backupNow();
    const std::optional<QString> backups = store->backupsFolder();
    ASSERT_TRUE(backups);
    const QStringList names = QDir(*backups).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(names.size(), 1);
    const qsizetype tasksBefore = store->snapshot().tasks.size();

    BackupList& list = *files->backups();
    files->restoreBackup();
    EXPECT_TRUE(chooser.opened.isEmpty()) << "the backups are listed, not chosen in the chooser";
    ASSERT_TRUE(list.presented());
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.path(0), QDir(*backups).filePath(names[0]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.allRead(); }, DialogDriver::kPatience));
    EXPECT_EQ(list.data(list.index(0), BackupList::tasksRole).toString(), QStringLiteral("1 task"));

    dialogs.answers = {1};
    EXPECT_TRUE(files->restoreListed(0));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Restore backup as copies?"));
    EXPECT_EQ(dialogs.shown[0].buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Restore Copies")}));
    EXPECT_THAT(dialogs.shown[0].detail.toStdString(), StartsWith("Add 1 task in 1 separate project."));
    EXPECT_THAT(dialogs.shown[0].detail.toStdString(), Not(HasSubstr("Todoist"))) << "a backup is no Todoist file";
    EXPECT_EQ(store->snapshot().tasks.size(), tasksBefore + 1);
    EXPECT_FALSE(list.presented()) << "the list closes once the copies are in";

    // Declined at the question: the list stays for another choice.
    files->restoreBackup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.count() == 2 && list.allRead(); }, DialogDriver::kPatience));
    dialogs.answers = {0};
    EXPECT_FALSE(files->restoreListed(1));
    EXPECT_TRUE(list.presented());
    EXPECT_EQ(store->snapshot().tasks.size(), tasksBefore + 1);

    // A file from elsewhere: the chooser, in the backups folder.
    chooser.answers = {QDir(*backups).filePath(names[0])};
    dialogs.answers = {1};
    files->restoreOtherFile();
    EXPECT_FALSE(list.presented());
    ASSERT_EQ(chooser.opened.size(), 1);
    EXPECT_EQ(chooser.opened[0].folder, *backups);
    EXPECT_EQ(chooser.opened[0].message, DataFiles::kRestoreMessage);
    EXPECT_EQ(store->snapshot().tasks.size(), tasksBefore + 2);
    EXPECT_EQ(dialogs.unexpected, 0);
}

TEST_F(DataFilesTest, RestoreMakesAMissingBackupsFolderAndSaysWhenItCannot) {
    const std::optional<QString> backups = store->backupsFolder();
    ASSERT_TRUE(backups);
    QDir(*backups).removeRecursively();
    files->restoreBackup();
    EXPECT_TRUE(QFileInfo(*backups).isDir());
    EXPECT_TRUE(files->backups()->presented());
    EXPECT_EQ(files->backups()->count(), 0);
    files->backups()->dismiss();

    // A file where the folder should be.
    QDir(*backups).removeRecursively();
    writeFile(QFileInfo(*backups).fileName(), "in the way");
    dialogs.answers = {0};
    files->restoreBackup();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, DataFiles::kErrorTitle);
    EXPECT_FALSE(files->backups()->presented()) << "no list after the failure";
}

// The confirmations, over the model rig.
class ConfirmationTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = std::make_unique<DataFiles>(
            rig.store.get(), rig.model->pageViews(), nullptr,
            [this](const QString& t, const QString& d, const QStringList& b) { return dialogs.ask(t, d, b); }, nullptr);
    }

    test::ModelRig rig;
    test::DesignEngine design;
    DialogDriver dialogs{design.engine};
    std::unique_ptr<DataFiles> files;
};

TEST_F(ConfirmationTest, ArchivingASectionAsksAndRestoringItDoesNot) {
    const QUuid project = rig.addProject(QStringLiteral("Garden"));
    const std::optional<ProjectSection> later = rig.store->addSection(project, QStringLiteral("Later"));
    ASSERT_TRUE(later);
    const QUuid task = rig.addTask(QStringLiteral("Prune the roses"), std::nullopt, project);
    ASSERT_TRUE(rig.store->moveTaskToSection(task, later->id, 0));

    dialogs.answers = {-1};  // Escape
    files->confirmArchiveSection(later->id);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Archive \u201CLater\u201D section?"));
    EXPECT_THAT(dialogs.shown[0].detail.toStdString(), HasSubstr("You can undo this right after with Ctrl+Z."));
    EXPECT_EQ(dialogs.shown[0].buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Archive")}));
    EXPECT_TRUE(rig.undoName().isEmpty());

    dialogs.answers = {1};
    files->confirmArchiveSection(later->id);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Archive section"));
    ASSERT_TRUE(rig.model->undoToasts()->undoToast());
    EXPECT_EQ(rig.model->undoToasts()->undoToast()->text, QStringLiteral("Archived \u201CLater\u201D section"));
    EXPECT_TRUE(rig.task(task).isCompleted());
    rig.model->undoToasts()->dismissUndoToast();

    files->confirmArchiveSection(later->id);  // archived now: restored without a question
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Restore section"));
    EXPECT_FALSE(rig.model->undoToasts()->undoToast());
    EXPECT_FALSE(rig.store->sections(project, false).isEmpty());

    files->confirmArchiveSection(QUuid::createUuid());  // missing: nothing
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.unexpected, 0);
}

// A task's Delete asks through the window's delete sheet, not these dialogs:
// the model's request carries the title and the model's detail, the sheet's
// Delete (AppModel.taskDeletion.deleteTasks) removes it. The sheet's own buttons are
// driven in the row shell test.
TEST_F(ConfirmationTest, DeletingATaskAsksWithTheModelsDetail) {
    const QUuid task = rig.addTask(QStringLiteral("Call Mom about Sunday"));
    rig.addTask(QStringLiteral("Pick a present"), task);
    const QString detail = rig.model->deletion()->deletionDetail(task);
    EXPECT_THAT(detail.toStdString(), HasSubstr("1 subtask"));
    QSignalSpy asked(rig.model->taskActions(), &TaskActions::deleteConfirmationRequested);
    rig.model->taskActions()->runTaskMenuAction(idText(task), QStringLiteral("delete"));
    EXPECT_TRUE(rig.exists(task)) << "asking deletes nothing";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].toString(), idText(task));
    EXPECT_EQ(asked[0][1].toString(), QStringLiteral("Delete \u201CCall Mom about Sunday\u201D?"));
    EXPECT_EQ(asked[0][2].toString(), detail);
    rig.model->deletion()->deleteTasks(QStringList{asked[0][0].toString()});
    EXPECT_FALSE(rig.exists(task));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Delete task"));

    rig.model->taskActions()->runTaskMenuAction(idText(task), QStringLiteral("delete"));  // gone: nothing asked
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ConfirmationTest, DeletingAProjectNamesItsSubProjectsAndLeavesItsPageForTheInbox) {
    const QUuid top = rig.addProject(QStringLiteral("Home"));
    const QUuid other = rig.addProject(QStringLiteral("Work"));
    QList<QUuid> below;
    for (const char* name : {"Kitchen", "Garden", "Attic"})
        below << rig.store->addProject(QString::fromLatin1(name), ProjectColor::sand, top).id;
    const QUuid lone = rig.store->addProject(QStringLiteral("Shed"), ProjectColor::sand, below[1]).id;
    rig.addTask(QStringLiteral("Paint the door"), std::nullopt, below[1]);

    // Inbox: nothing, not even a question.
    files->confirmDeleteProject(rig.store->inbox().id);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Cancelled questions give the subjects.
    dialogs.answers = {0, -1, 0};
    files->confirmDeleteProject(top);
    files->confirmDeleteProject(below[1]);
    files->confirmDeleteProject(lone);
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Delete \u201CHome\u201D?"));
    EXPECT_THAT(dialogs.shown[0].detail.toStdString(),
                StartsWith("This deletes the project and its 4 sub-projects, including all their tasks"));
    EXPECT_THAT(dialogs.shown[1].detail.toStdString(), StartsWith("This deletes the project and its 1 sub-project,"));
    EXPECT_THAT(dialogs.shown[2].detail.toStdString(), StartsWith("This deletes the project, including"));
    EXPECT_TRUE(rig.store->project(top));

    // Deleting a project elsewhere keeps the page.
    rig.model->page()->setDestination(Destination::project(below[0]));
    dialogs.answers = {1};
    files->confirmDeleteProject(other);
    EXPECT_FALSE(rig.store->project(other));
    EXPECT_EQ(rig.model->page()->destination(), Destination::project(below[0]));

    // Deleting the project above the shown page shows the Inbox.
    dialogs.answers = {1};
    files->confirmDeleteProject(top);
    EXPECT_FALSE(rig.store->project(top));
    EXPECT_FALSE(rig.store->project(lone));
    EXPECT_EQ(rig.model->page()->destination(), Destination::fixed(Destination::Kind::inbox));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Delete project"));
    ASSERT_TRUE(rig.model->undoToasts()->undoToast());
    EXPECT_EQ(rig.model->undoToasts()->undoToast()->text, QStringLiteral("Deleted \u201CHome\u201D"));

    rig.model->undoToasts()->undo();
    EXPECT_TRUE(rig.store->project(top));
    EXPECT_TRUE(rig.store->project(lone));
    EXPECT_EQ(dialogs.unexpected, 0);
}

}  // namespace
}  // namespace qiro
