// Completion holds: completing a task ends the assistant's work on it and its
// open subtasks; undoing the completion puts each hand-off back where that is
// still possible, or gives the task back to the owner with a word why.

#include "Qiro/Model/AppModel.h"

#include "Qiro/Handoff/HandoffRuns.h"
#include "Qiro/Handoff/StoppedRun.h"

namespace qiro {

namespace {

const QString kCannotResume = QStringLiteral("Task reopened. Kiv can\u2019t resume; it\u2019s yours again.");

}  // namespace

CompletionHolds AppModel::holdsByTask(const QUuid& taskID, bool forever) const {
    CompletionHolds holds;
    const std::optional<TaskItem> root = m_store.task(taskID);
    if (!root)
        return holds;
    QList<TaskItem> candidates{*root};
    // A repeating task completed for one occurrence holds only itself: its
    // subtasks stay with the next occurrence.
    if (!(root->due() && root->due()->isRecurring && !forever)) {
        QSet<QUuid> seen{taskID};
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            for (const TaskItem& child : m_store.children(candidates[i].id())) {
                if (child.isCompleted() || seen.contains(child.id()))
                    continue;
                seen.insert(child.id());
                candidates.append(child);
            }
        }
    }
    for (const TaskItem& task : std::as_const(candidates)) {
        const QUuid id = task.id();
        const std::optional<HandoffDraft> draft = handoffDraft(id);
        const bool serverRun = m_runs->hasServerRun(id);
        const bool directWorking = task.directRun() && task.directRun()->state == DirectRun::State::working;
        const bool held = draft || serverRun || m_runs->hasJob(id) || task.status() == TaskStatus::working ||
                          directWorking;
        if (!held)
            continue;
        const bool working = draft && std::holds_alternative<AgentHandoff::Working>(draft->flow.state()) &&
                             !draft->isPaused && (!draft->isSample || serverRun);
        holds.insert(id, CompletionHold{task, draft, draft && !working && !serverRun});
    }
    return holds;
}

CompletionHolds AppModel::holdCompletion(const QUuid& taskID, bool forever) {
    const CompletionHolds holds = holdsByTask(taskID, forever);
    for (auto it = holds.cbegin(); it != holds.cend(); ++it)
        finishHandoff(it.key());
    return holds;
}

void AppModel::setCompletionHolds(const QUuid& taskID, CompletionHolds holds) {
    m_completionHolds.insert(taskID, std::move(holds));
}

void AppModel::releaseHolds(const QUuid& taskID) {
    const CompletionHolds holds = m_completionHolds.take(taskID);
    for (auto it = holds.cbegin(); it != holds.cend(); ++it)
        restoreHold(*it, it.key());
}

void AppModel::restoreHold(const CompletionHold& hold, const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || task->isCompleted())
        return;
    if (const std::optional<HandoffDraft> current = handoffDraft(taskID); current && current->isOpen())
        return;

    if (hold.restorable) {
        storeHandoffDraft(taskID, hold.draft);
        const TaskItem& was = hold.task;
        m_store.update(taskID, [&was](TaskItem& t) {
            t.setDirectRun(was.directRun());
            t.setStatus(was.status());
            t.setCompletedByOrlo(was.completedByOrlo());
            if (t.result()) {
                TaskResult result = *t.result();
                result.handoffStopped = was.result() ? was.result()->handoffStopped : std::nullopt;
                t.setResult(result);
            }
        });
    } else {
        HandoffDraft draft = hold.draft.value_or(HandoffDraft(hold.task.description(), QString(), uptime()));
        draft.flow.takeBack();
        draft.research.reset();
        draft.researchTitle.reset();
        storeHandoffDraft(taskID, draft);
        m_store.update(taskID, [](TaskItem& t) {
            t.setStatus(TaskStatus::open);
            stopDirectRun(t);
            t.setCompletedByOrlo(std::nullopt);
            if (t.result()) {
                TaskResult result = *t.result();
                result.handoffStopped = true;
                t.setResult(result);
            }
        });
        m_store.addComment(kCannotResume, taskID, QUuid::createUuid(), Comment::Author::agent, std::nullopt,
                           std::nullopt, std::nullopt, true);
        // The toast comes after the undo that restored the task has shown its own.
        QPointer<AppModel> self(this);
        m_scheduler->schedule(0, this, [self] {
            if (self)
                self->showUndoToast(kCannotResume, false);
        });
    }
    m_store.save();
}

}  // namespace qiro
