#pragma once
// The one observable in-memory store of the program. It holds the current
// Snapshot, the StoreIndex built from it, the state of saving, the store's clock
// and calendar, and a revision counter. Every read and change of data goes
// through it.
//
// Threading: a Store lives on the main thread and every member is called there.
// File work runs on the serial writer queue (storeWriterQueue()): opening
// blocks the constructor until the load is done; saves run there asynchronously
// (coalesced, at most one write per turn of the event loop) or blocking (`save`).
//
// Observation: every change of the document is one "observed change": the
// store emits snapshotAboutToChange(), changes the document, counts the
// revision up by one (wrapping at 2^64) and emits snapshotChanged(). Views
// compare `revision()` to know when to rebuild.
//
// Failure: store operations never throw. A refused operation returns false or
// none and leaves the store unchanged; storage problems reach the owner only
// through `storageError()`. The one exception is a store file refused by
// test-data isolation, a caller error: the constructor throws qiro::Error.
//
// The implementation is split by concern: Store.cpp (frame, observation,
// lookups, clock), Store+Open.cpp (opening, recovery, Inbox and label passes),
// Store+Saving.cpp (change step, coalesced and blocking saves, recovery file),
// Store+Labels.cpp, Store+Update.cpp, Store+Document.cpp (time zone, restore,
// day refresh).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/StoreFileSystem.h"
#include "QiroCore/Store/StoreIndex.h"
#include "QiroCore/Store/StoreKeys.h"
#include "QiroCore/Store/StorePersistence.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace qiro {

// A recorded difference that undo and redo hand back to the store.
class RestorableDelta {
public:
    virtual ~RestorableDelta() = default;
    // The current document with the recorded side written back; none when the
    // delta does not fit it. Pure.
    virtual std::optional<Snapshot> apply(const Snapshot& current) const = 0;
    // The ids of the tasks the delta names on either side.
    virtual QSet<QUuid> taskIDs() const = 0;
};

class Store final : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint64 revision READ revision NOTIFY snapshotChanged)
    Q_PROPERTY(QString storageError READ storageErrorText NOTIFY storageErrorChanged)
    Q_PROPERTY(bool savingDisabled READ savingDisabled NOTIFY savingDisabledChanged)

public:
    // MARK: Value types

    // One reading of the store clock: `today` is the start of `now`'s day in the
    // store calendar. A computation takes one and uses it throughout.
    struct Clock {
        Instant now;
        Instant today;
    };

    // A task before and right after one completion, kept to take it back.
    struct CompletionChange {
        TaskItem before;
        TaskItem after;
    };

    // One edit applied to many tasks at once.
    struct BulkEdit {
        struct Date { QString words; };
        struct SetPriority { Priority priority; };
        struct AddLabel { QString label; };
        struct RemoveLabel { QString label; };
        struct ClearLabels {};
        std::variant<Date, SetPriority, AddLabel, RemoveLabel, ClearLabels> edit;
    };

    // What kind of storage problem the owner is being told about. Callers test the
    // kind, never the wording.
    enum class StorageProblem {
        openFailed,     // the store file could not be opened; saving is paused
        saveFailed,     // the latest write failed; the next change writes again
        backupFailed,   // the data was saved but the automatic backup was not
        recoveryFailed, // saving is paused and the changes could not be kept aside either
    };
    struct StorageError {
        StorageProblem kind;
        QString message;  // the sentence shown to the owner
        friend bool operator==(const StorageError&, const StorageError&) = default;
    };

    // The outcome of one blocking save.
    enum class SaveOutcome {
        written,            // the data is on disk (a backup warning may be set)
        failed,             // the write failed; storageError says so
        notWritten,         // nothing to write to: in memory only, or no persistence
        keptInRecoveryFile, // saving is paused; the document went to the recovery file
        recoveryFailed,     // saving is paused and the recovery file could not be written
    };

    // MARK: Creation

    // Creates the store and, with a file, opens it on the writer queue (blocking).
    // Without a file the store lives in memory and never saves. An unreadable or
    // damaged file never stops the program: the store opens empty, keeps a copy of
    // the file beside it, pauses saving and sets storageError. Throws qiro::Error
    // only when `opener` refuses the file (test-data isolation).
    // `files` defaults to the real file system; `now` to the system clock.
    Store(std::optional<QString> storeFile, CivilCalendar calendar, std::shared_ptr<StoreOpener> opener,
          std::shared_ptr<StoreFileSystem> files = {}, std::function<Instant()> now = {},
          QObject* parent = nullptr);
    ~Store() override;

    // The store file used when the environment names none.
    static QString defaultFileURL();

    // MARK: Document and observation

    const Snapshot& snapshot() const { return m_snapshot; }
    // Replaces the whole document: when equal to the current one it is stored and
    // the revision counted without notifying; otherwise one observed change. The
    // caller rebuilds the index (see replaceDocument for the full step).
    void setSnapshot(Snapshot snapshot);
    quint64 revision() const { return m_revision; }
    const StoreIndex& index() const { return m_index; }
    // The store calendar: it carries the store's time zone and decides every day boundary.
    const CivilCalendar& calendar() const { return m_calendar; }
    std::optional<QString> fileURL() const { return m_fileURL; }
    // The former id of an Inbox that opening moved to the fixed Inbox id.
    std::optional<QUuid> replacedInbox() const { return m_replacedInbox; }

    // MARK: Lookups

    std::optional<TaskItem> task(const QUuid& id) const;
    std::optional<Project> project(const QUuid& id) const;
    // The Inbox (the store always holds exactly one).
    const Project& inbox() const;

    // MARK: Clock

    Instant now() const;
    // Replaces the clock function; pins the store's notion of the current time.
    void setNow(std::function<Instant()> now);
    Clock clock() const;
    // Open, dated and past: before now for a timed due, before today otherwise.
    bool isOverdue(const TaskItem& task) const;

    // MARK: Updating tasks

    // Applies `change` to a copy of the task and writes it back as one observed
    // change, keeping the project/parent/section rules and the label list, then
    // refreshes the index and schedules a save. False (and nothing happens, the
    // callback is not called) when no task has the id. The change must not alter
    // the id.
    bool update(const QUuid& id, const std::function<void(TaskItem&)>& change);
    // Stores a result on a task without touching its status.
    bool updateTask(const TaskResult& result, const QUuid& id);

    // MARK: Labels

    // The known labels, sorted for display (localized, case-insensitive, stable).
    QStringList labels() const;
    // The written forms to store on a task for these texts; registers new ones in
    // the label list (one observed change when the list changes). No save.
    QStringList registerLabels(const QStringList& texts);
    // Registers one label; schedules a save when the list changed.
    void createLabel(const QString& text);

    // MARK: Whole-document operations

    // Moves the store calendar to another zone, re-anchoring day values. Nothing
    // when the zone is already the store's or is not a known zone.
    void setTimeZone(const QString& timeZoneId);
    // Puts an earlier state back and saves at once. False when the delta does not
    // fit (nothing changes) or when this restore's own write failed (the document
    // stays restored in memory).
    bool restore(const RestorableDelta& delta, const std::optional<QString>& timeZoneId);
    // Announces a change without changing data (the calendar day changed).
    void refreshDay();

    // What completing tasks changed, kept in memory to take completions back.
    const QHash<QUuid, QList<CompletionChange>>& completionChanges() const { return m_completionChanges; }

    // MARK: Saving

    std::optional<StorageError> storageError() const { return m_storageError; }
    QString storageErrorText() const { return m_storageError ? m_storageError->message : QString(); }
    bool saveFailed() const { return m_storageError && m_storageError->kind == StorageProblem::saveFailed; }
    bool savingDisabled() const { return m_savingDisabled; }

    // Called at the start of every change step (also while saving is paused).
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    // The change step that ends every change: runs onChange, then requests one
    // coalesced save for the next turn of the event loop.
    void scheduleSave();
    // Starts a requested save now; nothing when none is requested.
    void flushScheduledSave();
    // Writes the current document now and waits for it (and everything queued
    // earlier). Updates storageError. While saving is paused the document goes to
    // the recovery file instead.
    SaveOutcome save();
    // For quitting: saves at once; when saving is paused and the owner changed
    // something, keeps the changes in the recovery file. Returns the sentence to
    // show before quitting, or none when everything is safe.
    std::optional<QString> finishBeforeQuit();
    // The file that keeps changes made while saving is paused (fixed per store).
    QString recoveryFile() const;

    bool saveScheduled() const { return m_saveScheduled; }
    int writesInFlight() const { return m_writesInFlight; }
    quint64 saveGeneration() const { return m_saveGeneration; }

    // Runs `job` on the writer queue after everything queued earlier and waits for
    // it; returns its value or rethrows its exception. Not from the writer queue.
    template <typename Job>
    static auto writerSync(Job&& job) -> std::invoke_result_t<Job&>;

    // The user's sentences for storage problems.
    static const QString kSaveFailedMessage;

    // ---- Projects, sections, comments, results, briefs, queries ----
    // Every change below is made of observed changes (one per item changed) and
    // ends with one scheduleSave; a refused operation changes nothing and
    // returns false, none, or nothing. Main thread only.

    // MARK: Project queries and name rules (Store+Projects.cpp)

    // Not archived, plus the Inbox even when archived; by childOrder, stable.
    QList<Project> activeProjects() const;
    // Archived and not the Inbox; by childOrder, stable.
    QList<Project> archivedProjects() const;
    // activeProjects without the Inbox.
    QList<Project> userProjects() const;
    bool isProjectArchived(const QUuid& id) const;
    // Open tasks filed under the project at any depth.
    int projectTaskCount(const QUuid& id) const;
    // None when acceptable, else the sentence to show: blank, "Inbox" in any case,
    // or the name of another project (ignoring case; `renaming` is skipped).
    std::optional<QString> validateProjectName(const QString& name,
                                               const std::optional<QUuid>& renaming = std::nullopt) const;
    // The trimmed name ("Untitled project" when blank), else "<name> (2)", "(3)", ...
    QString uniqueProjectName(const QString& name) const;
    // The project's id and the ids of every project below it.
    QSet<QUuid> descendantProjectIDs(const QUuid& id) const;

    // MARK: Project edits (Store+Projects.cpp)

    // A new project with a free name, last among its siblings; a missing, Inbox or
    // archived parent puts it at the top level.
    Project addProject(const QString& name, ProjectColor color, const std::optional<QUuid>& parentID = std::nullopt);
    // False when the trimmed name is refused, or the project is missing or the Inbox.
    bool renameProject(const QUuid& id, const QString& name);
    // Applies `edit` to a copy of the project; the whole edit is dropped when it
    // renames the Inbox, gives a refused name, or breaks the project tree (a
    // missing parent, a loop, a parent that is the Inbox).
    void updateProject(const QUuid& id, const std::function<void(Project&)>& edit);
    // Moves a user project under `parentID` (none: top level) at `position` among
    // its unarchived siblings, renumbering them 0, 1, 2, ...; expands the parent.
    bool moveProject(const QUuid& id, const std::optional<QUuid>& parentID, qsizetype position);
    // Archiving takes the whole subtree; restoring brings back the one project to
    // the end of the top level.
    void setProjectArchived(const QUuid& id, bool archived);
    // Removes the project, its sub-projects, their sections and every task in them
    // (subtasks at any depth) with everything that points at those tasks.
    void deleteProject(const QUuid& id);
    // A copy beside the source with its active sections and open tasks under new
    // ids; none for a missing project or the Inbox.
    std::optional<Project> duplicateProject(const QUuid& id);

    // MARK: Sections (Store+Sections.cpp)

    // The project's sections by order, ties by id text; archived ones when asked.
    QList<ProjectSection> sections(const QUuid& projectID, bool includeArchived) const;
    // The "No section" placeholder (the project's id, order -1) followed by `sections`.
    QList<ProjectSection> sectionsIncludingNone(const QUuid& projectID, bool includeArchived) const;
    // None for a missing project or a blank name. No position: the end.
    std::optional<ProjectSection> addSection(const QUuid& projectID, const QString& name,
                                             std::optional<qsizetype> position = std::nullopt);
    void renameSection(const QUuid& id, const QString& name);
    void reorderSection(const QUuid& id, qsizetype position);
    // Moves the section and its tasks (with their subtasks) into another project;
    // false for a missing section or a missing or archived target.
    bool moveSectionToProject(const QUuid& id, const QUuid& projectID,
                              std::optional<qsizetype> position = std::nullopt);
    // With its tasks, they go with their subtasks and everything attached;
    // without, they stay in the project with no section.
    void deleteSection(const QUuid& id, bool withTasks);
    // Archiving completes the section's open tasks for good first.
    void setSectionArchived(const QUuid& id, bool archived);
    void setSectionCollapsed(const QUuid& id, bool collapsed);
    // Writes each listed section's position as its order; schedules no save.
    void renumberSections(const QList<ProjectSection>& ordered);

    // MARK: Label deletion and counts (Store+LabelCounts.cpp)

    // Removes every label of the name's key from the label list and from every
    // task; nothing when the list has no label of that key.
    void deleteLabel(const QString& name);
    // Open tasks outside archived projects per exact label text.
    QHash<QString, int> labelCounts() const;

    // MARK: Comments (Store+Comments.cpp)

    // A task's comments, oldest first (stable).
    QList<Comment> comments(const QUuid& taskID) const;
    // Appends a comment with the trimmed body and the store's time. Nothing for a
    // blank body, a comment id already taken, or a task id that no task has.
    void addComment(const QString& body, const QUuid& taskID, const std::optional<QUuid>& id,
                    Comment::Author author, const std::optional<QString>& actor = std::nullopt,
                    const std::optional<QString>& draft = std::nullopt,
                    const std::optional<QString>& draftTo = std::nullopt,
                    const std::optional<bool>& system = std::nullopt,
                    const std::optional<LearnedLine>& learned = std::nullopt,
                    const std::optional<TaskResult>& resultReceipt = std::nullopt);

    // MARK: Results and answer notes (Store+Results.cpp)

    // Keeps the answer in the notes, clears the result, completes the task.
    void acceptResult(const QUuid& taskID);
    void dismissResult(const QUuid& taskID);
    // The result's body (and a ready hand-off's detail) become `text`, unchanged.
    void editResult(const QUuid& taskID, const QString& text);
    void clearResult(const QUuid& taskID);
    void replaceResultText(const QUuid& taskID, const QString& text);
    // Makes `result` the receipt of the task's latest agent comment with the same
    // body, adding that comment when there is none. Nothing for a missing task.
    void recordResultComment(const TaskResult& result, const QUuid& taskID);
    // Writes the cleaned answer into the task's notes, then records the comment.
    void keepAnswerInNotes(const TaskResult& result, const QUuid& taskID);
    void writeAnswerNotes(const QUuid& taskID, const QString& notes, const std::optional<KivNoteBlock>& block);

    // MARK: Briefs and About me (Store+Briefs.cpp)

    // Limits in user-perceived characters.
    static constexpr int kAboutMeLimit = 500;
    static constexpr int kBriefLimit = 8000;

    // About me, or the empty text.
    QString aboutMe() const;
    // Cut to 500 characters, then trimmed; blank clears it. Nothing when unchanged.
    void setAboutMe(const QString& text);
    // Cut to 8000 characters, then trimmed; blank removes the brief. Nothing for
    // the Inbox or an unchanged brief.
    void setBrief(const QString& text, const QUuid& projectID);
    // Writes the brief as given (none removes it) through updateProject.
    void setProjectBrief(const QUuid& projectID, const std::optional<QString>& brief);
    // The text as given; the empty text removes the brief.
    void replaceProjectBrief(const QUuid& projectID, const QString& brief);
    // The position in snapshot().comments of the task's comment with that id that
    // carries a learned line.
    std::optional<qsizetype> learnedCommentPosition(const QUuid& commentID, const QUuid& taskID) const;
    // Keeps an asked line in About me or the task's project brief; false when the
    // line is not asked, the result would pass its limit, or there is no brief to
    // keep it in (missing task or project, the Inbox).
    bool appendLearnedLine(const QUuid& commentID, const QUuid& taskID, LearnedLine::Home home);
    void declineLearnedLine(const QUuid& commentID, const QUuid& taskID);
    // Takes a kept line out of where it was kept and makes it asked again.
    void undoLearnedLine(const QUuid& commentID, const QUuid& taskID);

    // MARK: Project Markdown export (Store+Markdown.cpp)

    // The project as Markdown: title, brief, open tasks by section; empty for a
    // missing project.
    QString projectMarkdown(const QUuid& projectID) const;
    // Open top-level tasks of the project by childOrder.
    QList<TaskItem> projectTasks(const QUuid& projectID) const;
    // The task's checklist line, note lines and open subtasks, each line prefixed by `indent`.
    QString markdownTaskLines(const TaskItem& task, const QString& indent) const;

    // MARK: List page queries (Store+Queries.cpp)

    struct UpcomingDay {
        Instant day;  // the start of the day in the store calendar
        QList<TaskItem> tasks;
    };
    // Open tasks with a label of the name's key, outside archived projects, dated
    // first by due, then priority, then childOrder.
    QList<TaskItem> labelTasks(const QString& label) const;
    // `count` days from `from` (never before tomorrow), each with its tasks by DueKey.
    QList<UpcomingDay> upcomingDays(int count, const std::optional<Instant>& from = std::nullopt) const;
    // Every completion record, newest first (stable).
    QList<CompletionRecord> completionHistory() const;
    // Every task filed under the project, in stored order.
    QList<TaskItem> everyTaskInProject(const QUuid& projectID) const;
    // The tasks awaiting an answer plus `further` ones, in stored order. Without
    // further ids the order is cached in the index.
    QList<TaskItem> awaitingTasks(const QSet<QUuid>& further = {});

    // MARK: Subtasks, completion, deletion (Store+Subtasks.cpp, Store+Completion.cpp, Store+Deletion.cpp)

    // Direct subtasks, open and completed, by childOrder.
    QList<TaskItem> children(const QUuid& taskID) const;
    // Completes the task with its open subtasks, or moves a repeating task to its
    // next date unless `forever`; records the completion and keeps what changed in
    // completionChanges. Nothing for a missing or completed task.
    void complete(const QUuid& id, const std::optional<bool>& resetSubtasks = std::nullopt, bool forever = false,
                  const std::optional<Instant>& at = std::nullopt);
    // Deletes the task and its subtasks at every depth with their comments,
    // reminders, completion records, task blocks and reminder exclusions.
    void deleteTasks(const QUuid& id);
    void clearTaskSection(const QUuid& id);

Q_SIGNALS:
    void snapshotAboutToChange();
    void snapshotChanged();
    void storageErrorChanged();
    void savingDisabledChanged();
    void nowChanged();
    // The calendar (time zone) of the store's date handling changed.
    void dateParserChanged();

private:
    // MARK: Internals shared by every operation

    // One observed change: announce, edit the document in place, count, announce.
    template <typename Edit>
    void change(Edit&& edit) {
        Q_EMIT snapshotAboutToChange();
        edit(m_snapshot);
        ++m_revision;  // unsigned: wraps at 2^64
        Q_EMIT snapshotChanged();
    }
    // Writes the task at `pos` back in one observed change and refreshes its index entry.
    void writeTask(qsizetype pos, TaskItem task);
    void rebuildIndex();
    // setSnapshot + index rebuild.
    void replaceDocument(Snapshot snapshot);
    void setStorageError(std::optional<StorageError> error);
    void setSavingDisabled(bool disabled);
    void requireMainThread() const;

    // Opening (Store+Open.cpp)
    void open();
    void recoverFromUnreadable();
    // False when the document counts as damaged.
    bool repairInbox(Snapshot& document);
    void ensureInbox();
    void canonicalizeLabels();

    // Saving (Store+Saving.cpp)
    struct WriterLink;
    void requestSave();
    void writeSnapshot();
    void finishWrite(quint64 generation, std::optional<StorageError> outcome);
    std::function<std::optional<StorageError>()> persistJob();

    Snapshot m_snapshot;
    std::optional<StorageError> m_storageError;
    bool m_savingDisabled = false;
    std::shared_ptr<StoreOpener> m_opener;
    std::shared_ptr<StoreFileSystem> m_files;
    std::shared_ptr<StorePersistence> m_persistence;
    std::function<Instant()> m_now;
    CivilCalendar m_calendar;
    StoreIndex m_index;
    quint64 m_revision = 0;
    std::optional<QString> m_fileURL;
    bool m_saveScheduled = false;
    int m_writesInFlight = 0;
    quint64 m_saveGeneration = 0;
    std::function<void()> m_onChange;
    std::optional<QUuid> m_replacedInbox;
    QHash<QUuid, QList<CompletionChange>> m_completionChanges;
    // Set by the first change made while saving is paused; such changes are kept
    // in the recovery file instead of vanishing.
    bool m_changedWhilePaused = false;
    mutable QString m_recoveryFile;
    std::optional<StorageError> m_openError;  // the open failure, kept to rebuild the message
    std::shared_ptr<WriterLink> m_link;
};

template <typename Job>
auto Store::writerSync(Job&& job) -> std::invoke_result_t<Job&> {
    using Result = std::invoke_result_t<Job&>;
    std::exception_ptr error;
    if constexpr (std::is_void_v<Result>) {
        storeWriterQueue().sync([&] {
            try {
                job();
            } catch (...) {
                error = std::current_exception();
            }
        });
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<Result> result;
        storeWriterQueue().sync([&] {
            try {
                result.emplace(job());
            } catch (...) {
                error = std::current_exception();
            }
        });
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

}  // namespace qiro
