#include "Qiro/DataFiles/DataFiles.h"

#include "Qiro/DataFiles/BackupList.h"
#include "Qiro/DataFiles/ImportJob.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Platform/FileChooser.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Foundation/Error.h"
#include "QiroCore/Foundation/FreedMemory.h"
#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Foundation/Quoted.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/LocalBackups.h"
#include "QiroCore/Persistence/Files/StoreFolderAccess.h"
#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Foundation/WorkPool.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimeZone>
#include <QTimer>

#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <QVariant>

namespace qiro {

namespace {

const char* const kEngineProperty = "qiroDataFiles";

const QString kImportQuestion = QStringLiteral("Import as copies?");
const QString kImportLabel = QStringLiteral("Import Copies");
const QString kRestoreQuestion = QStringLiteral("Restore backup as copies?");
const QString kRestoreLabel = QStringLiteral("Restore Copies");
const QString kJsonFilter = QStringLiteral("Kiv export or backup (*.json)");
const QString kImportFilter = QStringLiteral("Kiv export or Todoist CSV (*.json *.csv *.JSON *.CSV)");
const QString kAnyFilter = QStringLiteral("All files (*)");
// How long after a file flow ends the memory it freed is given back: the
// views rebuilt for the new data and the writer's leftovers are gone by then.
constexpr int kGiveBackAfterMs = 2000;

// Where a chooser opens: the owner's Documents folder, or home without one.
QString startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// The sentence for a save that reported success and left no such file: only
// what is on disk counts as saved.
std::optional<QString> missingAfterSave(const QString& path, qint64 written) {
    const QFileInfo saved(path);
    if (saved.isFile() && saved.size() == written)
        return std::nullopt;
    return QStringLiteral("Kiv couldn't find the saved file %1 afterwards. Choose a folder you can write to and try "
                          "again.")
        .arg(quoted(QDir::toNativeSeparators(path)));
}

}  // namespace

const QString DataFiles::kImportMessage =
    QStringLiteral("Choose a Kiv export or a Todoist project CSV. Existing data stays in place.");
const QString DataFiles::kExportMessage = QStringLiteral(
    "Exports include tasks, projects, dates, comments and history. Calendar placements are left out when "
    "importing to avoid schedule conflicts.");
const QString DataFiles::kRestoreMessage = QStringLiteral(
    "Choose a backup. Restore adds separate copies and keeps your current data. Automatic backups are kept "
    "daily, up to 30 snapshots.");
const QString DataFiles::kExportFileName = QStringLiteral("Kiv Export.json");
const QString DataFiles::kErrorTitle = QStringLiteral("Couldn't complete the file operation");

DataFiles::DataFiles(Store* store, PageViews* views, FileChooser* chooser, Ask ask, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_views(views),
      m_chooser(chooser),
      m_ask(std::move(ask)),
      m_backups(new BackupList(this)) {}

void DataFiles::attach(QQmlEngine& engine, DataFiles& files) {
    engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(&files)));
}

DataFiles* DataFiles::create(QQmlEngine* engine, QJSEngine*) {
    if (auto* files = qobject_cast<DataFiles*>(engine->property(kEngineProperty).value<QObject*>())) {
        QJSEngine::setObjectOwnership(files, QJSEngine::CppOwnership);
        return files;
    }
    // A component tested without a shell: every flow ends at once.
    return new DataFiles(nullptr, nullptr, nullptr, {}, engine);
}

// MARK: Questions

bool DataFiles::confirm(const QString& title, const QString& detail, const QString& confirmLabel) {
    if (!m_ask)
        return false;
    return m_ask(title, detail, {QStringLiteral("Cancel"), confirmLabel}) == 1;
}

void DataFiles::showFileError(const QString& message) {
    qCInfo(lcStorage) << "File operation failed:" << message;
    if (m_ask)
        m_ask(kErrorTitle, message, {QStringLiteral("Close")});
}

QString DataFiles::importSummary(const Snapshot& document, const QStringList& warnings, bool fromTodoistCSV) {
    return importSummary(document.tasks.size(), document.projects.size(), warnings, fromTodoistCSV);
}

QString DataFiles::importSummary(qsizetype tasks, qsizetype projects, const QStringList& warnings,
                                 bool fromTodoistCSV) {
    QString summary = QStringLiteral("Add ") + plural::counted(tasks, u"task", u"tasks") + QStringLiteral(" in ")
                      + plural::counted(projects, u"separate project", u"separate projects")
                      + QStringLiteral(
                          ". Existing tasks and projects stay in place. A local backup is required and will be "
                          "saved first. Readable dates, sections, comments and history are kept; calendar "
                          "placements are left out to avoid schedule conflicts.");
    // Only a Todoist file has attributes of another product to keep.
    if (fromTodoistCSV)
        summary += QStringLiteral(" Todoist attributes without a matching field are kept in task notes.");
    summary += QStringLiteral(" Imported work does not start an agent.");
    if (!warnings.isEmpty())
        summary += QStringLiteral("\n\n") + warnings.join(u'\n');
    return summary;
}

QString DataFiles::deleteProjectSubject(int subProjects) {
    if (subProjects <= 0)
        return QStringLiteral("the project");
    return QStringLiteral("the project and its ") + plural::counted(subProjects, u"sub-project", u"sub-projects");
}

// MARK: File flows

void DataFiles::importData() {
    if (!m_store || !m_chooser)
        return;
    const std::optional<QString> path =
        m_chooser->chooseFileToOpen({kImportMessage, {kImportFilter, kAnyFilter}, startFolder(), {}});
    if (!path || path->isEmpty())
        return;
    importFrom(*path, kImportQuestion, kImportLabel, true, false);
}

void DataFiles::exportData() {
    if (!m_store || !m_chooser)
        return;
    const std::optional<QString> path =
        m_chooser->chooseFileToSave({kExportMessage, {kJsonFilter}, startFolder(), kExportFileName});
    if (!path || path->isEmpty())
        return;
    // The document written is as large as the store, several times over.
    const auto giveBack = qScopeGuard([] { freedMemory::giveBackAfter(kGiveBackAfterMs); });
    try {
        // Throws unless the file is on disk with every byte.
        m_store->exportJSON(*path);
    } catch (const Error& error) {
        showFileError(error.userMessage());
        return;
    } catch (const std::exception& error) {
        qCWarning(lcStorage) << "Export failed:" << error.what();
        showFileError(QStringLiteral("The export couldn't be written."));
        return;
    }
    if (!m_views || !m_store)
        return;
    const QString written = QFileInfo(*path).absoluteFilePath();
    const QString sentence = exportedSentence(m_store->snapshot().tasks.size(), written);
    if (!m_openFolder) {
        m_views->undoToasts().showUndoToast(sentence, false);
        return;
    }
    m_views->undoToasts().showActionToast(
        sentence, QStringLiteral("Show Folder"),
        [open = m_openFolder, folder = QFileInfo(written).absolutePath(), views = m_views] {
            // Without a file manager nothing would happen: say so.
            if (!open(folder) && views)
                views->undoToasts().showUndoToast(folderNotShownSentence(folder), false);
        });
}

namespace {

// A path under the home folder with "~" in its place.
QString shownPath(const QString& path) {
    const QString home = QDir::homePath();
    if (!home.isEmpty() && home != QLatin1String("/") && path.startsWith(home + u'/'))
        return QStringLiteral("~") + QDir::toNativeSeparators(path.mid(home.size()));
    return QDir::toNativeSeparators(path);
}

}  // namespace

QString DataFiles::exportedSentence(qsizetype tasks, const QString& path) {
    return QStringLiteral("Exported ") + plural::counted(tasks, u"task", u"tasks") + QStringLiteral(" to ")
           + quoted(shownPath(path));
}

QString DataFiles::importedSentence(qsizetype tasks, const QString& path, bool restored) {
    return (restored ? QStringLiteral("Restored ") : QStringLiteral("Imported "))
           + plural::counted(tasks, u"task", u"tasks") + QStringLiteral(" as copies from ")
           + quoted(QFileInfo(path).fileName());
}

QString DataFiles::folderNotShownSentence(const QString& folder) {
    return QStringLiteral("No file manager could show ") + quoted(shownPath(folder))
           + QStringLiteral(", so open that folder yourself.");
}

void DataFiles::restoreBackup() {
    if (!m_store)
        return;
    const std::optional<QString> folder = m_store->backupsFolder();
    const std::optional<QString> storeFile = m_store->fileURL();
    if (!folder || !storeFile)
        return;
    try {
        StoreFolderAccess::createPrivateFolder(*folder);  // the owner's alone, like the store's folder
    } catch (const std::exception&) {
        showFileError(QStringLiteral("The folder %1 couldn't be created.").arg(quoted(QDir::toNativeSeparators(*folder))));
        return;
    }
    QStringList paths;
    try {
        paths = LocalBackups::list(*storeFile);
    } catch (const std::exception&) {
        showFileError(QStringLiteral("The folder %1 couldn't be read.").arg(quoted(QDir::toNativeSeparators(*folder))));
        return;
    }
    const QString zone = m_store->calendar().timeZoneId();
    m_backups->present(paths, zone.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(zone.toUtf8()));
}

bool DataFiles::restoreListed(int row) {
    if (!m_store || !m_backups->canRestore(row))
        return false;
    if (!importFrom(m_backups->path(row), kRestoreQuestion, kRestoreLabel, false, true))
        return false;
    m_backups->dismiss();
    return true;
}

void DataFiles::restoreOtherFile() {
    m_backups->dismiss();
    if (!m_store || !m_chooser)
        return;
    const std::optional<QString> folder = m_store->backupsFolder();
    if (!folder)
        return;
    const std::optional<QString> path = m_chooser->chooseFileToOpen({kRestoreMessage, {kJsonFilter}, *folder, {}});
    if (!path || path->isEmpty())
        return;
    importFrom(*path, kRestoreQuestion, kRestoreLabel, false, true);
}

bool DataFiles::wait(const QString& title, const std::function<KivModal::Progress()>& poll) {
    if (m_wait)
        return m_wait(title, poll);
    QEventLoop loop;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        if (poll().done)
            loop.quit();
    });
    ticks.start(15);
    if (!poll().done)
        loop.exec();
    return true;
}

bool DataFiles::importFrom(const QString& path, const QString& question, const QString& confirmLabel,
                           bool csvAllowed, bool restoring) {
    // However it ends (added, declined, cancelled, failed), the file's
    // reading, its copies and the views' rebuild after it free far more than
    // the allocator gives back by itself: ask it to, once that has settled.
    const auto giveBack = qScopeGuard([] { freedMemory::giveBackAfter(kGiveBackAfterMs); });
    const QFileInfo info(path);
    const QString title = QStringLiteral("Importing ") + quoted(info.fileName());
    const bool fromCSV = csvAllowed && info.suffix().toLower() == QLatin1String("csv");
    std::optional<PreparedImport> prepared;
    QString failure;
    {
        // Everything that can fail is found out before the owner is asked,
        // off the main thread.
        ImportJob job(path, fromCSV, m_store->now(), m_store->calendar());
        const bool finished = wait(title, [&] {
            static const QString kPhases[] = {QStringLiteral("Reading the file\u2026"),
                                              QStringLiteral("Checking its tasks and projects\u2026"),
                                              QStringLiteral("Preparing the copies\u2026")};
            return KivModal::Progress{kPhases[int(job.phase())], job.fraction(), true, job.done()};
        });
        if (!finished)
            return false;  // cancelled: the job stops on its own, nothing was changed
        prepared = job.takeResult();
        failure = job.failure();
    }
    if (!prepared) {
        if (!failure.isEmpty())
            showFileError(failure);
        return false;
    }
    // A large set of copies is freed on a worker when it is not added.
    const auto discard = qScopeGuard([&] {
        if (prepared)
            workPool().start([doomed = std::make_shared<PreparedImport>(std::move(*prepared))]() mutable {
                doomed.reset();
                freedMemory::giveBack();
            });
    });

    if (!confirm(question, importSummary(prepared->tasks, prepared->projects, prepared->warnings, fromCSV),
                 confirmLabel))
        return false;
    if (!m_store)
        return false;
    // Backup of the data as it was, then the copies, then one save, on the
    // writer queue; the store takes the copies when the save is done.
    const qsizetype count = prepared->copies.tasks.size();
    bool done = false;
    std::optional<QString> outcome;
    try {
        m_store->beginImport(std::move(prepared->copies),
                             [&done, &outcome](std::optional<QString> result) {
                                 outcome = std::move(result);
                                 done = true;
                             });
    } catch (const Error& error) {
        showFileError(error.userMessage());
        return false;
    }
    prepared.reset();
    const QPointer<Store> store = m_store;
    wait(title, [&] {
        // A store gone (the program is quitting) ends the wait: its callback never comes.
        return KivModal::Progress{QStringLiteral("Adding ") + plural::counted(count, u"copy", u"copies") + u'\u2026',
                                  -1, false, done || !store};
    });
    if (done && outcome) {
        showFileError(*outcome);
        return false;
    }
    // The copies are in: say so, as a finished export does.
    if (done && m_views)
        m_views->undoToasts().showUndoToast(importedSentence(count, path, restoring), false);
    return done;
}

// MARK: Confirmations

void DataFiles::confirmArchiveSection(const QString& sectionID) {
    confirmArchiveSection(QUuid::fromString(sectionID));
}

void DataFiles::confirmDeleteProject(const QString& projectID) {
    confirmDeleteProject(QUuid::fromString(projectID));
}

void DataFiles::confirmArchiveSection(const QUuid& sectionID) {
    if (!m_store || !m_views || sectionID.isNull())
        return;
    const std::optional<ProjectSection> section = m_store->section(sectionID);
    if (!section)
        return;
    Store& store = *m_store;
    if (section->archived.value_or(false)) {
        m_views->undoToasts().undoableEdit(QStringLiteral("Restore section"), std::nullopt,
                                            [&] { store.setSectionArchived(sectionID, false); });
        return;
    }
    const QString name = section->name;
    if (!confirm(QStringLiteral("Archive ") + quoted(name) + QStringLiteral(" section?"),
                 QStringLiteral("This completes its tasks, including repeating tasks, and hides the section. Turn "
                                "on Completed tasks to restore it. Restoring keeps those tasks completed. You can "
                                "undo this right after with Ctrl+Z."),
                 QStringLiteral("Archive")))
        return;
    if (!m_store || !m_views)
        return;
    m_views->undoToasts().undoableEdit(QStringLiteral("Archive section"),
                                        QStringLiteral("Archived ") + quoted(name) + QStringLiteral(" section"),
                                        [&] { store.setSectionArchived(sectionID, true); });
}

void DataFiles::confirmDeleteProject(const QUuid& projectID) {
    if (!m_store || !m_views || projectID.isNull())
        return;
    const std::optional<Project> project = m_store->project(projectID);
    if (!project || project->isInbox)
        return;
    // descendantIDs holds the project itself.
    const int below =
        std::max(0, int(ProjectTree::descendantIDs(projectID, m_store->snapshot().projects).size()) - 1);
    const QString name = project->name;
    if (!confirm(QStringLiteral("Delete ") + quoted(name) + QStringLiteral("?"),
                 QStringLiteral("This deletes ") + deleteProjectSubject(below)
                     + QStringLiteral(", including all their tasks, comments and reminders. You can undo this "
                                      "right after with Ctrl+Z."),
                 QStringLiteral("Delete")))
        return;
    if (!m_store || !m_views)
        return;
    Store& store = *m_store;
    m_views->undoToasts().undoableEdit(QStringLiteral("Delete project"), QStringLiteral("Deleted ") + quoted(name),
                                        [&] { store.deleteProject(projectID); });
    m_views->selection().dropMissingSelection();
    const Destination& shown = m_views->page().destination();
    if (shown.kind() == Destination::Kind::project && !store.project(shown.id()))
        m_views->page().setDestination(Destination::fixed(Destination::Kind::inbox));
}

// MARK: Project export

QString DataFiles::markdownFileName(const QString& projectName) {
    QString name = projectName;
    name.remove(u'/');
    name.remove(QChar(u'\0'));
    name = name.trimmed();
    // A leading dot would hide the file; ".." would leave the folder.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Untitled project");
    return name + QStringLiteral(".md");
}

void DataFiles::exportProjectMarkdown(const QString& projectID) {
    exportProjectMarkdown(QUuid::fromString(projectID));
}

void DataFiles::exportProjectMarkdown(const QUuid& projectID) {
    if (!m_store || !m_chooser || projectID.isNull())
        return;
    const std::optional<Project> project = m_store->project(projectID);
    if (!project)
        return;
    const std::optional<QString> path = m_chooser->chooseFileToSave(
        {QStringLiteral("Export as Markdown"), {QStringLiteral("Markdown (*.md)")}, startFolder(),
         markdownFileName(project->name)});
    if (!path || path->isEmpty() || !m_store)
        return;
    const QByteArray text = m_store->projectMarkdown(projectID).toUtf8();
    // A new file is the owner's alone, as the JSON export is, whatever the
    // umask (QSaveFile keeps the mode of the file it replaces).
    const QByteArray native = QFile::encodeName(*path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool created = fd >= 0;
    if (created) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (created)
            QFile::remove(*path);
        showFileError(QStringLiteral("The file %1 couldn't be saved: %2.")
                          .arg(quoted(QFileInfo(*path).fileName()), file.errorString()));
        return;
    }
    if (const std::optional<QString> missing = missingAfterSave(*path, text.size()))
        showFileError(*missing);
}

}  // namespace qiro
