// The readings of a task's conversation that rows and the detail show:
// whether a task is plainly the owner's, whether anything was ever handed
// off, what a run is doing and spent, and whether the task has a record.
// They keep no state: the detail's read its hooks, the others what they are given.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/Roles/HandoffFollowUps.h"
#include "Qiro/Roles/HandoffHistory.h"
#include "Qiro/Roles/RowFaces.h"

#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskConversation.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Plural.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Foundation/Instant.h"

namespace qiro {

// MARK: Whose task it is

bool TaskDetail::isYours(const TaskItem& task) const {
    if (task.isCompleted() || m_features.completion.pendingCompletions().contains(task.id()))
        return false;
    if (m_features.handoffs.sampleRows().contains(task.id()))
        return false;
    if (const std::optional<HandoffDraft> draft = draftOf(task.id()); draft && draft->isOpen())
        return false;
    if (task.status() == TaskStatus::working)
        return false;
    return !m_features.faces.rowFace(task).has_value();
}

bool TaskDetail::isPlainlyYours(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<TaskItem> task = id ? m_store.task(*id) : std::nullopt;
    return task && isYours(*task);
}

bool TaskDetail::hasNeverHandedOff() const {
    if (m_features.history.handedOffBefore() || !m_features.handoffs.drafts().isEmpty())
        return false;
    for (const TaskItem& task : m_store.snapshot().tasks)
        if (task.directRun() || (task.result() && task.result()->handoff) || task.status() == TaskStatus::working)
            return false;
    return true;
}


// MARK: What a run is doing and spent

QString TaskDetail::workingStatusLine(const TaskItem& task, Instant now) const {
    QStringList parts;
    const SharedOptional<DirectRun>& run = task.directRun();
    if (run && run->mode == DirectRun::Mode::openRouter && run->state == DirectRun::State::working) {
        parts << QStringLiteral("Looking it up");
        if (const std::int64_t searches = run->searches.value_or(0); searches >= 1)
            parts << plural::counted(searches, u"search", u"searches");
    } else {
        parts << m_features.followUps.lookedLine(task.id()).value_or(QStringLiteral("Working"));
    }
    if (run && run->startedAt)
        parts << elapsedText(*run->startedAt, now);
    return parts.join(QStringLiteral(" · "));
}

QString TaskDetail::workingLine(const QString& taskID) const {
    // Shown while Kiv works on the task and is not paused.
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<HandoffDraft> draft = id ? draftOf(*id) : std::nullopt;
    const std::optional<TaskItem> task = id ? m_store.task(*id) : std::nullopt;
    if (!task || !draft || draft->isPaused || !std::holds_alternative<AgentHandoff::Working>(draft->flow.state()))
        return {};
    return workingStatusLine(*task, m_store.now());
}

std::optional<QString> spendDetailLine(const HandoffState& handoffs, const TaskItem& task) {
    const SharedOptional<DirectRun>& run = task.directRun();
    if (!run || run->mode != DirectRun::Mode::openRouter || !run->spentMicros)
        return std::nullopt;
    using S = DirectRun::State;
    if (run->state == S::working || run->state == S::paused)
        return std::nullopt;
    if (const std::optional<HandoffDraft> draft = handoffs.draft(task.id());
        draft && std::holds_alternative<AgentHandoff::Working>(draft->flow.state()))
        return std::nullopt;
    QString line;
    if (run->searches)
        line = plural::counted(*run->searches, u"search", u"searches") + QStringLiteral(" · ");
    if (run->heldMicros && *run->heldMicros > 0)
        line += spendAmountText(*run->spentMicros) + QStringLiteral(" spent · ") + spendAmountText(*run->heldMicros) +
                QStringLiteral(" set aside in case the last try is billed");
    else
        line += spendAmountText(*run->spentMicros) + QStringLiteral(" of this task's ") +
                dollarText(run->limitMicros.value_or(DirectRun::kDefaultLimitMicros));
    return line;
}

// MARK: The record

bool TaskDetail::hasRecord(const TaskItem& task) const {
    if (task.result() || task.question())
        return true;
    if (m_features.handoffs.sampleRows().contains(task.id()) || task.isCompleted() ||
        m_features.completion.pendingCompletions().contains(task.id()))
        return true;
    // What the conversation offers: an answer, a ready draft, a looked line.
    if (const std::optional<HandoffDraft> draft = draftOf(task.id()); draft && (draft->isPaused || draft->awaitsOwner()))
        return true;
    if (m_features.followUps.lookedLine(task.id()))
        return true;
    return task.directRun() && task.directRun()->state == DirectRun::State::stopped;
}

bool taskHasRecord(const TaskDetail& detail, const TaskItem& task) {
    return detail.hasRecord(task);
}

QString recordTimeText(const Store& store, Instant at) {
    return recordTimeText(at, store.now(), store.calendar());
}

}  // namespace qiro
