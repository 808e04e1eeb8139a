#include "Qiro/Handoffs/ResumeDirectRuns.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

HandoffDraft restoredDraft(const DirectRunInputs& in, const TaskItem& task, std::int64_t turns) {
    HandoffDraft draft(task.description(), QString(), in.scheduler->now());
    draft.isSample = false;
    draft.localTurns = turns;
    return draft;
}

// Writes the restored draft, or nothing when the task gained one meanwhile.
void restoreDraft(const DirectRunInputs& in, const QUuid& taskID, HandoffDraft draft) {
    if (in.handoffs.handoffDraft(taskID))
        return;
    in.handoffs.storeHandoffDraft(taskID, std::move(draft));  // raises the agent revision
}

}  // namespace

void resumeDirectRuns(const DirectRunInputs& in) {
    Store& store = in.store;
    // Copied: restoring a finished hand-off writes to the store while we walk.
    const QList<TaskItem> tasks = store.snapshot().tasks;
    bool paused = false;
    for (const TaskItem& task : tasks) {
        if (task.isCompleted())
            continue;
        const std::optional<DirectRun>& run = task.directRun();
        if (run && (run->state == DirectRun::State::working || run->state == DirectRun::State::paused)) {
            if (in.handoffs.handoffDraft(task.id()))
                continue;
            HandoffDraft draft = restoredDraft(in, task, run->turns);
            draft.isPaused = true;
            restoreDraft(in, task.id(), std::move(draft));
            if (run->state == DirectRun::State::working) {
                store.update(task.id(), [](TaskItem& t) {
                    if (!t.directRun())
                        return;
                    DirectRun r = *t.directRun();
                    r.state = DirectRun::State::paused;
                    t.setDirectRun(r);
                });
                paused = true;
            }
            continue;
        }
        if (task.result() && task.result()->handoff)
            restoreFinishedHandoff(in, task);
    }
    // One save for the whole walk: the same outcome as one per paused run.
    if (paused)
        store.save();
}

void resumeDirectRun(const DirectRunInputs& in, const QUuid& taskID) {
    const std::optional<TaskItem> task = in.store.task(taskID);
    const std::optional<HandoffDraft> draft = in.handoffs.handoffDraft(taskID);
    if (!task || task->isCompleted() || !task->directRun() || !draft || !draft->isPaused)
        return;
    const DirectRun run = *task->directRun();
    const HandoffRoute route = in.runs.route();
    const bool available =
        run.mode == DirectRun::Mode::localModel ? in.preferences.localModelName() == run.model : route.hasRouterKey;
    if (!available) {
        in.handoffs.setPendingConnectionTask(taskID);
        in.handoffs.setConnectionError(std::nullopt);
        return;
    }
    HandoffDraft fresh = restoredDraft(in, *task, run.turns);
    in.handoffs.storeHandoffDraft(taskID, fresh);
    if (run.mode == DirectRun::Mode::localModel && !run.model)
        return;
    in.runs.startDirectRun(taskID, run.pendingOwnerWords);
}

void restoreFinishedHandoff(const DirectRunInputs& in, const TaskItem& task) {
    const QUuid taskID = task.id();
    if (in.handoffs.handoffDraft(taskID) || !task.result() || !task.result()->handoff)
        return;
    Store& store = in.store;
    const TaskResult result = *task.result();
    const AgentHandoff::Outcome& outcome = *result.handoff;
    const QString text = result.body.isEmpty() ? outcome.detailText() : result.body;

    bool added = false;
    const QList<Comment> comments = store.comments(taskID);
    const bool known = std::any_of(comments.cbegin(), comments.cend(), [&text](const Comment& c) {
        return c.author == Comment::Author::agent && (c.body == text || c.body == text.trimmed());
    });
    if (!known) {
        const qsizetype before = store.comments(taskID).size();
        store.addComment(text, taskID, std::nullopt, Comment::Author::agent);
        added = store.comments(taskID).size() > before;
    }
    // The result again, with the status it calls for.
    const bool ends = outcome.as<AgentHandoff::Outcome::Yours>() || outcome.as<AgentHandoff::Outcome::Done>();
    store.update(taskID, [&result, ends](TaskItem& t) {
        t.setResult(result);
        if (!ends)
            t.setStatus(TaskStatus::needsApproval);
        else if (t.status() == TaskStatus::working || t.status() == TaskStatus::needsApproval)
            t.setStatus(TaskStatus::open);
    });
    if (ends) {
        if (added)
            store.update(taskID, [](TaskItem& t) { t.setUnread(true); });
        return;
    }
    const std::optional<DirectRun>& run = task.directRun();
    if (result.handoffStopped.value_or(false) || (run && run->state == DirectRun::State::stopped))
        return;
    HandoffDraft draft = restoredDraft(in, task, run ? run->turns : 0);
    draft.flow.finish(outcome);
    restoreDraft(in, taskID, std::move(draft));
}

}  // namespace qiro
