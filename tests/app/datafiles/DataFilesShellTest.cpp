// The file flows as a person starts them: from the main menu of the real
// shell, through the shell's own DataFiles, store and modal dialog, with only
// the chooser (a platform service) answered by the test. An export counts
// only as a file on disk; anything else is one sentence in the error dialog.

#include "app/support/DialogDriver.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Account/AccountMenuItem.h"
#include "Qiro/DataFiles/DataFiles.h"
#include "Qiro/Model/AppModel.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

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
    shell->model()->performAccountMenuItem(AccountMenuItem::exportData);

    ASSERT_EQ(fakes.files->saved.size(), 1);
    const FileChooser::Request& asked = fakes.files->saved[0];
    EXPECT_EQ(asked.fileName, DataFiles::kExportFileName);
    EXPECT_TRUE(QFileInfo(asked.folder).isDir()) << "the chooser opens in " << asked.folder.toStdString();
    if (GetParam().written) {
        EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->shown.value(0).detail.toStdString();
        QFile written(chosen);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "no file at " << chosen.toStdString();
        EXPECT_EQ(DataPortability::read(written.readAll()).tasks.size(), shell->store()->snapshot().tasks.size());
    } else {
        ASSERT_EQ(dialogs->shown.size(), 1) << "a failed export must say so";
        EXPECT_EQ(dialogs->shown[0].title, DataFiles::kErrorTitle);
        EXPECT_THAT(dialogs->shown[0].detail.toStdString(), ::testing::EndsWith("."));
        EXPECT_FALSE(QFileInfo(chosen).isFile());
    }
    EXPECT_EQ(dialogs->unexpected, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, ExportFromTheMenu,
                         ::testing::Values(ExportCase{"TypedNameInAnotherFolder", "elsewhere/qiro-export.json", true},
                                           ExportCase{"FolderThatIsNotThere", "missing/qiro-export.json", false},
                                           ExportCase{"FolderInsteadOfAFile", "elsewhere", false}),
                         [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

struct ImportCase {
    const char* name;
    const char* file;
    QByteArray bytes;  // empty: an export of the shell's own store, made first
    const char* added;
    const char* summaryStart;  // the question's first sentence, counts in their own number
    bool namesTodoist;         // only a Todoist file speaks of Todoist's attributes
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
        shell->model()->performAccountMenuItem(AccountMenuItem::exportData);
        ASSERT_TRUE(QFileInfo(path).isFile());
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
    }
    const qsizetype before = shell->store()->snapshot().tasks.size();
    fakes.files->answers = {path};
    dialogs->answers = {1};  // Import Copies
    shell->model()->performAccountMenuItem(AccountMenuItem::importFile);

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
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportFromTheMenu,
    ::testing::Values(ImportCase{"KivExport", "Kiv Export.json", {}, "Renew the passport",
                                 "Add 3 tasks in 1 separate project. Existing tasks", false},
                      ImportCase{"OneTaskKivExport", "One.json", {}, "Renew the passport",
                                 "Add 1 task in 1 separate project. Existing tasks", false, 1},
                      ImportCase{"TodoistCsv", "Errands.csv",
                                 "TYPE,CONTENT,DESCRIPTION,PRIORITY,INDENT,AUTHOR,RESPONSIBLE,DATE,DATE_LANG,TIMEZONE,"
                                 "DURATION,DURATION_UNIT\r\ntask,Buy stamps,,1,1,,,,,,,\r\ntask,Sell stamps,,1,1,,,,,,,\r\n",
                                 "Buy stamps", "Add 2 tasks in 1 separate project. ", true}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro::test
