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
// The implementation is split by concern:
// - frame: Store.cpp (observation, lookups, clock), Store+Open.cpp (opening,
//   recovery, Inbox and label passes), Store+Saving.cpp (change step, coalesced
//   and blocking saves, recovery file, quitting), Store+Recovery.cpp (bringing a
//   recovery file back), Store+Document.cpp (time zone, restore,
//   day refresh), Store+Update.cpp, Store+Labels.cpp;
// - tasks: Store+TaskCreation, +FieldLine, +Completion, +Uncomplete,
//   +PendingCompletions, +Deletion, +Moves, +Structure, +Subtasks, +BulkEdits,
//   +Duplicate, +LabelEdit, +LabelCounts;
// - dates and the day plan: Store+Dates, +Recurrence, +Roadmap, +DayPlan, +Reminders;
// - projects and their content: Store+Projects, +Sections, +Comments, +Results,
//   +Briefs, +Markdown, +Queries;
// - data files: Store+DataFiles;
// - figures for the account menu: Store+Progress.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/ReminderSchedule.h"
#include "QiroCore/Rules/RoadmapLayout.h"
#include "QiroCore/Snapshot/StoreLimits.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/StoreFileSystem.h"
#include "QiroCore/Store/StoreIndex.h"
#include "QiroCore/Store/StoreKeys.h"
#include "QiroCore/Store/StorePersistence.h"
#include "QiroCore/Store/TodayPlanLists.h"
// Task operations: quick add, field lines, the completion journal.
#include "QiroCore/QuickAdd/FieldWords.h"
#include "QiroCore/QuickAdd/QuickAddParser.h"
#include "QiroCore/Store/PendingCompletionJournal.h"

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
        openFailed,     // the store file could not be opened, or only for reading; saving is paused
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
    // Runs `edit` (any store operations) as one observed change: listeners hear
    // snapshotChanged once, after it, however many changes it made; nothing
    // when it changed nothing. Nests. A change of many tasks is made this way
    // so that views update once, by the difference.
    template <typename Edit>
    auto asOneChange(Edit&& edit) -> std::invoke_result_t<Edit&>;
    const StoreIndex& index() const { return m_index; }
    // The store calendar: it carries the store's time zone and decides every day boundary.
    const CivilCalendar& calendar() const { return m_calendar; }
    std::optional<QString> fileURL() const { return m_fileURL; }
    // The former id of an Inbox that opening moved to the fixed Inbox id.
    std::optional<QUuid> replacedInbox() const { return m_replacedInbox; }

    // MARK: Lookups

    std::optional<TaskItem> task(const QUuid& id) const;
    std::optional<Project> project(const QUuid& id) const;
    std::optional<ProjectSection> section(const QUuid& id) const;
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
    // Puts an earlier state back and saves at once. True when the document was
    // restored; false when the delta does not fit (nothing changes). A failed
    // write of the restored document shows in storageError (saveFailed).
    // `waitForWrite` false starts the write at once without waiting for it
    // (the window's Undo: a restore of thousands of rows would hold it).
    bool restore(const RestorableDelta& delta, const std::optional<QString>& timeZoneId, bool waitForWrite = true);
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
    // Starts writing the current document now, behind everything queued
    // earlier, without waiting for it: `settled` runs later on this thread
    // with the write's outcome, as `save` would have returned it (never inside
    // this call; dropped when the store goes first). Updates storageError
    // unless a later write has started. For a caller that tells the owner
    // whether the change was saved while the window goes on.
    void saveInBackground(std::function<void(SaveOutcome)> settled);
    // Writes the current document again, asynchronously, after a failed write
    // (the automatic retry once space may be back). Nothing while saving is
    // paused or a write is already on its way.
    void retrySave();
    // The document as the last successful write left it (as opened before any),
    // and since when later changes have failed to be written (store clock;
    // none while everything is written, also after a failed export).
    const Snapshot& writtenSnapshot() const { return m_written; }
    std::optional<Instant> unsavedSince() const { return m_unsavedSince; }

    // What saving before quitting left to tell the owner.
    struct QuitReport {
        QString sentence;           // what happened, and what quitting now loses
        bool losesChanges = false;  // nothing kept the latest changes: quitting loses them
    };
    // For quitting: saves at once; when the document cannot be written (or
    // saving is paused and the owner changed something) keeps it in the
    // recovery file. None when everything is safe. The store stays open: the
    // owner may keep Qiro open and save again; a later successful save removes
    // a recovery file written here, whose changes it then holds.
    std::optional<QuitReport> saveForQuit();
    // Closes the store file's connection, so no "-wal"/"-shm" stays behind at
    // exit (a later save opens it again).
    void closeFiles();
    // saveForQuit, then closeFiles: the sentence to print when nobody can be
    // asked (a signal, the session's end).
    std::optional<QString> finishBeforeQuit();
    // The file that keeps changes that could not be saved (fixed per store).
    QString recoveryFile() const;

    // MARK: Recovery files (Store+Recovery.cpp)

    // The recovery files of earlier runs beside the store file
    // ("<store file>.recovered-<stamp>.json"), oldest first, without this run's
    // own and without those already brought back.
    QStringList recoveryFiles() const;
    // Brings back what a recovery file kept (RecoveredChanges.h: the file's rows
    // over the store's, nothing copied twice) after a safety backup of the
    // current data, as one observed change, and saves at once. A written save
    // renames the file "<name>.brought-back.json", so it is offered no more.
    // Throws PortabilityError (nothing changes, the file stays) while saving is
    // paused, when the file cannot be read, when it fails the checks of an
    // import or holds an Inbox other than the store's, or when the backup
    // fails. Returns the save's outcome.
    SaveOutcome bringBack(const QString& recoveryFile);

    bool saveScheduled() const { return m_saveScheduled; }
    int writesInFlight() const { return m_writesInFlight; }
    quint64 saveGeneration() const { return m_saveGeneration; }

    // Runs `job` on the writer queue after everything queued earlier and waits for
    // it; returns its value or rethrows its exception. The job runs on the
    // calling thread while the queue waits (SerialQueue::syncOnCaller): the
    // caller waits anyway, and what the job builds (a loaded store) is the
    // caller's to keep.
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

    // Limits in user-perceived characters; the same as Brief::aboutLimit and
    // Brief::characterLimit.
    static constexpr int kAboutMeLimit = StoreLimits::aboutMe;
    static constexpr int kBriefLimit = StoreLimits::brief;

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

    // ---- Dates, roadmap spans, the day plan and reminders ----
    // Days are days of the store calendar. A refused operation returns false and
    // changes nothing; the callers word the refusal. Each item changed is one
    // observed change; task writes go through `update` (which ends in its own
    // change step), other changes end in one scheduleSave. Main thread only.

    // MARK: Due and start dates (Store+Dates.cpp)

    // Sets the due from words ("" or "no date" in any case clears it, and the
    // start date with it), moving the roadmap span and the task's blocks to the
    // new due day first. False for a missing task, words that are no date, or
    // blocks that find no room (then nothing changes).
    bool applyDue(const QUuid& id, const QString& text);
    // A plain new date for a task that has a due moves it with moveDueWithBlocks;
    // anything else (no due, a recurrence, "no date", no date) goes to applyDue.
    bool setDue(const QUuid& id, const QString& words);
    // Moves the due to `date`, carrying the old due's time of day onto a date
    // without one, pulling a later start date back to the new day, and moving the
    // task's blocks with it: the old due day's block to the new day, the others
    // clamped between the start and the new day, each to the free time nearest to
    // its own. All or nothing: false (nothing changed) when two blocks would meet
    // on one day or one finds no room. A recurring due keeps its phrase.
    bool moveDueWithBlocks(const QUuid& id, Instant date, bool hasTime, const QString& words);
    // Blank words clear the start date (true); other words set the span from
    // their day to the later of the due and that day, pulling blocks inside.
    bool setStartDate(const QUuid& id, const QString& words);
    // The field line's start date: sets the span and keeps a due on or after the
    // start exactly as it was (time, words, recurrence).
    bool applyStartDate(const QUuid& id, Instant start);
    void clearStartDate(const QUuid& id);
    // Recurring due words with a trailing end phrase ("for 3 weeks", "ending
    // May 1") get that end as " ending M/D/YYYY"; other words come back unchanged.
    QString rewriteRecurrenceEnd(const QString& words) const;
    // The day of `date` as the words of a moved due ("Mar 5, 2026" in US English),
    // in the store's zone and the owner's locale.
    QString dayWords(Instant date) const;

    // MARK: Roadmap span and recurrence (Store+Roadmap.cpp, Store+Recurrence.cpp)

    // Makes the span the task's roadmap days: its blocks move by the span's shift
    // (`moveBlocks`) or stay where they are, and are clamped into the span; then
    // the start date becomes the first day and the due moves to the last day at
    // its time of day (a task without a due gets an untimed one). False when the
    // task is missing or the blocks do not fit (nothing changed).
    bool setSpan(const QUuid& id, const RoadmapSpan& span, bool moveBlocks);
    // Stores recurring words as the due. A task that starts after today gets its
    // first occurrence on or after the start day unless the words name a start
    // themselves. False for a missing task or words that do not recur.
    bool applyRecurrence(const QUuid& id, const QString& words);

    // MARK: Day plan (Store+DayPlan.cpp)

    using TodayPlan = TodayPlanTasks;

    // The shown blocks of the day (placeholders, blocks of existing tasks outside
    // archived projects; completed ones included) by start minute, stable.
    QList<DayBlock> dayBlocks(Instant day) const;
    // The spans of the day's shown blocks that are not done, without `leaveOut`.
    QList<DaySpan> occupiedSpans(Instant day, const std::optional<QUuid>& leaveOut = std::nullopt) const;
    // Places, moves or resizes one block: on the 08:00-18:00 grid of 15 minutes,
    // clear of open blocks and `busy`; blocks of completed tasks under it give way
    // and a task keeps one block per day. A task planned outside its roadmap span
    // has its dates widened to the block's day. The block's day is kept at the
    // start of its day.
    bool placeBlock(const DayBlock& block, const QList<DaySpan>& busy = {});
    // A batch of task blocks added all or nothing (true for an empty batch); it
    // moves and removes no existing block, and refuses placeholders, completed or
    // archived tasks, a second block of a task on a day and any overlap.
    bool placeBlocks(const QList<DayBlock>& blocks, const QList<DaySpan>& busy = {});
    // One observed change and a save, even when no block has the id.
    void removeBlock(const QUuid& blockID);
    // The length of the task's block on its due day (else on its earliest day).
    std::optional<std::int64_t> duration(const QUuid& taskID) const;
    // Minutes are raised to the grid (15...600); the block keeps its time when it
    // is free, else takes the nearest free one. None removes every block of the task.
    bool setDuration(const QUuid& taskID, std::optional<std::int64_t> minutes);
    TodayPlan todayPlanTasks() const;
    QList<TaskItem> overdueTasks() const;
    QList<TaskItem> dueTodayTasks() const;

    // MARK: Reminders (Store+Reminders.cpp)

    // Every firing strictly after `after` (and before `until` when given) of the
    // open tasks outside archived projects: stored reminders and the default one,
    // a moment fired once per task, by date (ties in task, then reminder order).
    static QList<ScheduledReminder> scheduledReminders(const Snapshot& snapshot, Instant after,
                                                       std::optional<Instant> until = std::nullopt);
    QList<ScheduledReminder> scheduledReminders(Instant after, std::optional<Instant> until = std::nullopt) const;
    // The task's effective reminders: the default one (id = the task's id) when it
    // applies, then the stored ones. For a missing task, the stored ones.
    QList<Reminder> upcomingReminders(const QUuid& taskID) const;
    // Nothing for a missing task or a reminder of an equal kind already stored.
    void addReminder(const Reminder::Kind& kind, const QUuid& taskID, bool isSnooze);
    // Removes a stored reminder, or with a task's id its default reminder (the task
    // is excluded from it). Removing a stored relative reminder of the default's
    // minutes excludes its task as well. An id that names nothing is still one
    // observed change and a save.
    void removeReminder(const QUuid& id);
    // Reconciles the reminders of a field edit: kinds gone from `before` are
    // removed, new ones added (the default's kind re-includes an excluded task
    // instead); "no reminder" removes all but snoozes and excludes the task.
    void applyReminders(const QUuid& taskID, const QList<Reminder::Kind>& before,
                        const QList<Reminder::Kind>& after, bool noReminder);
    // Negative minutes are stored as 0.
    void setDefaultReminder(bool on, std::int64_t minutes);
    void setUsesDefaultReminder(bool uses, const QUuid& taskID);
    void setResetSubtasks(bool value);

    // ---- Task operations: creation, completion, structure, field lines ----
    // Task writes go through `update` (each with its own change step); other
    // changes are observed changes ended by one scheduleSave. A refused operation
    // changes nothing and says so through its result. Main thread only.

    // MARK: Creation (Store+TaskCreation.cpp)

    // The store's quick-add parser: the store calendar, at most 10 date words.
    // Kept between calls (its calendar is costly to set up); valid until the next
    // change of the store's time zone.
    const QuickAddParser& quickAddParser() const;
    // The date parser of the store's calendar, kept with the quick-add parser.
    const DateParser& dateParser() const { return quickAddParser().dateParser; }
    // Stores the task a typed line describes, with every field the line names
    // (project, section, labels, priority, due or `defaultDue`, start, reminders,
    // "no reminder", duration). A subtask takes its parent's project; a project
    // word names another project and then files the task there at the top level,
    // so no tree spans two projects. A missing parent or project is ignored (the
    // Inbox stands in). None, with nothing stored, when the line has no title.
    std::optional<TaskItem> quickAdd(const QString& text, const std::optional<QUuid>& projectID = std::nullopt,
                                     const std::optional<QUuid>& parentID = std::nullopt,
                                     const std::optional<Due>& defaultDue = std::nullopt,
                                     const QList<TextRange>& literalRanges = {}, bool keepsDateWords = false);
    // A task from explicit fields, last in both order keys.
    TaskItem addTask(const QString& content, const QUuid& projectID, const std::optional<Due>& due,
                     Priority priority, const QStringList& labels);
    // Stores a ready-made task as it is (labels registered). False, with nothing
    // stored, when its id is taken or its project or parent does not exist.
    bool insertTask(const TaskItem& task);
    // The active project of that name (letter case ignored), else a new slate one.
    QUuid projectNamed(const QString& name);
    Instant startOfDay(Instant moment) const;

    // MARK: Taking completions back, today's count (Store+Uncomplete.cpp)

    // Puts back every task of the task's last completion that nothing has changed
    // since, and removes its latest completion record. False, with nothing
    // changed, when no completion of the task is kept (e.g. after a restart).
    bool undoCompletion(const QUuid& id);
    // undoCompletion, else reopens the task alone and removes its latest record.
    void uncomplete(const QUuid& id);
    // For each task: undoCompletion, else a completed task is reopened alone
    // and loses its latest record; as one observed change with one journal
    // rewrite. The ids reopened.
    QSet<QUuid> takeBackCompletions(const QList<QUuid>& ids);
    bool canUndoCompletion(const QUuid& id) const;
    // Open tasks due today or earlier outside archived projects.
    int todayCount() const;
    // todayCount plus the open tasks of `planned` it does not count (undated or
    // due from tomorrow on, outside archived projects), each once.
    int todayCountIncluding(const QList<TaskItem>& planned) const;

    // MARK: Pending completions (Store+PendingCompletions.cpp)

    // Rewrites the journal with the application's whole set of pending
    // completions (task id -> moment of the tick), after any requested save. The
    // write runs later on the writer queue; a failure is logged. Nothing without
    // a file, without persistence or while saving is paused.
    void journalPendingCompletions(const QHash<QUuid, Instant>& pending);
    // At start-up: completes what the journal still holds (skipping deleted,
    // completed and moved-on tasks), saves, and empties the journal when the save
    // succeeded. A completion taken back since it was journaled is dropped from
    // the journal at once, so a later replay cannot complete the task again.
    void replayPendingCompletions();
    // Replaces the journal (tests); by default the file beside the store file.
    void setCompletionJournal(std::shared_ptr<PendingCompletionJournal> journal);

    // MARK: Bulk edits (Store+BulkEdits.cpp)

    // What a bulk edit did, task by task.
    struct BulkEditOutcome {
        bool dateUnderstood = true;  // false: the date phrase is no date; nothing changed
        QList<QUuid> changed;        // written, in storage order
        QList<QUuid> refused;        // kept as they were: the due could not be moved there
        QList<QUuid> missing;        // no task has the id
        bool appliedToAll() const { return dateUnderstood && refused.isEmpty() && missing.isEmpty(); }
    };
    // Applies one edit to every task, each through the single-task operations,
    // as one observed change.
    BulkEditOutcome bulkEdit(const QSet<QUuid>& ids, const BulkEdit& edit);

    // MARK: Moving and reordering (Store+Moves.cpp)

    // A key after `previous` and before `next`; see OrderKeys.h.
    static std::optional<double> keyBetween(std::optional<double> previous, std::optional<double> next);
    // Puts the tasks of `ids` that `list` shows (in shown order) before index
    // `toIndex` of `list`, writing new values of `key` (&TaskFields::childOrder or
    // &TaskFields::dayOrder): keys between the new neighbours, or the whole list
    // renumbered 0, 1, 2, ... when none fits. One observed change; nothing (no
    // save) when `list` shows none of the ids.
    void moveTask(const QList<QUuid>& ids, const QList<TaskItem>& list, qsizetype toIndex, double TaskFields::*key);
    // Puts a top-level task into a column of its project's board (a section, or
    // the project's id for "No section") at `index` among the column's other
    // tasks; its subtasks follow into the section. False for a missing task, a
    // subtask, or a column that is not an unarchived section of its project.
    bool moveTaskToSection(const QUuid& id, const QUuid& columnID, qsizetype index);
    // Moves the tasks with every subtask into the project, in one observed change:
    // every moved task leaves its section (one already in the target too), and
    // one whose parent is not moved along becomes top-level. Nothing for a
    // missing or archived (non-Inbox) project.
    void moveTasksToProject(const QSet<QUuid>& ids, const QUuid& projectID);

    // MARK: Task structure (Store+Structure.cpp)

    // The open tasks sharing the task's project, parent and section, by
    // childOrder then id text; empty for a missing task.
    QList<TaskItem> siblings(const QUuid& id) const;
    // Makes the task the last subtask of `parentID` (or top-level, keeping its
    // project and section), taking the parent's project and section down its own
    // subtree. False for a missing or completed task or parent, an unchanged
    // parent, or a parent inside the task's own subtree.
    bool setParent(const QUuid& id, const std::optional<QUuid>& parentID);
    // Under the open sibling just above; false for the first sibling.
    bool indent(const QUuid& id);
    // One level up, right after its former parent; false for a top-level task.
    bool outdent(const QUuid& id);
    // Shows the task's subtasks (clears isCollapsed).
    void expandTask(const QUuid& id);
    // The stored tasks of `ids` in storage order; missing ids left out.
    QList<TaskItem> tasksInPageOrder(const QList<QUuid>& ids) const;
    // Adds up to 5 trimmed, non-empty titles as subtasks of a top-level task
    // (origin "agent"); returns how many were added.
    int addSubtasks(const QStringList& titles, const QUuid& parentID);

    // MARK: Field line and title line (Store+FieldLine.cpp)

    // The names the field-line parser needs.
    struct FieldContext {
        QStringList projects;                    // active projects' names
        QuickAddParser::SectionTable sections;   // unarchived section names by lower-case project name
        QString project;                         // the current project's name
    };
    using TokenKinds = QList<QuickAddToken::Kind>;  // each kind at most once
    // For the project (missing or none: the Inbox).
    FieldContext fieldContext(const std::optional<QUuid>& projectID = std::nullopt) const;
    std::optional<FieldWords::Fields> fieldWords(const QUuid& id) const;
    // The task's fields as words; empty for a missing task.
    QString fieldLine(const QUuid& id) const;
    QuickAddResult parseFieldLine(const QString& text, const FieldContext& context,
                                  const QList<TextRange>& literal = {}) const;
    QuickAddResult parseTaskLine(const QString& text, const std::optional<QUuid>& projectID,
                                 const QList<TextRange>& literal = {}) const;
    // The section table when the text can name a section ("/"), else empty.
    QuickAddParser::SectionTable quickAddSections(const QString& text) const;
    // Writes every field that differs between two parses of a task's field line,
    // each through its own store operation. Returns the kinds that could not be
    // applied (date, start, duration); the rest are applied.
    TokenKinds applyFieldEdit(const QUuid& id, const QuickAddResult& before, const QuickAddResult& after);
    // The title typed in place: its field words are merged into the task's fields
    // (labels and reminders only added), and the title keeps only the words that
    // were not applied as fields. A line without title words changes nothing.
    void editTitle(const QUuid& id, const QString& text, const QList<TextRange>& shownRanges = {});

    // MARK: Label rename and duplication (Store+LabelEdit.cpp, Store+Duplicate.cpp)

    // Renames a label everywhere by label key, merging into an existing label of
    // the new key; then every label is canonical once. False for a blank new name
    // or an old label not in the label list.
    bool editLabel(const QString& oldLabel, const QString& newLabel);
    // Copies the task and its subtasks (open, without anything the assistant
    // produced) and places the copy right after it. None for a missing task.
    std::optional<TaskItem> duplicateTask(const QUuid& id);

    // MARK: Data files: backups, export, import as copies (Store+DataFiles.cpp)
    // File work runs on the writer queue while the caller waits. Refusals throw
    // PortabilityError with the owner's sentence (the storage message instead,
    // when one is set, for paused saving and an export onto the store's files).

    // The local backups folder beside the store file; none without a file.
    std::optional<QString> backupsFolder() const;
    // Writes one backup of the current data now; nothing without a file.
    void backupNow();
    // Writes the whole store as a document to `target`; refuses any target that
    // is (or resolves to) one of the store's own files. Runs while saving is paused.
    void exportJSON(const QString& target);
    // exportJSON that reports a failure through storageError instead of throwing.
    void exportToFile(const QString& target);
    // Adds the document's records as copies beside the current data, after a
    // safety backup of it and one save of the result; on any failure nothing
    // changes. Returns what was mended to make the copies fit, for the owner.
    QStringList importCopies(const Snapshot& document);
    // The same for copies already made (DataPortability::importCopies, off the
    // main thread), without holding the main thread for the writing: the
    // merge is made here, the safety backup and the one save of the result run
    // on the writer queue, and the store takes the result when they are done,
    // then calls `done` with none, or with the sentence of a failure (nothing
    // changed). Changes made meanwhile stay and are written after it, the
    // copies beside them. Refusals (saving paused, no file, an import already
    // on its way) throw PortabilityError at once and `done` is not called.
    // `done` is dropped with the store.
    void beginImport(Snapshot copies, std::function<void(std::optional<QString> failure)> done);
    bool importing() const { return m_importing; }

    // MARK: Day progress and month spend (Store+Progress.cpp)

    struct DayProgress {
        std::int64_t done = 0;   // completions today of tasks due by today's end (or repeating)
        std::int64_t total = 0;  // todayCount plus done
        friend bool operator==(const DayProgress&, const DayProgress&) = default;
    };
    // Today in the store calendar. A completion counts when its task still exists
    // with a due that repeats or falls before tomorrow.
    DayProgress todayProgress() const;
    // The micro-dollars spent by the direct runs that started in the store-calendar
    // month holding `date` (absent or negative amounts add nothing); the sum stops
    // at the largest 64-bit value instead of overflowing.
    std::int64_t monthRunSpend(Instant date) const;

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
        if (m_oneChangeDepth > 0) {
            // Inside asOneChange: announced once before the first change, and once after the last.
            if (!m_oneChangeMade) {
                m_oneChangeMade = true;
                Q_EMIT snapshotAboutToChange();
            }
            edit(m_snapshot);
            ++m_revision;
            return;
        }
        Q_EMIT snapshotAboutToChange();
        edit(m_snapshot);
        ++m_revision;  // unsigned: wraps at 2^64
        Q_EMIT snapshotChanged();
    }
    void beginOneChange() { ++m_oneChangeDepth; }
    void endOneChange();
    // While it lives, changes are announced once, at its end: an operation of
    // several steps announces only after the index has followed all of them.
    struct OneChange {
        explicit OneChange(Store& s) : store(s) { store.beginOneChange(); }
        ~OneChange() { store.endOneChange(); }
        OneChange(const OneChange&) = delete;
        OneChange& operator=(const OneChange&) = delete;
        Store& store;
    };
    int m_oneChangeDepth = 0;
    bool m_oneChangeMade = false;
    // Writes the task at `pos` back in one observed change and refreshes its index entry.
    void writeTask(qsizetype pos, TaskItem task);
    // Appends the task in one observed change and files it in the index.
    void appendTask(const TaskItem& task);
    void rebuildIndex();
    // setSnapshot + index rebuild.
    void replaceDocument(Snapshot snapshot);
    void setStorageError(std::optional<StorageError> error);
    void setSavingDisabled(bool disabled);
    void requireMainThread() const;

    // Opening (Store+Open.cpp)
    void open();
    void recoverFromUnreadable();
    // Saving paused with `message`, for an open that could not write.
    void pauseSavingAfterOpen(const QString& message);
    // False when the document counts as damaged.
    bool repairInbox(Snapshot& document);
    void ensureInbox();
    void canonicalizeLabels();

    // Saving (Store+Saving.cpp)
    struct WriterLink;
    void requestSave();
    void writeSnapshot();
    void finishWrite(quint64 generation, const Snapshot& written, std::optional<StorageError> outcome);
    // Queues `job` (from persistJob) as the next write; `settled` gets its outcome.
    void startWrite(std::function<std::optional<StorageError>()> job, const Snapshot& snapshot,
                    std::function<void(SaveOutcome)> settled);
    // Records what a write of `generation` (holding `written`) left: the written
    // document, since when changes are unsaved, a stale recovery file.
    void noteWriteOutcome(quint64 generation, const Snapshot& written, const std::optional<StorageError>& outcome);
    std::function<std::optional<StorageError>()> persistJob(const Snapshot& snapshot);
    QString quitLossSentence() const;

    // ---- Projects, sections, results: shared steps ----
    // The tasks at these positions in stored order; the ChildOrder form then
    // sorts them by `childOrder`, keeping stored order for equal keys.
    QList<TaskItem> tasksInStoredOrder(QList<qsizetype> positions) const;
    QList<TaskItem> tasksInChildOrder(QList<qsizetype> positions) const;
    std::optional<qsizetype> projectPosition(const QUuid& id) const;
    std::optional<qsizetype> sectionPosition(const QUuid& id) const;
    // The ids and every subtask below them at any depth, by parent links.
    QSet<QUuid> withSubtasks(const QSet<QUuid>& ids) const;
    // Removes these tasks and what points at them (comments, reminders, completion
    // records, task blocks, reminder exclusions, kept completion changes), one
    // observed change per collection, keeping the index in step.
    void removeTasks(const QSet<QUuid>& ids);
    // Writes one comment's learned line back in one observed change.
    void setLearnedLine(qsizetype commentPos, const LearnedLine& line);

    // ---- Dates and day plan: shared steps (Store+DayPlan.cpp) ----
    // Moves every block of the task to the day `targetDay` gives for the start of
    // its day, at the free time nearest to its own (the other blocks of that day,
    // placeholders and completed ones included, are taken). Plans on the document
    // as it stands, then removes the task's blocks and appends the moved ones (two
    // observed changes, also for a task without blocks). False, with nothing
    // changed, when two blocks meet on one day or one finds no room.
    bool relocateBlocks(const QUuid& taskID, const std::function<Instant(Instant)>& targetDay);

    // ---- Task operations: shared steps and state ----
    // One observed change calling `edit` with the running number and the task of
    // each position; raises the index's order-key maxima and ends in one
    // scheduleSave. Index keys must not change (order keys and sections only).
    void mutateTasks(const QList<qsizetype>& positions, const std::function<void(qsizetype, TaskItem&)>& edit);
    // Drops a taken-back completion from the journal file at once.
    void forgetJournaled(const QUuid& id);
    void forgetJournaled(const QSet<QUuid>& ids);
    // The task writes of undoCompletion, without its record and journal entry.
    bool putBackCompletedTasks(const QUuid& id);
    void applyBulkEdit(const QList<TaskItem>& tasks, const BulkEdit& edit, BulkEditOutcome& outcome);
    // Hands a new journal to the writer queue; the outcome comes back to the tracker.
    void writeJournal(const QList<JournaledCompletion>& entries);
    PendingCompletionJournal& completionJournal();

    mutable std::optional<QuickAddParser> m_quickAddParser;
    // The overdue and due-today lists, kept from change to change.
    mutable TodayPlanLists m_todayPlanLists;
    std::shared_ptr<PendingCompletionJournal> m_completionJournal;
    // What the journal file may hold while its writes are on their way.
    JournalTracker m_journalTracker;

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
    // The document the latest successful write holds, and that write's generation.
    Snapshot m_written;
    quint64 m_writtenGeneration = 0;
    std::optional<Instant> m_unsavedSince;
    // A recovery file written because a save failed: the next successful save
    // holds everything it kept, and removes it.
    bool m_recoveryAfterFailure = false;
    std::optional<StorageError> m_openError;  // the open failure, kept to rebuild the message
    bool m_openRefused = false;               // the folder is another user's: nothing is written there
    std::shared_ptr<WriterLink> m_link;
    bool m_importing = false;

    // What the writer queue made of an import (Store+DataFiles.cpp).
    struct ImportOutcome {
        Snapshot merged;
        std::optional<StoreIndex> index;  // of `merged`, in the calendar of `zone`
        QString zone;
        std::optional<QString> failure;
    };
    void finishImport(quint64 generation, quint64 baseRevision, ImportOutcome outcome, Snapshot copies,
                      const std::function<void(std::optional<QString>)>& done);
};

template <typename Edit>
auto Store::asOneChange(Edit&& edit) -> std::invoke_result_t<Edit&> {
    requireMainThread();
    const OneChange scope(*this);
    return edit();
}

template <typename Job>
auto Store::writerSync(Job&& job) -> std::invoke_result_t<Job&> {
    using Result = std::invoke_result_t<Job&>;
    std::exception_ptr error;
    if constexpr (std::is_void_v<Result>) {
        storeWriterQueue().syncOnCaller([&] {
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
        storeWriterQueue().syncOnCaller([&] {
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
