// The file flows as a person starts them: from the main menu of the real
// shell, through the shell's own DataFiles, store and modal dialog, with only
// the chooser (a platform service) answered by the test. An export counts
// only as a file on disk; anything else is one sentence in the error dialog.

#include "app/support/DialogDriver.h"
#include "app/support/ShellFixture.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/AccountMenu/AccountMenuItem.h"
#include "Qiro/DataFiles/DataFiles.h"
#include "Qiro/Model/AppModel.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/Snapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QUrl>

#include <gmock/gmock.h>
#include <QRectF>

namespace qiro::test {
namespace {

class DataFilesShell : public ShellFixture {
protected:
    void SetUp() override {
        returningUser();
        shell = startShell();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
        dialogs = std::make_unique<DialogDriver>(*shell->engine());
        for (const char* title : {"Renew the passport", "Call the bank tomorrow 3pm", "Water the plants every day"})
            ASSERT_TRUE(shell->store()->quickAdd(QString::fromLatin1(title)));
    }

    QString place(const QString& relative) const { return scratch.filePath(relative); }
    QStringList taskTitles() const {
        QStringList titles;
        for (const TaskItem& task : shell->store()->snapshot().tasks)
            titles << task.content();
        return titles;
    }

    std::unique_ptr<AppShell> shell;
    std::unique_ptr<DialogDriver> dialogs;
};

struct ExportCase {
    const char* name;
    const char* chosen;  // what the chooser answers, inside the scratch folder
    bool written;
};

class ExportFromTheMenu : public DataFilesShell, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportFromTheMenu, WritesTheChosenFileOrSaysWhyNot) {
    QDir().mkpath(place(QStringLiteral("elsewhere")));
    const QString chosen = place(QString::fromLatin1(GetParam().chosen));
    fakes.files->answers = {chosen};
    dialogs->answers = {0};
    shell->model()->accountMenu()->performAccountMenuItem(AccountMenuItem::exportData);

    ASSERT_EQ(fakes.files->saved.size(), 1);
    const FileChooser::Request& asked = fakes.files->saved[0];
    EXPECT_EQ(asked.fileName, DataFiles::kExportFileName);
    EXPECT_TRUE(QFileInfo(asked.folder).isDir()) << "the chooser opens in " << asked.folder.toStdString();
    if (GetParam().written) {
        EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->shown.value(0).detail.toStdString();
        QFile written(chosen);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "no file at " << chosen.toStdString();
        EXPECT_EQ(DataPortability::read(written.readAll()).tasks.size(), shell->store()->snapshot().tasks.size());
        // The notice says where the file went and shows its folder, as a
        // person presses it in the window.
        QQuickWindow& window = *shell->mainWindow();
        QQuickItem* text = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (text = findItem(window, QStringLiteral("undoToastText"))); }, 5000));
        EXPECT_EQ(text->property("text").toString(),
                  QStringLiteral("Exported 3 tasks to \u201C") + QDir::toNativeSeparators(chosen) + QStringLiteral("\u201D"));
        QQuickItem* button = findItem(window, QStringLiteral("undoToastButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->property("text").toString(), QStringLiteral("Show Folder"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible() && button->y() >= 0; }, 5000));
        QTest::qWait(300);  // the card slides in before it takes a click
        shoot(*shell, QStringLiteral("export-notice"));
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        ASSERT_EQ(fakes.urls->opened.size(), 1u) << "Show Folder opened nothing";
        EXPECT_EQ(fakes.urls->opened[0], QUrl::fromLocalFile(QFileInfo(chosen).absolutePath()));
    } else {
        ASSERT_EQ(dialogs->shown.size(), 1) << "a failed export must say so";
        EXPECT_EQ(dialogs->shown[0].title, DataFiles::kErrorTitle);
        EXPECT_THAT(dialogs->shown[0].detail.toStdString(), ::testing::EndsWith("."));
        EXPECT_FALSE(QFileInfo(chosen).isFile());
        EXPECT_TRUE(fakes.urls->opened.empty());
    }
    EXPECT_EQ(dialogs->unexpected, 0);
}

// Show Folder with no file manager to show it says so instead of nothing.
TEST_F(DataFilesShell, ShowFolderWithoutAFileManagerSaysSo) {
    QDir().mkpath(place(QStringLiteral("elsewhere")));
    const QString chosen = place(QStringLiteral("elsewhere/qiro-export.json"));
    fakes.files->answers = {chosen};
    fakes.urls->succeeds = false;
    shell->model()->accountMenu()->performAccountMenuItem(AccountMenuItem::exportData);
    QQuickWindow& window = *shell->mainWindow();
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        button = findItem(window, QStringLiteral("undoToastButton"));
        return button && button->isVisible() && button->y() >= 0;
    }, 5000));
    QTest::qWait(300);  // the card slides in before it takes a click
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    ASSERT_EQ(fakes.urls->opened.size(), 1u) << "Show Folder asked for nothing";
    const QString said = QStringLiteral("No file manager could show \u201C")
                         + QDir::toNativeSeparators(QFileInfo(chosen).absolutePath())
                         + QStringLiteral("\u201D, so open that folder yourself.");
    QQuickItem* text = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        text = findItem(window, QStringLiteral("undoToastText"));
        return text && text->isVisible() && text->property("text").toString() == said;
    }, 5000)) << (text ? text->property("text").toString().toStdString() : std::string("no notice"));
    shoot(*shell, QStringLiteral("show-folder-failed"));
    EXPECT_EQ(dialogs->unexpected, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, ExportFromTheMenu,
                         ::testing::Values(ExportCase{"TypedNameInAnotherFolder", "elsewhere/qiro-export.json", true},
                                           ExportCase{"FolderThatIsNotThere", "missing/qiro-export.json", false},
                                           ExportCase{"FolderInsteadOfAFile", "elsewhere", false}),
                         [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

// An export whose Inbox holds nothing, with one long-named project, imported
// twice: no empty "Inbox (imported)" arrives, and the two copies' names,
// cut at their end to fit the sidebar, are told apart by their tooltips.
TEST_F(DataFilesShell, TwoImportsOfOneFileAreToldApartAndBringNoEmptyInbox) {
    const QString name = QStringLiteral("Quarterly planning with the whole leadership team");
    Snapshot document;
    document.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false),
                         Project(QUuid::createUuid(), name, ProjectColor::blue, 1, false, false)};
    document.tasks = {TaskItem(QUuid::createUuid(), QStringLiteral("Draft the agenda"), QString(), Priority::p4,
                               document.projects[1].id, std::nullopt, {}, std::nullopt, startTime(), 1, 0)};
    const QString path = place(QStringLiteral("planning.json"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(StoreFormat::encode(document));
    }
    shell->mainWindow()->resize(1100, 700);
    for (int i = 0; i < 2; ++i) {
        fakes.files->answers = {path};
        dialogs->answers = {1};  // Import Copies
        shell->model()->accountMenu()->performAccountMenuItem(AccountMenuItem::importFile);
    }
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(dialogs->unexpected, 0);
    // The question counts the one project the copies bring.
    EXPECT_TRUE(dialogs->shown[0].detail.startsWith(QLatin1String("Add 1 task in 1 separate project.")))
        << dialogs->shown[0].detail.toStdString();

    QStringList names;
    for (const Project& p : shell->store()->snapshot().projects)
        names << p.name;
    EXPECT_FALSE(names.contains(QStringLiteral("Inbox (imported)"))) << names.join(", ").toStdString();
    const QStringList copies{name + QStringLiteral(" (imported)"), name + QStringLiteral(" (imported 2)")};
    ASSERT_TRUE(names.contains(copies[0]) && names.contains(copies[1])) << names.join(", ").toStdString();

    // Each copy's row in the sidebar, as drawn. The sidebar builds its rows
    // anew as the second copy arrives, so a row is looked up at each use.
    QQuickWindow& window = *shell->mainWindow();
    const auto nameButtonOf = [&](const QString& copy) -> QQuickItem* {
        QQuickItem* row = findVisibleItem(window.contentItem(), QStringLiteral("projectRow_") + copy);
        return row ? test::findItem(row, QStringLiteral("projectNameButton")) : nullptr;
    };
    for (const QString& copy : copies)
        ASSERT_TRUE(QTest::qWaitFor([&] { return nameButtonOf(copy) != nullptr; }, 5000))
            << "no sidebar row for " << copy.toStdString();
    QTest::qWait(100);
    shoot(*shell, QStringLiteral("imported-twice"));
    const QList<QQuickItem*> rows{nameButtonOf(copies[0]), nameButtonOf(copies[1])};
    ASSERT_NE(rows[0], nullptr);
    ASSERT_NE(rows[1], nullptr);
    QQuickItem* shownName = test::findItem(rows[0], QStringLiteral("projectRowName"));
    ASSERT_NE(shownName, nullptr);
    EXPECT_TRUE(shownName->property("truncated").toBool()) << "the names fit whole: nothing to tell apart";
    for (int i = 0; i < 2; ++i) {
        QQuickItem* tip = test::findItem(rows[i], QStringLiteral("projectNameTip"));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->property("text").toString(), copies[i]) << "the whole name shows on hover";
    }
}

struct ImportCase {
    const char* name;
    const char* file;
    QByteArray bytes;  // empty: an export of the shell's own store, made first
    const char* added;
    const char* summaryStart;  // the question's first sentence, counts in their own number
    bool namesTodoist;         // only a Todoist file speaks of Todoist's attributes
    const char* notice;        // what the window says once the copies are in
    int exportedTasks = 3;     // the own store's tasks left before it is exported
};

class ImportFromTheMenu : public DataFilesShell, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportFromTheMenu, AsksThenAddsTheCopies) {
    const ImportCase& c = GetParam();
    const QString path = place(QStringLiteral("elsewhere/") + QString::fromLatin1(c.file));
    QDir().mkpath(place(QStringLiteral("elsewhere")));
    if (c.bytes.isEmpty()) {
        while (shell->store()->snapshot().tasks.size() > c.exportedTasks)
            shell->store()->deleteTasks(shell->store()->snapshot().tasks.last().id());
        fakes.files->answers = {path};
        shell->model()->accountMenu()->performAccountMenuItem(AccountMenuItem::exportData);
        ASSERT_TRUE(QFileInfo(path).isFile());
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
    }
    const qsizetype before = shell->store()->snapshot().tasks.size();
    fakes.files->answers = {path};
    dialogs->answers = {1};  // Import Copies
    shell->model()->accountMenu()->performAccountMenuItem(AccountMenuItem::importFile);

    ASSERT_EQ(fakes.files->opened.size(), 1);
    EXPECT_TRUE(QFileInfo(fakes.files->opened[0].folder).isDir());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Import as copies?"));
    const std::string summary = dialogs->shown[0].detail.toStdString();
    EXPECT_THAT(summary, ::testing::StartsWith(c.summaryStart));
    EXPECT_EQ(summary.find("Todoist") != std::string::npos, c.namesTodoist) << summary;
    EXPECT_GT(shell->store()->snapshot().tasks.size(), before);
    EXPECT_THAT(taskTitles(), ::testing::Contains(QString::fromLatin1(c.added)));
    EXPECT_EQ(dialogs->unexpected, 0);
    // A finished import says so, as a finished export does.
    QQuickItem* text = nullptr;
    const QString notice = QString::fromUtf8(c.notice);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        text = findItem(*shell->mainWindow(), QStringLiteral("undoToastText"));
        return text && text->isVisible() && text->property("text").toString() == notice;
    }, 5000)) << (text ? text->property("text").toString().toStdString() : std::string("no notice"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportFromTheMenu,
    ::testing::Values(ImportCase{"KivExport", "Kiv Export.json", {}, "Renew the passport",
                                 "Add 3 tasks in 1 separate project. Existing tasks", false,
                                 "Imported 3 tasks as copies from \u201CKiv Export.json\u201D"},
                      ImportCase{"OneTaskKivExport", "One.json", {}, "Renew the passport",
                                 "Add 1 task in 1 separate project. Existing tasks", false,
                                 "Imported 1 task as copies from \u201COne.json\u201D", 1},
                      ImportCase{"TodoistCsv", "Errands.csv",
                                 "TYPE,CONTENT,DESCRIPTION,PRIORITY,INDENT,AUTHOR,RESPONSIBLE,DATE,DATE_LANG,TIMEZONE,"
                                 "DURATION,DURATION_UNIT\r\ntask,Buy stamps,,1,1,,,,,,,\r\ntask,Sell stamps,,1,1,,,,,,,\r\n",
                                 "Buy stamps", "Add 2 tasks in 1 separate project. ", true,
                                 "Imported 2 tasks as copies from \u201CErrands.csv\u201D"}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro::test
