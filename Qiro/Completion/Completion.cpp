// Completion bookkeeping: a click on a task's completion box marks the task as
// a pending completion that reaches the store five seconds later, so a second
// click (or Undo) within those seconds takes it back without the store ever
// seeing it. Pending completions are journaled on every change so a crash or
// a forced quit loses none; quitting commits them.
//
// Undo steps. Each completion that starts or ends is one "Complete task" step
// holding the task and its target: a completing step is undone by taking the
// completion back, a taking-back step by completing again. A step whose task
// is no longer in the state it expects does nothing and leaves no inverse, so
// Undo never does the opposite of what it says.

#include "Qiro/Completion/Completion.h"

#include "Qiro/Roles/CompletionHandoffs.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/Roles/RunningHandoffs.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/Selection/Selection.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/Store.h"

#include <QPointer>

#include <algorithm>

namespace qiro {

namespace {

constexpr double kCompletionHold = 5.0;

const QString& completeTaskName() {
    static const QString name = QObject::tr("Complete task");
    return name;
}

// The outcome on a task's result says the assistant finished it.
bool resultSaysDone(const TaskItem& task) {
    return task.result() && task.result()->handoff && task.result()->handoff->as<AgentHandoff::Outcome::Done>();
}

// Before the runs are handed over nothing runs.
const RunningHandoffs& noRuns() {
    static const RunningHandoffs none;
    return none;
}

}  // namespace

Completion::Completion(Store& store, DelayScheduler& scheduler, UndoToasts& undo, CompletionHandoffs& handoffs,
                       HandoffState& drafts, Selection& selection, OnPage onPage, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_scheduler(scheduler),
      m_undo(undo),
      m_handoffs(handoffs),
      m_drafts(drafts),
      m_selection(selection),
      m_onPage(onPage),
      m_runs(&noRuns()) {}

Completion::~Completion() {
    for (ScheduledJob& job : m_completionJobs)
        job.cancel();
}

// MARK: Fields

QString Completion::pressedTaskText() const {
    return idText(m_pressedTask);
}

void Completion::setPendingCompletions(QSet<QUuid> ids) {
    assignObserved(*this, m_pendingCompletions, std::move(ids), &Completion::pendingCompletionsChanged);
}

void Completion::setPendingCompletionDates(QHash<QUuid, Instant> dates) {
    m_pendingCompletionDates = std::move(dates);
    journalPendingCompletions();  // the journal follows every write
}

void Completion::setCompletionJobs(QHash<QUuid, ScheduledJob> jobs) {
    m_completionJobs = std::move(jobs);
}

void Completion::setPressedTask(const std::optional<QUuid>& taskID) {
    assignObserved(*this, m_pressedTask, taskID, &Completion::pressedTaskChanged);
}

void Completion::journalPendingCompletions() {
    // Only tasks the store still holds: a task deleted during its hold has
    // nothing left to complete.
    QHash<QUuid, Instant> held;
    for (auto it = m_pendingCompletionDates.cbegin(); it != m_pendingCompletionDates.cend(); ++it) {
        if (m_store.index().positionOf(it.key()))
            held.insert(it.key(), it.value());
    }
    m_store.journalPendingCompletions(held);
}

// MARK: The click

void Completion::completeTask(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        completeTask(*id);
}

void Completion::completeTask(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task)
        return;
    const bool pending = m_pendingCompletions.contains(taskID);

    if (pending) {
        // A second click (or Undo) within the hold: the store never saw it.
        registerCompletionUndo(taskID, false);
        forgetPending(taskID);
        if (m_lastBoardFinished == taskID)
            m_lastBoardFinished = std::nullopt;
        m_store.update(taskID, [](TaskItem& t) { t.setCompletedByOrlo(std::nullopt); });
        m_handoffs.removeDraftFinishedDone(taskID);
        m_handoffs.releaseHolds(taskID);
        return;
    }

    if (m_handoffs.removeDoneSampleRow(taskID)) {
        // A sample row that looked done goes back to its plain state; no
        // completion starts or ends, so no step.
        Q_EMIT sampleRowsReset();
        return;
    }

    if (task->isCompleted()) {
        registerCompletionUndo(taskID, false);
        m_store.uncomplete(taskID);
        m_handoffs.releaseHolds(taskID);
        m_handoffs.removeDraftFinishedDone(taskID);
        if (m_lastBoardFinished == taskID)
            m_lastBoardFinished = std::nullopt;
        return;
    }

    registerCompletionUndo(taskID, true);
    startCompletionHolds({taskID});
}

void Completion::startCompletionHolds(const QList<QUuid>& taskIDs) {
    if (taskIDs.isEmpty())
        return;
    // Read before any change: the page is worked out once.
    const QSet<QUuid> shown = m_onPage.tasks.showsOf(taskIDs);
    // The assistant's marks of many tasks reach the views as one change.
    m_store.asOneChange([&] {
        for (const QUuid& taskID : taskIDs) {
            m_handoffs.holdForCompletion(taskID, false);
            const std::optional<TaskItem> task = m_store.task(taskID);
            const std::optional<AgentHandoff> flow = m_handoffs.draftFlow(taskID);
            // An open hand-off was the assistant's work; otherwise only a result that
            // says done marks the task, and nothing else touches the mark.
            if ((flow && flow->isOpen()) || (task && resultSaysDone(*task)))
                m_store.update(taskID, [](TaskItem& t) { t.setCompletedByOrlo(true); });
        }
    });
    retain(shown, true);

    m_lastBoardFinished = taskIDs.last();
    // One write of each set, however many tasks: the journal and the views follow once.
    const Instant now = m_store.now();
    QHash<QUuid, Instant> dates = m_pendingCompletionDates;
    QSet<QUuid> ids = m_pendingCompletions;
    for (const QUuid& taskID : taskIDs) {
        dates.insert(taskID, now);
        ids.insert(taskID);
    }
    setPendingCompletionDates(std::move(dates));
    setPendingCompletions(std::move(ids));

    // One job ends every hold begun together.
    QPointer<Completion> self(this);
    auto handle = std::make_shared<ScheduledJob>();
    ScheduledJob job = m_scheduler.schedule(kCompletionHold, this, [self, taskIDs, handle] {
        if (self)
            self->commitCompletions(taskIDs, *handle);
    });
    *handle = job;
    QHash<QUuid, ScheduledJob> jobs = m_completionJobs;
    QList<ScheduledJob> replaced;
    for (const QUuid& taskID : taskIDs) {
        if (auto it = jobs.find(taskID); it != jobs.end()) {
            replaced.append(*it);
            *it = job;
        } else {
            jobs.insert(taskID, job);
        }
    }
    setCompletionJobs(std::move(jobs));
    for (ScheduledJob& old : replaced) {
        if (std::find(m_completionJobs.cbegin(), m_completionJobs.cend(), old) == m_completionJobs.cend())
            old.cancel();
    }
}

void Completion::retain(const QSet<QUuid>& taskIDs, bool retained) {
    if (taskIDs.isEmpty())
        return;
    QSet<QUuid> kept = m_onPage.page.pageRetained();
    for (const QUuid& taskID : taskIDs) {
        if (retained)
            kept.insert(taskID);
        else
            kept.remove(taskID);
    }
    m_onPage.page.setPageRetained(std::move(kept));
}

// MARK: Commit

void Completion::commitCompletions(const QList<QUuid>& taskIDs, const ScheduledJob& job) {
    // Only the tasks this job still holds: one taken back (or held anew) since is not its to commit.
    QList<QUuid> held;
    for (const QUuid& taskID : taskIDs) {
        if (const auto it = m_completionJobs.constFind(taskID); it != m_completionJobs.cend() && *it == job)
            held.append(taskID);
    }
    if (held.isEmpty())
        return;
    const RowChangesAsOne asOne(m_rowChanges);
    // A task deleted meanwhile is passed on all the same; the store ignores it.
    m_store.asOneChange([&] {
        for (const QUuid& taskID : std::as_const(held))
            m_store.complete(taskID, std::nullopt, false, std::nullopt);
    });
    const QSet<QUuid> committed(held.cbegin(), held.cend());
    forgetPending(committed);
    retain(committed, false);
}

void Completion::forgetPending(const QUuid& taskID) {
    forgetPending(QSet<QUuid>{taskID});
}

void Completion::forgetPending(const QSet<QUuid>& taskIDs) {
    QSet<QUuid> ids = m_pendingCompletions;
    QHash<QUuid, Instant> dates = m_pendingCompletionDates;
    QHash<QUuid, ScheduledJob> jobs = m_completionJobs;
    QList<ScheduledJob> released;
    for (const QUuid& taskID : taskIDs) {
        ids.remove(taskID);
        dates.remove(taskID);
        if (auto it = jobs.find(taskID); it != jobs.end()) {
            if (!released.contains(*it))
                released.append(*it);
            jobs.erase(it);
        }
    }
    setPendingCompletions(std::move(ids));
    setPendingCompletionDates(std::move(dates));  // the journal drops them
    setCompletionJobs(std::move(jobs));
    // A job that holds no task any more is cancelled (the running commit's
    // own job, or holds taken back); one still holding others stays.
    for (ScheduledJob& job : released) {
        if (std::find(m_completionJobs.cbegin(), m_completionJobs.cend(), job) == m_completionJobs.cend())
            job.cancel();
    }
}

void Completion::commitAllPending() {
    const RowChangesAsOne asOne(m_rowChanges);
    QList<QUuid> ids(m_pendingCompletions.cbegin(), m_pendingCompletions.cend());
    std::sort(ids.begin(), ids.end(), [this](const QUuid& a, const QUuid& b) {
        const Instant ta = m_pendingCompletionDates.value(a);
        const Instant tb = m_pendingCompletionDates.value(b);
        if (ta != tb)
            return ta < tb;
        return uuidString(a) < uuidString(b);
    });
    m_store.asOneChange([&] {
        for (const QUuid& id : std::as_const(ids))
            m_store.complete(id, std::nullopt, false, std::nullopt);
    });
    const QSet<QUuid> committed(ids.cbegin(), ids.cend());
    forgetPending(committed);  // cancels their jobs
    retain(committed, false);
}

// MARK: Bulk and repeating completion

void Completion::completeIfOpen(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || task->isCompleted() || m_pendingCompletions.contains(taskID))
        return;
    completeTask(taskID);
}

void Completion::completeTasks() {
    completeTasks(m_selection.selectedTasks());
}

bool Completion::hasNoAncestorIn(const TaskItem& task, const QSet<QUuid>& ids) const {
    QSet<QUuid> visited;
    std::optional<QUuid> parent = task.parentID();
    while (parent) {
        if (visited.contains(*parent))
            return true;  // a parent loop: nothing above covers it
        if (ids.contains(*parent))
            return false;
        visited.insert(*parent);
        const std::optional<TaskItem> up = m_store.task(*parent);
        if (!up)
            return true;
        parent = up->parentID();
    }
    return true;
}

int Completion::completeTasks(const QSet<QUuid>& ids) {
    QList<QUuid> chosen;
    for (const TaskItem& task : m_store.tasksInPageOrder(QList<QUuid>(ids.cbegin(), ids.cend()))) {
        if (task.isCompleted() || m_pendingCompletions.contains(task.id()))
            continue;
        if (!hasNoAncestorIn(task, ids))
            continue;
        chosen.append(task.id());
    }
    if (chosen.isEmpty())
        return 0;
    const RowChangesAsOne asOne(m_rowChanges);
    // The toast names what happened: the title of one task, else the count.
    QString toast;
    if (chosen.size() == 1) {
        toast = tr("Completed \u201C%1\u201D").arg(m_store.task(chosen.first())->content());
    } else {
        toast = QStringLiteral("Completed ") + plural::counted(chosen.size(), u"task", u"tasks");
    }
    m_undo.undoManager()->beginUndoGrouping();
    const int held = completeOpen(chosen);
    m_undo.undoManager()->setActionName(tr("Complete tasks"));
    m_undo.undoManager()->endUndoGrouping();
    m_selection.setSelectedTasks({});
    // After the group closed: its notice must not hide this very step's toast.
    if (held > 0)
        m_undo.showUndoToast(toast, true);
    return int(chosen.size());
}

int Completion::completeOpen(const QList<QUuid>& taskIDs) {
    const RowChangesAsOne asOne(m_rowChanges);
    QList<QUuid> held;
    bool sampleRows = false;
    for (const QUuid& taskID : taskIDs) {
        // A sample row that looked done goes back to its plain state: no completion.
        if (m_handoffs.removeDoneSampleRow(taskID))
            sampleRows = true;
        else
            held.append(taskID);
    }
    if (sampleRows)
        Q_EMIT sampleRowsReset();
    registerCompletionsUndo(held, true);
    startCompletionHolds(held);
    return int(held.size());
}

void Completion::takeBackCompletions(const QList<QUuid>& taskIDs) {
    if (taskIDs.isEmpty())
        return;
    const RowChangesAsOne asOne(m_rowChanges);
    registerCompletionsUndo(taskIDs, false);
    QSet<QUuid> pending;
    QList<QUuid> committed;
    for (const QUuid& taskID : taskIDs) {
        if (m_pendingCompletions.contains(taskID))
            pending.insert(taskID);
        else
            committed.append(taskID);
        if (m_lastBoardFinished == taskID)
            m_lastBoardFinished = std::nullopt;
    }
    // Held ones never reached the store; committed ones are put back. Every
    // write of the lot reaches the views as one change.
    forgetPending(pending);
    m_store.asOneChange([&] {
        for (const QUuid& taskID : std::as_const(pending)) {
            if (const std::optional<TaskItem> task = m_store.task(taskID); task && task->completedByOrlo())
                m_store.update(taskID, [](TaskItem& t) { t.setCompletedByOrlo(std::nullopt); });
            m_handoffs.removeDraftFinishedDone(taskID);
        }
        m_store.takeBackCompletions(committed);
        for (const QUuid& taskID : taskIDs)
            m_handoffs.releaseHolds(taskID);
    });
}

void Completion::registerCompletionsUndo(const QList<QUuid>& taskIDs, bool completing) {
    if (taskIDs.isEmpty())
        return;
    UndoManager& undo = *m_undo.undoManager();
    const bool group = !undo.isUndoing() && !undo.isRedoing();
    if (group)
        undo.beginUndoGrouping();
    QPointer<Completion> self(this);
    undo.registerUndo([self, taskIDs, completing] {
        if (self)
            self->undoCompletionsStep(taskIDs, completing);
    });
    undo.setActionName(tr("Complete tasks"));
    if (group)
        undo.endUndoGrouping();
}

void Completion::undoCompletionsStep(const QList<QUuid>& taskIDs, bool completing) {
    // As for one task: only those still in the state the step expects.
    QList<QUuid> due;
    for (const QUuid& taskID : taskIDs) {
        const std::optional<TaskItem> task = m_store.task(taskID);
        if (!task)
            continue;
        const bool pending = m_pendingCompletions.contains(taskID);
        if (completing ? (pending || task->isCompleted() || m_store.canUndoCompletion(taskID))
                       : (!pending && !task->isCompleted()))
            due.append(taskID);
    }
    if (completing)
        takeBackCompletions(due);
    else
        completeOpen(due);
}

void Completion::completeRepeatingNow(const QUuid& taskID, bool forever) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || task->isCompleted())
        return;
    if (!task->due() || !task->due()->isRecurring)
        return;
    // One step: undoing it completes nothing and puts a pending click back.
    UndoManager& undo = *m_undo.undoManager();
    const bool group = !undo.isUndoing() && !undo.isRedoing();
    if (group)
        undo.beginUndoGrouping();
    if (m_pendingCompletions.contains(taskID))
        completeTask(taskID);
    registerCompletionUndo(taskID, true);
    m_handoffs.holdForCompletion(taskID, forever);
    m_store.complete(taskID, true, forever, std::nullopt);
    if (group) {
        undo.setActionName(completeTaskName());
        undo.endUndoGrouping();
    }
}

// MARK: Undo of completions

void Completion::registerCompletionUndo(const QUuid& taskID, bool completing) {
    UndoManager& undo = *m_undo.undoManager();
    const bool group = !undo.isUndoing() && !undo.isRedoing();
    if (group)
        undo.beginUndoGrouping();
    QPointer<Completion> self(this);
    undo.registerUndo([self, taskID, completing] {
        if (self)
            self->undoCompletionStep(taskID, completing);
    });
    undo.setActionName(completeTaskName());
    if (group)
        undo.endUndoGrouping();
}

void Completion::undoCompletionStep(const QUuid& taskID, bool completing) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task)
        return;
    const bool pending = m_pendingCompletions.contains(taskID);
    if (completing) {
        // Undo of a completion: only a task still pending or completed (or a
        // repeating one whose completion the store can take back).
        if (pending || task->isCompleted() || m_store.canUndoCompletion(taskID))
            takeBackCompletion(taskID);
        return;
    }
    // Undo of a taking-back: only a task that is open again.
    if (!pending && !task->isCompleted())
        completeTask(taskID);
}

void Completion::takeBackCompletion(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task)
        return;
    if (m_pendingCompletions.contains(taskID)) {
        completeTask(taskID);
        return;
    }
    registerCompletionUndo(taskID, false);
    if (!m_store.undoCompletion(taskID) && task->isCompleted())
        m_store.uncomplete(taskID);  // nothing kept to put back (a restart): reopen it
    m_handoffs.releaseHolds(taskID);
    if (m_lastBoardFinished == taskID)
        m_lastBoardFinished = std::nullopt;
}

// MARK: Press state

void Completion::beginPress(const QUuid& taskID) {
    if (m_pressedTask != taskID)
        m_selectionBeforePress = m_selection.selectedTask();
    setPressedTask(taskID);
}

void Completion::endPress(const QUuid& taskID) {
    if (m_pressedTask != taskID)
        return;
    setPressedTask(std::nullopt);
    m_selectionBeforePress = std::nullopt;
    m_cancelHold = nullptr;
}

void Completion::endPress(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        endPress(*id);
}

}  // namespace qiro
