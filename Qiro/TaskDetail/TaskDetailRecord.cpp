// The task chat's record: every answer is one agent comment that keeps the
// Undo of the change it reports and the tasks it lists; the task-chat Undo;
// the tool references; the task's own spend account on its direct run.

#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/Roles/TaskChatRoads.h"

#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/TaskChat/TaskToolReferences.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "QiroCore/Model/RunSpend.h"
#include "QiroCore/Model/SpendLines.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/IdText.h"

#include <QThread>

namespace qiro {

// MARK: Answers

// `system` marks a notice; `appWide` references that are not the task's subtasks.
QUuid TaskDetail::recordTaskChatChange(const QString& text, const QUuid& taskID, const std::optional<TalkEffect>& effect,
                                       bool system, const QList<QUuid>& listed, bool appWide) {
    Q_ASSERT(QThread::currentThread() == thread());
    const QUuid id = QUuid::createUuid();
    m_store.addComment(text, taskID, id, Comment::Author::agent, std::nullopt, std::nullopt, std::nullopt,
                       system ? std::optional<bool>(true) : std::nullopt);
    if (effect) {
        m_features.chat.setEffect(id, effect);
        QPointer<TaskDetail> self(this);
        TaskChatUndo entry;
        entry.canUndo = [self, effect = *effect] {
            return self && self->m_features.roads.canRestoreEffect(effect);
        };
        entry.undo = [] {};  // undoTaskChatChange restores the kept effect
        setTaskChatUndo(id, std::move(entry));
    }
    // A notice is not a reply: the reference of the reply before it stays.
    if (!system)
        recordReference(listed, id, taskID, appWide);
    return id;
}

// MARK: Undo

void TaskDetail::undoLastTaskChatChange(const QUuid& taskID) {
    const QList<Comment> comments = m_store.comments(taskID);
    for (auto it = comments.crbegin(); it != comments.crend(); ++it) {
        if (canUndoTaskChatChange(it->id)) {
            undoTaskChatChange(it->id.toString(QUuid::WithoutBraces));
            return;
        }
    }
    recordTaskChatChange(QStringLiteral("There's nothing here to undo."), taskID, std::nullopt, false, {}, false);
}

void TaskDetail::undoTaskChatChange(const QString& commentID) {
    const std::optional<QUuid> id = idFromText(commentID);
    if (!id || !canUndoTaskChatChange(*id))
        return;
    std::optional<QUuid> taskID;
    for (const Comment& comment : m_store.snapshot().comments)
        if (comment.id == *id)
            taskID = comment.taskID;
    if (!taskID)
        return;
    TaskChatSession& session = m_features.chat;
    if (const std::optional<TalkEffect> effect = session.effect(*id)) {
        if (!m_features.roads.restoreEffect(*effect))
            return;  // refused: the entry stays and nothing is posted
        // The application's Redo repeats the change.
        m_features.talk.redoEffect = effect->reversed();
        m_features.talk.redoTask = *taskID;
        session.setEffect(*id, std::nullopt);
    } else if (const auto it = m_taskChatUndo.constFind(*id); it != m_taskChatUndo.cend() && it->undo) {
        it->undo();
    }
    setTaskChatUndo(*id, std::nullopt);
    recordTaskChatChange(QStringLiteral("Undone."), *taskID, std::nullopt, false, {}, false);
}

// MARK: References

void TaskDetail::recordReference(const QList<QUuid>& ids, const QUuid& commentID, const QUuid& taskID, bool appWide) {
    TalkState& talk = m_features.talk;
    const bool had = talk.archive().taskToolReferences && talk.archive().taskToolReferences->contains(taskID);
    if (ids.isEmpty() && !had)
        return;
    talk.modifyArchive([&](TalkArchive& archive) {
        QMap<QUuid, TaskToolReference> map = archive.taskToolReferences.value_or(QMap<QUuid, TaskToolReference>());
        if (ids.isEmpty())
            map.remove(taskID);
        else
            map.insert(taskID, TaskToolReference{commentID, ids, appWide});
        archive.taskToolReferences = map.isEmpty() ? std::nullopt : std::optional(map);
    });
    Q_EMIT archiveChanged();
}

QList<QUuid> taskToolReferencesFor(const QString& text, const QUuid& taskID, const Store& store) {
    QList<std::pair<qsizetype, QUuid>> found;
    for (const TaskItem& child : store.children(taskID))
        if (const qsizetype at = text.indexOf(child.content(), 0, Qt::CaseInsensitive);
            at >= 0 && !child.content().isEmpty())
            found.append({at, child.id()});
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QUuid> ids;
    for (const auto& [at, id] : found)
        ids << id;
    return ids;
}

// MARK: The task's own spend account

namespace {

bool hasOwnKeyRun(const std::optional<TaskItem>& task) {
    return task && task->directRun() && task->directRun()->mode == DirectRun::Mode::openRouter;
}

}  // namespace

void reserveTaskSpend(Store& store, const QUuid& taskID, std::int64_t amount) {
    const std::optional<TaskItem> task = store.task(taskID);
    if (!hasOwnKeyRun(task))
        return;
    DirectRun run = *task->directRun();
    if (!RunSpend::reserve(run, amount)) {
        store.update(taskID, [](TaskItem& t) {
            DirectRun r = *t.directRun();
            r.atLimit = true;
            t.setDirectRun(r);
        });
        // What the task spent and what is only set aside, as the run has them.
        throw TalkToolFailure(spendLimitLine(*store.task(taskID)));
    }
    const std::optional<std::int64_t> before = task->directRun()->heldMicros;
    store.update(taskID, [&](TaskItem& t) { t.setDirectRun(run); });
    store.save();
    if (store.saveFailed() || store.savingDisabled()) {
        // No request goes out on a hold that was not kept; the hold goes back
        // in memory too, so it cannot pile up across failed saves.
        store.update(taskID, [&](TaskItem& t) {
            if (!t.directRun())
                return;
            DirectRun r = *t.directRun();
            r.heldMicros = before;
            t.setDirectRun(r);
        });
        throw Cancelled();
    }
}

void settleTaskSpend(Store& store, std::optional<std::int64_t> cost, const QUuid& taskID, std::int64_t held) {
    // No reported cost: the provider may still bill it, so the hold stays.
    if (!cost || *cost < 0)
        return;
    const std::optional<TaskItem> task = store.task(taskID);
    if (!hasOwnKeyRun(task))
        return;
    store.update(taskID, [&](TaskItem& t) {
        DirectRun r = *t.directRun();
        RunSpend::settle(r, cost, held);
        t.setDirectRun(r);
    });
}

void releaseTaskSpend(Store& store, const QUuid& taskID, std::int64_t held) {
    const std::optional<TaskItem> task = store.task(taskID);
    if (!hasOwnKeyRun(task) || held <= 0)
        return;
    store.update(taskID, [&](TaskItem& t) {
        DirectRun r = *t.directRun();
        RunSpend::release(r, held);
        t.setDirectRun(r);
    });
}

}  // namespace qiro
