// Recording an applied step (one effect for the whole call, its reply), and
// the history and control actions that arrive as operations.

#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Talk/TalkToolsReach.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkLocalActions.h"
#include "Qiro/Talk/TalkReplyOrder.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools+Step.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace qiro {

using namespace TalkToolsDetail;

namespace {

QString countText(const char* lead, qsizetype count) {
    return QLatin1String(lead) + u' ' + plural::counted(count, u"task", u"tasks") + u'.';
}

}  // namespace

void TalkTools::record(const TalkIntent& intent, Step& step) {
    TalkState& talk = m_reach.talk;
    const Store& store = m_reach.store;

    // 1-3. The difference of the whole call.
    const TalkStoreDelta delta = TalkStoreDelta::between(step.storeBefore, store.snapshot());
    for (const TaskItem& task : delta.before.tasks)
        step.touched.append(task.id());
    for (const TaskItem& task : delta.after.tasks)
        step.touched.append(task.id());
    const TalkViewState viewsAfter = TalkToolUndo::currentViewState(m_reach.page.record);
    const QString zoneAfter = TalkToolUndo::currentZone(store);
    const TalkDisplayState displayAfter = TalkToolUndo::currentDisplayState(m_reach.display);

    // 4. The effect.
    TalkEffect effect;
    effect.delta = delta;
    effect.viewsBefore = step.viewsBefore;
    effect.viewsAfter = viewsAfter;
    effect.zoneBefore = step.zoneBefore;
    effect.zoneAfter = zoneAfter;
    effect.started = step.started;
    effect.stopped = step.stopped;
    if (!(displayAfter == step.displayBefore)) {
        effect.displayBefore = step.displayBefore;
        effect.displayAfter = displayAfter;
    }

    // 5. The hand-off side of Undo, in memory under a runtime key.
    const TalkHandoffs draftsNow = m_handoffs->drafts();
    QSet<QUuid> agentIDs;
    for (const QUuid& id : step.touched) {
        if (handoffChanged(step.draftsBefore, id, draftsNow))
            agentIDs.insert(id);
    }
    for (auto it = step.holds.cbegin(); it != step.holds.cend(); ++it)
        agentIDs.insert(it.key());
    for (auto it = step.started.cbegin(); it != step.started.cend(); ++it)
        agentIDs.insert(it.key());
    if (!agentIDs.isEmpty()) {
        const QUuid key = QUuid::createUuid();
        effect.runtimeKey = key;
        TalkAgentUndo undo;
        undo.ids = agentIDs;
        TalkAgentRestore full;
        for (const QUuid& id : agentIDs) {
            if (const auto before = step.draftsBefore.constFind(id); before != step.draftsBefore.cend())
                undo.before.insert(id, *before);
            if (const auto after = draftsNow.constFind(id); after != draftsNow.cend())
                undo.after.insert(id, *after);
            if (const auto draft = step.fullDraftsBefore.constFind(id); draft != step.fullDraftsBefore.cend())
                full.draftsBefore.insert(id, *draft);
        }
        for (auto it = step.holds.cbegin(); it != step.holds.cend(); ++it) {
            const std::optional<TaskItem> task = store.task(it.key());
            undo.completions.insert(it.key(), task && task->completedAt() ? *task->completedAt() : Instant());
        }
        full.holds = step.holds;
        for (auto it = step.started.cbegin(); it != step.started.cend(); ++it) {
            QSet<QUuid> comments;
            for (const Comment& comment : store.comments(it.key()))
                comments.insert(comment.id);
            full.commentsAtStart.insert(it.key(), comments);
        }
        talk.agentUndo.insert(key, undo);
        m_agentRestores.insert(key, full);
    }

    // 6, 7. Whether it changed anything, and what.
    const bool changed = !delta.isEmpty() || !(viewsAfter == step.viewsBefore) ||
                         !(displayAfter == step.displayBefore) || zoneAfter != step.zoneBefore ||
                         !step.started.isEmpty() || !step.stopped.isEmpty();
    if (changed) {
        talk.redoEffect.reset();
        talk.redoTask.reset();
        QSet<QUuid> changedSet;
        for (const Snapshot* side : {&delta.before, &delta.after}) {
            for (const TaskItem& task : side->tasks)
                changedSet.insert(task.id());
            for (const Comment& comment : side->comments)
                changedSet.insert(comment.taskID);
            for (const Reminder& reminder : side->reminders)
                changedSet.insert(reminder.taskID);
            for (const QUuid& id : TalkResolution::plannedTaskIDs(side->dayBlocks))
                changedSet.insert(id);
        }
        for (auto it = step.started.cbegin(); it != step.started.cend(); ++it)
            changedSet.insert(it.key());
        for (const QUuid& id : step.stopped)
            changedSet.insert(id);
        if (delta.remindersChanged) {
            for (const QUuid& id : step.touched)
                changedSet.insert(id);
        }
        QList<QUuid> kept;
        for (const QUuid& id : step.touched) {
            if (changedSet.contains(id))
                kept.append(id);
        }
        step.touched = kept;
        step.reply.effect = effect;
    }

    // 8. The reply's fields.
    const QList<QUuid> touched = distinct(step.touched);
    step.reply.tasks = TalkResolution::existingTaskIDs(touched, store);
    QList<TaskItem> deleted;
    const QSet<QUuid> touchedSet(touched.cbegin(), touched.cend());
    for (const TaskItem& task : step.storeBefore.tasks) {
        if (touchedSet.contains(task.id()) && !store.task(task.id()))
            deleted.append(task);
    }
    if (!deleted.isEmpty())
        step.reply.deleted = deleted;
    if (!step.rows.isEmpty())
        step.reply.entities = step.rows;
    step.reply.resultKind = QStringLiteral("action");
    const qsizetype count = touched.size();

    // 9. The wording.
    QString text;
    if (step.failure) {
        text = changed ? QStringLiteral("Earlier changes saved. ") + *step.failure : *step.failure;
    } else {
        text = !changed ? QStringLiteral("No changes needed.")
                        : (count == 0 ? QStringLiteral("Updated.") : countText("Updated", count));
        const std::optional<Action> first =
            intent.operations.isEmpty() ? std::nullopt : std::optional<Action>(intent.operations.first().action);
        if (first == Action::viewOpen || first == Action::open_page || first == Action::activityOpen) {
            text = QStringLiteral("Opened.");
        } else if (first == Action::exportProject) {
            text = QStringLiteral("Export dialog opened.");
        } else if (first == Action::dataImport || first == Action::dataExport || first == Action::backupOpen) {
            text = QStringLiteral("File dialog opened. Choose a file and confirm there to continue.");
        } else if (first == Action::taskCopyLink) {
            text = QStringLiteral("Task link copied.");
        } else if (changed && !step.applied.isEmpty()) {
            QSet<QUuid> keep(step.reply.tasks.cbegin(), step.reply.tasks.cend());
            for (const TaskItem& task : deleted)
                keep.insert(task.id());
            QList<TalkApplied> restricted;
            for (const TalkApplied& applied : step.applied)
                restricted.append(TalkPreviews::restrictIDs(applied, keep));
            text = TalkReplies::replyText(restricted, store);
        }
        if (changed && TalkResolution::onlyCreates(intent.operations) && !intent.operations.isEmpty()) {
            text = count == 1 ? QStringLiteral("Added.") : QStringLiteral("Added %1 tasks.").arg(count);
            // A task whose line made its project: the reply says so, as quick add's toast does.
            if (count == 1 && step.applied.size() == 1 && step.applied.first().tasks.size() == 1) {
                const TalkApplied& applied = step.applied.first();
                const std::optional<TaskItem> made = store.task(applied.tasks.first());
                const bool madeProject =
                    made && std::none_of(applied.before.projects.cbegin(), applied.before.projects.cend(),
                                         [&](const Project& p) { return p.id == made->projectID(); });
                if (madeProject)
                    text = TalkReplies::replyText(step.applied, store);
            }
        }
        if (step.placement)
            text = *step.placement;
    }
    step.reply.text = text;

    // 10. The conversation's current list.
    if (!step.sink && !step.reply.tasks.isEmpty())
        setLastResult(step.reply.tasks);

    // 11. A setting changed with nothing else to show.
    if (changed && !step.placement && step.rows.isEmpty() && step.reply.tasks.isEmpty()) {
        step.reply.entities = QList<TalkEntityRow>{TalkEntityRow::fresh(
            QStringLiteral("Setting"),
            intent.operations.isEmpty() ? QStringLiteral("Updated")
                                        : TalkPreviews::operationLabel(intent.operations.first()),
            intent.operations.isEmpty() ? QString() : intent.operations.first().value)};
    }

    // 12. A change ends the question that waited.
    if (changed && !step.followUp && pendingFor(step.taskID))
        storePending(std::nullopt, step.taskID);

    // 13, 14.
    m_reach.preferences.scheduleSave();
    if (!step.writeBeforeReply) {
        deliverReply(step.reply, step.followUp, step.sink);
        return;
    }
    if (step.sink) {
        reportAfterWrite(step);
        return;
    }
    // The reply goes out once the write ends, and says so when it failed;
    // what comes meanwhile waits behind it.
    m_order->hold();
    m_reach.talk.setReplyWaiting(true);
    m_waiting = std::make_shared<WaitingReply>(WaitingReply{step.reply, step.followUp});
    m_reach.store.saveInBackground([this, order = std::weak_ptr<TalkReplyOrder>(m_order),
                                    waiting = m_waiting](Store::SaveOutcome outcome) {
        if (!order.lock() || waiting->settled)
            return;  // the dispatcher went first, or quitting delivered it
        settleWaitingReply(outcome == Store::SaveOutcome::failed);
    });
}

void TalkTools::settleWaitingReply(bool failed) {
    const std::shared_ptr<WaitingReply> waiting = std::exchange(m_waiting, nullptr);
    waiting->settled = true;
    TalkMessage reply = waiting->reply;
    if (failed)
        reply.text = QString::fromUtf16(kNotSaved);  // the changes stay in the app
    deliverReply(reply, waiting->followUp, nullptr);
    m_reach.preferences.scheduleSave();
    m_reach.talk.setReplyWaiting(false);  // a call that waited may hold again
    m_order->release();
}

void TalkTools::deliverWaitingReplies() {
    // The write is waited for here, so the transcript saved next holds the reply.
    while (m_waiting)
        settleWaitingReply(m_reach.store.save() == Store::SaveOutcome::failed);
}

void TalkTools::reportAfterWrite(const Step& step) {
    std::function<void()> reported = std::exchange(m_reported, nullptr);
    auto settle = [this, alive = std::weak_ptr<TalkReplyOrder>(m_order), reply = step.reply,
                         followUp = step.followUp, sink = step.sink,
                         reported = std::move(reported)](Store::SaveOutcome outcome) mutable {
        if (alive.lock()) {
            if (outcome == Store::SaveOutcome::failed)
                reply.text = QString::fromUtf16(kNotSaved);  // the changes stay in the app
            deliverReply(reply, followUp, sink);
        }
        if (reported)
            reported();
    };
    // Nothing to write to: nothing to wait for.
    if (!m_reach.store.fileURL()) {
        settle(Store::SaveOutcome::notWritten);
        return;
    }
    m_reach.store.saveInBackground(std::move(settle));
}

void TalkTools::deliverReply(const TalkMessage& reply, const std::optional<TalkMessage>& followUp, const Sink& sink) {
    deliver(reply, sink);
    if (followUp) {
        deliver(*followUp, sink);
        if (!sink)
            setLastResult(followUp->tasks);
    }
}

void TalkTools::runHistoryAction(const TalkOperation& operation, Step& step) {
    TalkState& talk = m_reach.talk;
    switch (operation.action) {
    case Action::undo: {
        if (step.owner.undoKind) {
            undoChangeOf(step);
            return;
        }
        const QList<TalkMessage>& messages = talk.archive().messages;
        std::optional<TalkMessage> found;
        for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
            if (!it->owner && canUndo(*it)) {
                found = *it;
                break;
            }
        }
        if (!found || !undoMessage(found->id)) {
            step.reply.text = QString::fromUtf16(kNoUndo);
            deliver(step.reply, step.sink);
            return;
        }
        step.reply.text = QStringLiteral("Undone.");
        step.reply.tasks = found->tasks;
        if (pendingFor(step.taskID))
            storePending(std::nullopt, step.taskID);
        deliver(step.reply, step.sink);
        return;
    }
    case Action::redo: {
        const TalkUndoContext undo = undoContext();
        if (talk.redoTask != step.taskID || !talk.redoEffect ||
            // Its write follows, as any edit's: "Redone." says nothing of saving.
            TalkToolUndo::restore(*talk.redoEffect, undo, false) == TalkToolUndo::Restore::refused) {
            step.reply.text = QString::fromUtf16(kNoRedo);
            deliver(step.reply, step.sink);
            return;
        }
        const TalkEffect redone = *talk.redoEffect;
        talk.redoEffect.reset();
        talk.redoTask.reset();
        step.reply.text = QStringLiteral("Redone.");
        step.reply.effect = redone.reversed();
        QList<QUuid> ids;
        for (const Snapshot* side : {&redone.delta.before, &redone.delta.after}) {
            for (const TaskItem& task : side->tasks)
                ids.append(task.id());
        }
        step.reply.tasks = TalkResolution::existingTaskIDs(distinct(ids), m_reach.store);
        step.reply.resultKind = QStringLiteral("action");
        if (pendingFor(step.taskID))
            storePending(std::nullopt, step.taskID);
        deliver(step.reply, step.sink);
        return;
    }
    case Action::confirm:
        confirmPending(step.taskID, step.sink);
        return;
    case Action::cancel:
    default: {
        const std::optional<TalkPending> pending = pendingFor(step.taskID);
        const QString word =
            pending && pending->proposal ? pending->proposal->declinedWord() : QStringLiteral("Cancelled");
        if (pending)
            settlePending(word, step.taskID);
        step.reply.text = word + u'.';
        deliver(step.reply, step.sink);
        return;
    }
    }
}

namespace {

using UndoKind = OwnerRequest::Change;

// The tasks among `targets` an effect changed in that way (any task when no targets).
QList<QUuid> changedBy(const TalkEffect& effect, UndoKind kind, const QList<QUuid>& targets) {
    QList<QUuid> out;
    for (const TaskItem& before : effect.delta.before.tasks) {
        if (!targets.isEmpty() && !targets.contains(before.id()))
            continue;
        std::optional<TaskItem> after;
        for (const TaskItem& t : effect.delta.after.tasks)
            if (t.id() == before.id())
                after = t;
        bool changed = false;
        switch (kind) {
        case UndoKind::rename: changed = after && after->content() != before.content(); break;
        case UndoKind::move:
            changed = after && (after->due() != before.due() || after->projectID() != before.projectID() ||
                                after->sectionID() != before.sectionID());
            break;
        case UndoKind::complete: changed = after && after->isCompleted() != before.isCompleted(); break;
        case UndoKind::remove: changed = !after; break;
        case UndoKind::set: changed = after && after->priority() != before.priority(); break;
        case UndoKind::label: changed = after && after->labels() != before.labels(); break;
        case UndoKind::handOff: changed = effect.started.contains(before.id()); break;
        default: break;
        }
        if (changed)
            out.append(before.id());
    }
    return out;
}

// A field the owner named, put back on its own: the value the change left is still there.
bool restoreField(UndoKind kind, const TaskItem& before, const TaskItem& after, TaskItem& now) {
    switch (kind) {
    case UndoKind::rename:
        if (now.content() != after.content())
            return false;
        now.setContent(before.content());
        return true;
    case UndoKind::set:
        if (now.priority() != after.priority())
            return false;
        now.setPriority(before.priority());
        return true;
    case UndoKind::move:
        if (now.due() != after.due() || now.projectID() != after.projectID() || now.sectionID() != after.sectionID())
            return false;
        now.setDue(before.due() ? std::optional<Due>(*before.due()) : std::nullopt);
        return now.projectID() == before.projectID() && now.sectionID() == before.sectionID();
    default:
        return false;
    }
}

}  // namespace

void TalkTools::undoChangeOf(Step& step) {
    const OwnerRequest& owner = step.owner;
    const UndoKind kind = *owner.undoKind;
    const QList<QUuid> targets = owner.undoTarget.tasks;
    Store& store = m_reach.store;
    const QList<TalkMessage>& messages = m_reach.talk.archive().messages;
    std::optional<TalkMessage> found;
    QList<QUuid> changed;
    for (auto it = messages.crbegin(); it != messages.crend() && !found; ++it) {
        if (it->owner || !it->effect)
            continue;
        changed = changedBy(*it->effect, kind, targets);
        if (!changed.isEmpty())
            found = *it;
    }
    if (!found || (targets.isEmpty() && !owner.undoTarget.words.trimmed().isEmpty())) {
        step.reply.text = QString::fromUtf16(kNoSuchChange);
        deliver(step.reply, step.sink);
        return;
    }
    // The whole change, when nothing since stands in its way.
    if (canUndo(*found) && undoMessage(found->id)) {
        step.reply.text = QStringLiteral("Undone.");
        step.reply.tasks = TalkResolution::existingTaskIDs(changed, store);
        if (pendingFor(step.taskID))
            storePending(std::nullopt, step.taskID);
        deliver(step.reply, step.sink);
        return;
    }
    // A later change touched the task: only the field asked for, when it still holds the value the change left.
    const Snapshot before = store.snapshot();
    QList<std::pair<QUuid, TaskItem>> updates;
    for (const QUuid& id : changed) {
        std::optional<TaskItem> then, left;
        for (const TaskItem& t : found->effect->delta.before.tasks)
            if (t.id() == id)
                then = t;
        for (const TaskItem& t : found->effect->delta.after.tasks)
            if (t.id() == id)
                left = t;
        std::optional<TaskItem> now = store.task(id);
        if (!then || !left || !now || !restoreField(kind, *then, *left, *now)) {
            step.reply.text = QString::fromUtf16(kChangedSince);
            deliver(step.reply, step.sink);
            return;
        }
        updates.append({id, *now});
    }
    for (const auto& [id, row] : updates)
        store.update(id, [&row](TaskItem& t) { t = row; });
    TalkEffect effect;
    effect.delta = TalkStoreDelta::between(before, store.snapshot());
    effect.viewsBefore = effect.viewsAfter = TalkToolUndo::currentViewState(m_reach.page.record);
    effect.zoneBefore = effect.zoneAfter = TalkToolUndo::currentZone(store);
    step.reply.text = QStringLiteral("Undone.");
    step.reply.effect = effect;
    step.reply.tasks = changed;
    step.reply.resultKind = QStringLiteral("action");
    if (pendingFor(step.taskID))
        storePending(std::nullopt, step.taskID);
    deliver(step.reply, step.sink);
}

}  // namespace qiro
