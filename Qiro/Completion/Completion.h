#pragma once
// Completing tasks: the click on a completion box and the five-second hold
// before the store sees it, its "Complete task" Undo steps, "Complete tasks"
// over a set, repeating tasks completed at once, the journal of pending
// completions and the quit path's commit of them all; the press on a
// completion box; and the holds a completion makes on the assistant's
// hand-offs, given back when the completion is undone.
//
// Used by the rows, the detail's subtasks and the hold control
// (qml/rows, qml/detail, qml/handoff) and the start page's give row as
// `AppModel.completion`; in C++ by the model's task actions, list keys and
// bulk bar, the hand-off state, the assistant's tools and their undo, the
// views that show completed tasks (pendingCompletions) and the shell's quit
// path and notifications. It completes and clears the selection it is
// handed; it reads the page's tasks, keeps held tasks on the page, and keeps
// and gives back hand-off drafts through the objects it is given; what
// completing does to hand-offs goes through CompletionHandoffs, and the
// hand-off runs a hold ends are asked to finish by `handoffHeld`.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store, the scheduler, undo and the hand-off seam
// outlive it. Its jobs and undo steps hold it weakly and do nothing once it
// is gone.

#include "Qiro/HandoffState/CompletionHold.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Roles/AssistantCompletions.h"
#include "Qiro/Roles/RowChangeBatch.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/TaskItem.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class CompletionHandoffs;
class CurrentPageTasks;
class HandoffState;
class Page;
class RunningHandoffs;
class Selection;
class Store;
class UndoToasts;

class Completion final : public QObject, public AssistantCompletions {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    // The task whose completion box is held down; "" for none.
    Q_PROPERTY(QString pressedTask READ pressedTaskText NOTIFY pressedTaskChanged)

public:
    // The page it completes on: which tasks it lists, and the page that keeps
    // listed the tasks whose completion is held.
    struct OnPage {
        CurrentPageTasks& tasks;
        Page& page;
    };

    // `drafts`: the hand-off drafts a hold keeps and gives back.
    Completion(Store& store, DelayScheduler& scheduler, UndoToasts& undo, CompletionHandoffs& handoffs,
               HandoffState& drafts, Selection& selection, OnPage onPage, QObject* parent);
    // The runs a hold looks at; made after completion, handed over once. Until
    // then nothing counts as running.
    void setRuns(const RunningHandoffs& runs) { m_runs = &runs; }
    // What gathers the row changes of one completion of many tasks (its holds,
    // the selection it clears, its commit, its taking back) into one; made
    // after completion, handed over once. Until then each change is told alone.
    void setRowChanges(RowChangeBatch& batch) { m_rowChanges = &batch; }
    ~Completion() override;

    // MARK: Completion bookkeeping

    const QSet<QUuid>& pendingCompletions() const override { return m_pendingCompletions; }
    bool isPendingCompletion(const QUuid& taskID) const { return m_pendingCompletions.contains(taskID); }
    const std::optional<QUuid>& pressedTask() const { return m_pressedTask; }
    const std::optional<QUuid>& selectionBeforePress() const { return m_selectionBeforePress; }
    // Calling it cancels the completion box's hold in progress (set by the hold control).
    const std::function<void()>& cancelHold() const { return m_cancelHold; }
    void setCancelHold(std::function<void()> cancel) { m_cancelHold = std::move(cancel); }
    const QHash<QUuid, Instant>& pendingCompletionDates() const { return m_pendingCompletionDates; }
    // The task whose completion started last, until it is taken back.
    const std::optional<QUuid>& lastBoardFinished() const { return m_lastBoardFinished; }
    bool hasCompletionJob(const QUuid& taskID) const { return m_completionJobs.contains(taskID); }
    int completionJobCount() const { return static_cast<int>(m_completionJobs.size()); }

    // The click on a task's completion box: an open task becomes a pending
    // completion that reaches the store 5 seconds later; a second click within
    // the hold takes it back; a completed task is reopened at once. Each
    // completion that starts or ends is one "Complete task" step.
    void completeTask(const QUuid& taskID);
    Q_INVOKABLE void completeTask(const QString& taskID);
    // Completes an open task that is neither completed nor pending; else nothing.
    void completeIfOpen(const QUuid& taskID);
    // Completes the selected tasks that are open, as one "Complete tasks" step.
    void completeTasks();
    // Completes the open, not pending tasks of `ids` not covered by a selected
    // ancestor, in page order, as one step "Complete tasks" with a toast that
    // says so; empties the selection only when something was completed.
    // Their holds end together, in one store change, and Undo takes them all
    // back in one. Answers how many.
    int completeTasks(const QSet<QUuid>& ids);
    // False when one of the task's ancestors is in `ids` (loops end the walk).
    bool hasNoAncestorIn(const TaskItem& task, const QSet<QUuid>& ids) const;
    // Completes a repeating task at once (no hold); `forever` ends the
    // repetition. A pending completion of it is cancelled first.
    void completeRepeatingNow(const QUuid& taskID, bool forever);
    // Commits every pending completion now (the quit path), earliest first.
    void commitAllPending();
    // The completion box's press: the task held down, and what was selected before it.
    void beginPress(const QUuid& taskID);
    void endPress(const QUuid& taskID);
    Q_INVOKABLE void endPress(const QString& taskID);

    // MARK: Completion holds

    // The holds completing the task would make: it and (unless it repeats and
    // the completion is not for good) its open descendants that are with the assistant.
    CompletionHolds holdsByTask(const QUuid& taskID, bool forever) const override;
    // The holds, after finishing every held hand-off.
    CompletionHolds holdCompletion(const QUuid& taskID, bool forever);
    // Holds what completing the task ends and keeps it to give back.
    void holdForCompletion(const QUuid& taskID, bool forever) override;
    // Gives back what the completion of the task held, and forgets it.
    void releaseHolds(const QUuid& taskID) override;
    void restoreHold(const CompletionHold& hold, const QUuid& taskID) override;
    const QHash<QUuid, CompletionHolds>& completionHolds() const { return m_completionHolds; }
    void setCompletionHolds(const QUuid& taskID, CompletionHolds holds);

Q_SIGNALS:
    void pendingCompletionsChanged();
    void pressedTaskChanged();
    // A sample row that looked done went back to its plain look.
    void sampleRowsReset();
    // Completing a task holds its hand-off, which ends the hand-off's run.
    void handoffHeld(const QUuid& taskID);

private:
    QString pressedTaskText() const;
    void setPendingCompletions(QSet<QUuid> ids);
    void setPendingCompletionDates(QHash<QUuid, Instant> dates);
    void setCompletionJobs(QHash<QUuid, ScheduledJob> jobs);
    void setPressedTask(const std::optional<QUuid>& taskID);
    void journalPendingCompletions();
    // Makes the tasks pending completions whose holds end together, in one commit.
    void startCompletionHolds(const QList<QUuid>& taskIDs);
    // Commits those of the tasks still held by `job`, in one store change.
    void commitCompletions(const QList<QUuid>& taskIDs, const ScheduledJob& job);
    void forgetPending(const QUuid& taskID);
    void forgetPending(const QSet<QUuid>& taskIDs);
    void retain(const QSet<QUuid>& taskIDs, bool retain);
    void registerCompletionUndo(const QUuid& taskID, bool completing);
    void undoCompletionStep(const QUuid& taskID, bool completing);
    void takeBackCompletion(const QUuid& taskID);
    // "Complete tasks" as one undo action over the set: completing takes them
    // all back, a taking-back completes them all again.
    void registerCompletionsUndo(const QList<QUuid>& taskIDs, bool completing);
    void undoCompletionsStep(const QList<QUuid>& taskIDs, bool completing);
    // Holds the completions of the tasks as one undo action; how many were held.
    int completeOpen(const QList<QUuid>& taskIDs);
    void takeBackCompletions(const QList<QUuid>& taskIDs);

    Store& m_store;
    DelayScheduler& m_scheduler;
    UndoToasts& m_undo;
    CompletionHandoffs& m_handoffs;
    HandoffState& m_drafts;
    Selection& m_selection;
    OnPage m_onPage;
    const RunningHandoffs* m_runs;
    RowChangeBatch* m_rowChanges = nullptr;

    QSet<QUuid> m_pendingCompletions;
    std::optional<QUuid> m_pressedTask;
    std::optional<QUuid> m_selectionBeforePress;
    std::function<void()> m_cancelHold;
    QHash<QUuid, Instant> m_pendingCompletionDates;
    std::optional<QUuid> m_lastBoardFinished;
    QHash<QUuid, ScheduledJob> m_completionJobs;
    QHash<QUuid, CompletionHolds> m_completionHolds;
};

}  // namespace qiro
