#pragma once
// The owner's flows around data files, and the two questions that guard
// destructive changes of the project structure:
//   - importData: a Kiv export or a Todoist project CSV, added as copies;
//   - exportData: the whole store as a JSON document;
//   - restoreBackup: one of the local backups, added as copies: a sheet in
//     the window lists them by date, time and task count (`backups`), and
//     one chosen there, or a file chosen elsewhere, goes through the restore;
//   - confirmArchiveSection / confirmDeleteProject (a task's Delete asks
//     through the model's own sheet instead).
// Every question is a modal dialog; a file flow reads and dry-runs the copies
// before it asks anything, and any failure ends in one "Couldn't complete the
// file operation" dialog with the error's sentence. A file is read, checked
// and copied off the main thread, and the copies written on the store's
// writer queue, while a panel shows how far it got (with Cancel until the
// copies are being added); the window keeps drawing. Cancelling anywhere
// changes nothing. A save counts only when the chosen file is on disk with
// every byte written; otherwise it too ends in that dialog. A finished export
// says where its file went, in a notice that can show its folder (or says no
// file manager could); a finished import or restore says what it added. Choosers
// open in the owner's Documents folder (home without one), a restore's in the
// backups.
//
// The QML singleton `DataFiles` (one per engine, made by the shell) is what the
// main menu, section menus, task rows and the sidebar call. Main thread only.

#include "Qiro/DataFiles/BackupList.h"
#include "QiroDesign/Controls/KivModal.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class PageViews;
class FileChooser;
class Store;
struct Snapshot;

class DataFiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qiro::BackupList* backups READ backups CONSTANT)

public:
    // Shows a modal dialog with `title`, `detail` and one button per title (the
    // first one cancels) and returns the index of the button that ended it (0
    // for Escape or closing it).
    using Ask = std::function<int(const QString& title, const QString& detail, const QStringList& buttons)>;

    static const QString kImportMessage;
    static const QString kExportMessage;
    static const QString kRestoreMessage;
    static const QString kExportFileName;  // "Kiv Export.json"
    static const QString kErrorTitle;      // "Couldn't complete the file operation"

    // `model` may be null (the file flows need only the store). No default
    // argument: Qt 6.4 would make the singleton through a default constructor.
    DataFiles(Store* store, PageViews* views, FileChooser* chooser, Ask ask, QObject* parent);

    // Waits for work that runs elsewhere (reading a file, writing copies) in
    // a nested event loop, showing `title` and the progress `poll` gives;
    // false when the owner cancelled first. Without one a plain loop waits and
    // nothing can be cancelled.
    using Wait = std::function<bool(const QString& title, const std::function<KivModal::Progress()>& poll)>;
    void setWait(Wait wait) { m_wait = std::move(wait); }

    // Shows a folder in the desktop's file manager (the platform's URL
    // opener); without one the export's notice offers no Show Folder.
    void setFolderOpener(std::function<bool(const QString& folder)> open) { m_openFolder = std::move(open); }

    // Makes `files` the engine's singleton. Call before loading QML.
    static void attach(QQmlEngine& engine, DataFiles& files);
    static DataFiles* create(QQmlEngine* engine, QJSEngine* jsEngine);

    Q_INVOKABLE void importData();
    Q_INVOKABLE void exportData();
    // Shows the backups sheet (after making the backups folder when it is missing).
    Q_INVOKABLE void restoreBackup();
    // Restores the sheet's row: its question, then the copies; the sheet
    // closes once they are added. False for a row that can't be read, and
    // when nothing was added.
    Q_INVOKABLE bool restoreListed(int row);
    // Closes the sheet and restores a file chosen in the chooser (opened in the backups folder).
    Q_INVOKABLE void restoreOtherFile();
    BackupList* backups() const { return m_backups; }

    // A missing record ends these quietly (ids as text for QML).
    Q_INVOKABLE void confirmArchiveSection(const QString& sectionID);
    Q_INVOKABLE void confirmDeleteProject(const QString& projectID);
    void confirmArchiveSection(const QUuid& sectionID);
    void confirmDeleteProject(const QUuid& projectID);

    // Asks where to save the project's Markdown text and writes it there at
    // once (a failed write leaves any earlier file as it was).
    Q_INVOKABLE void exportProjectMarkdown(const QString& projectID);
    void exportProjectMarkdown(const QUuid& projectID);
    // The suggested file name: the project's name without "/", NUL, leading dots
    // and surrounding spaces ("Untitled project" when nothing is left), + ".md".
    static QString markdownFileName(const QString& projectName);

    // Asks with "Cancel" and `confirmLabel`; true when the owner confirmed.
    bool confirm(const QString& title, const QString& detail, const QString& confirmLabel);
    // The import question's text: "Add 12 tasks in 3 separate projects. ..."
    // ("1 task in 1 separate project"), naming Todoist's attributes only for
    // a Todoist CSV, then the warnings after an empty line, one a line.
    static QString importSummary(const Snapshot& document, const QStringList& warnings, bool fromTodoistCSV);
    static QString importSummary(qsizetype tasks, qsizetype projects, const QStringList& warnings,
                                 bool fromTodoistCSV);
    // "the project", or "the project and its 1 sub-project" / "3 sub-projects".
    static QString deleteProjectSubject(int subProjects);
    // "Exported 42 tasks to “~/Documents/Kiv Export.json”" (the home folder as "~").
    static QString exportedSentence(qsizetype tasks, const QString& path);
    // "Imported 12 tasks as copies from “planning.json”" ("Restored …" for a backup).
    static QString importedSentence(qsizetype tasks, const QString& path, bool restored);
    // The notice when Show Folder found no file manager to show `folder`.
    static QString folderNotShownSentence(const QString& folder);

private:
    void showFileError(const QString& message);
    bool wait(const QString& title, const std::function<KivModal::Progress()>& poll);
    // Reads, checks and asks; then adds the copies. `csvAllowed` for import.
    // True when the copies were added.
    bool importFrom(const QString& path, const QString& question, const QString& confirmLabel, bool csvAllowed,
                    bool restoring);

    QPointer<Store> m_store;
    QPointer<PageViews> m_views;
    FileChooser* m_chooser;
    Ask m_ask;
    std::function<bool(const QString&)> m_openFolder;
    Wait m_wait;
    BackupList* m_backups;
};

}  // namespace qiro
