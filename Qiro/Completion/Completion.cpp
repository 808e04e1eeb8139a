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

#include "Qiro/Selection/Selection.h"

#include "Qiro/Model/CompletionHandoffs.h"
#include "Qiro/Model/IdText.h"
#include "Qiro/Model/ObservedField.h"
#include "Qiro/Model/UndoManager.h"
#include "Qiro/Undo/UndoToasts.h"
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

}  // namespace

Completion::Completion(Store& store, DelayScheduler& scheduler, UndoToasts& undo, CompletionHandoffs& handoffs,
                       Hooks hooks, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_scheduler(scheduler),
      m_undo(undo),
      m_handoffs(handoffs),
      m_hooks(std::move(hooks)) {}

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
        m_hooks.raiseAgentRevision();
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
    if (m_hooks.pageShows(taskID))
        m_hooks.retainOnPage(taskID, true);
    startCompletionHold(taskID);
}

void Completion::startCompletionHold(const QUuid& taskID) {
    m_handoffs.holdForCompletion(taskID, false);

    const std::optional<TaskItem> task = m_store.task(taskID);
    const std::optional<AgentHandoff> flow = m_handoffs.draftFlow(taskID);
    // An open hand-off was the assistant's work; otherwise only a result that
    // says done marks the task, and nothing else touches the mark.
    if ((flow && flow->isOpen()) || (task && resultSaysDone(*task)))
        m_store.update(taskID, [](TaskItem& t) { t.setCompletedByOrlo(true); });

    m_lastBoardFinished = taskID;
    QHash<QUuid, Instant> dates = m_pendingCompletionDates;
    dates.insert(taskID, m_store.now());
    setPendingCompletionDates(std::move(dates));
    QSet<QUuid> ids = m_pendingCompletions;
    ids.insert(taskID);
    setPendingCompletions(std::move(ids));

    QPointer<Completion> self(this);
    ScheduledJob job = m_scheduler.schedule(kCompletionHold, this, [self, taskID] {
        if (self)
            self->commitCompletion(taskID);
    });
    QHash<QUuid, ScheduledJob> jobs = m_completionJobs;
    if (auto it = jobs.find(taskID); it != jobs.end())
        it->cancel();
    jobs.insert(taskID, job);
    setCompletionJobs(std::move(jobs));
}

// MARK: Commit

void Completion::commitCompletion(const QUuid& taskID) {
    // A task deleted meanwhile is passed on all the same; the store ignores it.
    m_store.complete(taskID, std::nullopt, false, std::nullopt);

    forgetPending(taskID);
    m_hooks.retainOnPage(taskID, false);
}

void Completion::forgetPending(const QUuid& taskID) {
    QSet<QUuid> ids = m_pendingCompletions;
    ids.remove(taskID);
    setPendingCompletions(std::move(ids));
    QHash<QUuid, Instant> dates = m_pendingCompletionDates;
    dates.remove(taskID);
    setPendingCompletionDates(std::move(dates));  // the journal drops it
    QHash<QUuid, ScheduledJob> jobs = m_completionJobs;
    if (auto it = jobs.find(taskID); it != jobs.end()) {
        it->cancel();  // the running commit's own job, or a hold taken back
        jobs.erase(it);
    }
    setCompletionJobs(std::move(jobs));
}

void Completion::commitAllPending() {
    QList<QUuid> ids(m_pendingCompletions.cbegin(), m_pendingCompletions.cend());
    std::sort(ids.begin(), ids.end(), [this](const QUuid& a, const QUuid& b) {
        const Instant ta = m_pendingCompletionDates.value(a);
        const Instant tb = m_pendingCompletionDates.value(b);
        if (ta != tb)
            return ta < tb;
        return uuidString(a) < uuidString(b);
    });
    for (const QUuid& id : ids) {
        if (auto it = m_completionJobs.find(id); it != m_completionJobs.end())
            it->cancel();
        commitCompletion(id);
    }
}

// MARK: Bulk and repeating completion

void Completion::completeIfOpen(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || task->isCompleted() || m_pendingCompletions.contains(taskID))
        return;
    completeTask(taskID);
}

void Completion::completeTasks() {
    completeTasks(m_hooks.selectedTaskIDs());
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
    m_undo.undoManager()->beginUndoGrouping();
    for (const QUuid& id : std::as_const(chosen))
        completeTask(id);
    m_undo.undoManager()->setActionName(tr("Complete tasks"));
    m_undo.undoManager()->endUndoGrouping();
    m_hooks.clearSelectedTasks();
    return int(chosen.size());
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
        m_selectionBeforePress = m_hooks.selectedTask();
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
