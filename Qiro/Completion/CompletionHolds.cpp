// Completion holds: completing a task ends the assistant's work on it and its
// open subtasks; undoing the completion puts each hand-off back where that is
// still possible, or gives the task back to the owner with a word why.

#include "Qiro/Completion/Completion.h"

#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Roles/RunningHandoffs.h"

#include "Qiro/HandoffState/StoppedRun.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"

#include <QPointer>

#include <vector>

namespace qiro {

namespace {

const QString kCannotResume = QStringLiteral("Task reopened. Kiv can\u2019t resume; it\u2019s yours again.");

}  // namespace

CompletionHolds Completion::holdsByTask(const QUuid& taskID, bool forever) const {
    const std::optional<TaskItem> root = m_store.task(taskID);
    if (!root)
        return {};
    // The held tasks are gathered first and the holds made once their number
    // is known: a hold carries a whole draft, so growing the table is dear.
    struct Held {
        TaskItem task;
        const HandoffDraft* draft;
        bool restorable;
    };
    std::vector<Held> held;
    // Drafts are looked up in place: most tasks have none.
    const QHash<QUuid, HandoffDraft>& drafts = m_drafts.drafts();
    const auto consider = [&](const TaskItem& task) {
        const QUuid id = task.id();
        const auto found = drafts.constFind(id);
        const HandoffDraft* draft = found == drafts.cend() ? nullptr : &*found;
        const bool serverRun = m_runs->hasServerRun(id);
        const bool directWorking = task.directRun() && task.directRun()->state == DirectRun::State::working;
        if (!draft && !serverRun && !m_runs->hasJob(id) && task.status() != TaskStatus::working && !directWorking)
            return;
        const bool working = draft && std::holds_alternative<AgentHandoff::Working>(draft->flow.state()) &&
                             !draft->isPaused && (!draft->isSample || serverRun);
        held.push_back(Held{task, draft, draft && !working && !serverRun});
    };
    consider(*root);
    // A repeating task completed for one occurrence holds only itself: its
    // subtasks stay with the next occurrence.
    if (!(root->due() && root->due()->isRecurring && !forever)) {
        // Open subtasks at any depth, breadth first; `seen` guards against a
        // damaged file whose parent links loop.
        QList<QUuid> level{taskID};
        QSet<QUuid> seen{taskID};
        while (!level.isEmpty()) {
            QList<QUuid> next;
            for (const QUuid& parent : std::as_const(level)) {
                for (const TaskItem& child : m_store.children(parent)) {
                    if (child.isCompleted() || seen.contains(child.id()))
                        continue;
                    seen.insert(child.id());
                    consider(child);
                    next.append(child.id());
                }
            }
            level = std::move(next);
        }
    }
    CompletionHolds holds;
    if (held.empty())
        return holds;  // most completions hold nothing: no table at all
    holds.reserve(static_cast<qsizetype>(held.size()));
    for (const Held& h : held)
        holds.emplace(h.task.id(), CompletionHold{h.task, h.draft ? std::optional<HandoffDraft>(*h.draft) : std::nullopt,
                                                  h.restorable});
    return holds;
}

CompletionHolds Completion::holdCompletion(const QUuid& taskID, bool forever) {
    const CompletionHolds holds = holdsByTask(taskID, forever);
    for (auto it = holds.cbegin(); it != holds.cend(); ++it)
        Q_EMIT handoffHeld(it.key());
    return holds;
}

void Completion::setCompletionHolds(const QUuid& taskID, CompletionHolds holds) {
    // A completion that held nothing has nothing to give back: an entry for
    // it would stay for the life of the process once the completion is kept.
    if (holds.isEmpty())
        m_completionHolds.remove(taskID);
    else
        m_completionHolds.insert(taskID, std::move(holds));
}

void Completion::holdForCompletion(const QUuid& taskID, bool forever) {
    setCompletionHolds(taskID, holdCompletion(taskID, forever));
}

void Completion::releaseHolds(const QUuid& taskID) {
    const CompletionHolds holds = m_completionHolds.take(taskID);
    for (auto it = holds.cbegin(); it != holds.cend(); ++it)
        restoreHold(*it, it.key());
}

void Completion::restoreHold(const CompletionHold& hold, const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || task->isCompleted())
        return;
    if (const std::optional<HandoffDraft> current = m_drafts.draft(taskID); current && current->isOpen())
        return;

    if (hold.restorable) {
        m_drafts.setDraft(taskID, hold.draft);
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
        HandoffDraft draft = hold.draft.value_or(HandoffDraft(hold.task.description(), QString(), m_scheduler.now()));
        draft.flow.takeBack();
        draft.research.reset();
        draft.researchTitle.reset();
        m_drafts.setDraft(taskID, draft);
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
        QPointer<Completion> self(this);
        m_scheduler.schedule(0, this, [self] {
            if (self)
                self->m_undo.showUndoToast(kCannotResume, false);
        });
    }
    // Written by the store's next save, as any edit: nothing here waits for the disk.
}

}  // namespace qiro
