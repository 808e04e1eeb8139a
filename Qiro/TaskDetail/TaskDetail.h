#pragma once
// The task detail and its task chat: the tasks whose words the owner is
// editing, the composer's unsent words per task, the composer's primary
// action, the ownership line's rules, the suggested subtasks, the brief's
// templates of a recurring task, and the task chat's record seams (the
// comment a waiting change asks under, the answers' Undo entries, the tasks
// Kiv is reading). It posts the task chat's answers on the task and sends the
// owner's messages down their roads.
//
// Used by the task pane's QML (qml/detail: the composer, the ownership line,
// the record entries, the suggested subtasks, the brief pane's project line)
// as `AppModel.taskDetail`; in C++ by the pane's models and edit sessions
// (Qiro/TaskDetail), the task chat's roads, tools and proposals
// (Qiro/TaskChat), the agent loop's answers on a task and the hand-off edits
// (Qiro/Handoffs). It reads the drafts and sample rows from the hand-off
// state; the row face, the hand-offs' follow-ups and whether the owner handed
// off before through the roles the root hands it; what needs the whole
// application model (the conversation's tools, the agent loop, direct runs)
// through the task chat's roads; it asks for the view preferences to be saved
// by a signal.
//
// Ids read as upper-case UUID text in QML, "" for none. Main thread only. The
// application model makes one and keeps it for the life of the process; the
// store and the features it is given outlive it.

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Roles/AgentWordsEditing.h"
#include "Qiro/Roles/TaskChatAnswers.h"
#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkPending.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroDesign/Marks/RobotGlyph.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class Completion;
class HandoffFollowUps;
class HandoffHistory;
class HandoffRuns;
class HandoffState;
class RowFaces;
class Store;
class TalkState;
class TaskChatRoads;
class TaskChatSession;
class TaskItem;
class UndoToasts;

class TaskDetail final : public QObject, public TaskChatAnswers, public AgentWordsEditing {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    // The features it reads and drives.
    struct Features {
        HandoffRuns& runs;
        Completion& completion;
        UndoToasts& undo;
        TalkState& talk;
        TaskChatSession& chat;
        // The drafts and sample rows: whose a task is, answering a suggestion.
        HandoffState& handoffs;
        // The task chat's roads that run over the whole program.
        TaskChatRoads& roads;
        // The face the task's row shows (none: plainly the owner's).
        const RowFaces& faces;
        // A proposed learned line, the task's main follow-up, the looked line.
        HandoffFollowUps& followUps;
        // The owner handed a task to Kiv before, or gave one at the start.
        const HandoffHistory& history;
    };

    TaskDetail(Store& store, Features features, QObject* parent);

    // MARK: Editing marks and hand-off edits

    // Tasks whose words the owner is editing in the detail; hand-off edits
    // leave them alone until the edit ends.
    const QSet<QUuid>& agentEditingTasks() const { return m_agentEditingTasks; }
    void setAgentEditing(const QUuid& taskID, bool editing);
    bool isAgentEditing(const QUuid& taskID) const override { return m_agentEditingTasks.contains(taskID); }
    // Sends changed titles and descriptions of handed-off tasks to their
    // running hand-off ("/v1/edit"). Nothing is sent while no hand-off server
    // is connected; `handoffEditPasses` counts the passes for the later sender.
    void sendHandoffEdit(const std::optional<QUuid>& taskID);
    Q_INVOKABLE void sendHandoffEditFor(const QString& taskID);
    int handoffEditPasses() const { return m_handoffEditPasses; }

    // MARK: Composer

    // The composer's unsent text per task, in memory only; not observed.
    Q_INVOKABLE QString composerWords(const QString& taskID) const;
    Q_INVOKABLE void setComposerWords(const QString& taskID, const QString& text);
    // The owner's message to the task's own chat, kept as the owner's comment,
    // then the steering road while a hand-off is open, else the normal road.
    Q_INVOKABLE void sendTaskChat(const QString& text, const QString& taskID);
    // Return in an empty composer: the task's main follow-up (keeps a proposed
    // learned line, answers Kiv's question with its suggested option, adds the
    // subtasks a suggestion proposes or completes a task Kiv finished).
    Q_INVOKABLE void takePrimaryAction(const QString& taskID);
    // The task's hand-off finished on a question (the composer invites an answer).
    Q_INVOKABLE bool handoffAwaitsQuestion(const QString& taskID) const;
    // {name, color} of a project; "Inbox" and slate for a missing one.
    Q_INVOKABLE QVariantMap projectSummary(const QString& projectID) const;

    // MARK: The ownership line

    Q_INVOKABLE bool isPlainlyYours(const QString& taskID) const;
    // No task was ever handed to Kiv (nor given at the start, nor run).
    Q_INVOKABLE bool hasNeverHandedOff() const;
    // The working words while Kiv works on the task and is not paused ("" otherwise).
    Q_INVOKABLE QString workingLine(const QString& taskID) const;
    // The task is still plainly the owner's: open, not held, not with Kiv, no face.
    bool isYours(const TaskItem& task) const;
    // "Looking it up · 3 searches · 1:05", "Working · 12:40", the looked line.
    QString workingStatusLine(const TaskItem& task, Instant now) const;

    // MARK: Suggested subtasks and brief templates

    // The subtask titles a finished hand-off suggests (empty: no suggestion).
    QStringList suggestedSubtasks(const QUuid& taskID) const;
    Q_INVOKABLE void acceptSuggestedSubtasks(const QString& taskID);
    Q_INVOKABLE void declineSuggestedSubtasks(const QString& taskID);
    // The titles of the templates of the task's project brief while the task
    // recurs; empty otherwise.
    QStringList briefTemplates(const QUuid& taskID) const;

    // MARK: The record's task chat seams

    // The task chat's waiting change names the comment under which it waits;
    // the task chat fills these, the record reads them.
    std::optional<QUuid> recordCommentID(const QUuid& taskID) const;
    void setRecordCommentID(const QUuid& taskID, const std::optional<QUuid>& commentID);
    struct TaskChatUndo {
        std::function<bool()> canUndo;
        std::function<void()> undo;
    };
    void setTaskChatUndo(const QUuid& commentID, std::optional<TaskChatUndo> entry);
    bool hasTaskChatUndo(const QUuid& commentID) const { return m_taskChatUndo.contains(commentID); }
    // A hand-off's progress report (the record shows a run of them as one line).
    bool isProgressLine(const QUuid& commentID) const;
    bool canUndoTaskChatChange(const QUuid& commentID) const;
    Q_INVOKABLE void undoTaskChatChange(const QString& commentID);
    // The latest answer on the task that can be undone is undone; else a reply says so.
    void undoLastTaskChatChange(const QUuid& taskID);
    // The owner's confirm or cancel words to the task's waiting change.
    // "confirm" or "cancel" from the record's buttons, or the owner's typed words.
    Q_INVOKABLE void answerTaskToolPending(const QString& words, const QString& taskID);
    void answerTaskToolPending(const OwnerRequest& owner, const QUuid& taskID);
    // The task has something to show under "Record" besides its comments.
    bool hasRecord(const TaskItem& task) const;
    // Task chat ids reading or answering (the record's "Kiv is reading…").
    bool isTaskChatReading(const QUuid& taskID) const { return m_taskChatReading.contains(taskID); }
    void setTaskChatReading(const QUuid& taskID, bool reading);

    // MARK: Answers

    // Records a task chat's change as Kiv's comment on the task; its id.
    // `system` marks a notice; `appWide` references that are not the task's subtasks.
    QUuid recordTaskChatChange(const QString& text, const QUuid& taskID, const std::optional<TalkEffect>& effect,
                               bool system, const QList<QUuid>& listed, bool appWide) override;
    // The owner's latest comment with these words was dealt with by the task tools.
    void markWordsHandled(const QString& words, const QUuid& taskID);

Q_SIGNALS:
    // The record's seams changed: the waiting change's comment, an Undo entry, the reading set.
    void taskChatChanged();
    // What a task chat's latest reply listed changed in the conversation's
    // archive: the view preferences keep it.
    void archiveChanged();

private:
    // The normal road: stored, then a waiting change, an undo request, the
    // local grammar, a quick answer, else the model when the words need it.
    void runMessage(const QString& text, const QUuid& taskID);
    void recordReference(const QList<QUuid>& ids, const QUuid& commentID, const QUuid& taskID, bool appWide);
    std::optional<HandoffDraft> draftOf(const QUuid& taskID) const;
    std::optional<TalkPending> waitingChange(const QUuid& taskID) const;
    void clearDraftFlow(const QUuid& taskID);

    Store& m_store;
    Features m_features;
    QSet<QUuid> m_agentEditingTasks;
    QHash<QUuid, QString> m_composerWords;
    int m_handoffEditPasses = 0;
    QHash<QUuid, QUuid> m_recordCommentIDs;
    QHash<QUuid, TaskChatUndo> m_taskChatUndo;
    QSet<QUuid> m_taskChatReading;
};

}  // namespace qiro
