// The readings of a task's conversation that rows and the detail show:
// whether a task is plainly the owner's, whether anything was ever handed
// off, what a run is doing and spent, and whether the task has a record.
// They keep no state: they read the model's observed values.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoff/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Talk/TalkSession.h"

#include "Qiro/Rows/HandoffState.h"
#include "Qiro/StartFlow/Onboarding.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskConversation.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Plural.h"

namespace qiro {

// MARK: Whose task it is

bool taskIsYours(const AppModel& model, const TaskItem& task) {
    const HandoffState& handoffs = model.handoffState();
    if (task.isCompleted() || model.completion()->pendingCompletions().contains(task.id()))
        return false;
    if (handoffs.sampleRows().contains(task.id()))
        return false;
    if (const std::optional<HandoffDraft> draft = handoffs.draft(task.id()); draft && draft->isOpen())
        return false;
    if (task.status() == TaskStatus::working)
        return false;
    return !model.rowState(task).has_value();
}

bool AppModel::isPlainlyYours(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<TaskItem> task = id ? m_store.task(*id) : std::nullopt;
    return task && taskIsYours(*this, *task);
}

bool neverHandedOff(const AppModel& model) {
    if (model.hasHandedTaskToKiv() || (model.onboarding()->startProgress() && model.onboarding()->startProgress()->hasGiven()) ||
        !model.handoffState().drafts().isEmpty())
        return false;
    for (const TaskItem& task : model.store().snapshot().tasks)
        if (task.directRun() || (task.result() && task.result()->handoff) || task.status() == TaskStatus::working)
            return false;
    return true;
}

bool AppModel::hasNeverHandedOff() const {
    return neverHandedOff(*this);
}

// MARK: What a run is doing and spent

QString workingStatusLine(const AppModel& model, const TaskItem& task, Instant now) {
    QStringList parts;
    const SharedOptional<DirectRun>& run = task.directRun();
    if (run && run->mode == DirectRun::Mode::openRouter && run->state == DirectRun::State::working) {
        parts << QStringLiteral("Looking it up");
        if (const std::int64_t searches = run->searches.value_or(0); searches >= 1)
            parts << plural::counted(searches, u"search", u"searches");
    } else {
        parts << model.handoffs()->lookedLine(task.id()).value_or(QStringLiteral("Working"));
    }
    if (run && run->startedAt)
        parts << elapsedText(*run->startedAt, now);
    return parts.join(QStringLiteral(" · "));
}

QString AppModel::workingLine(const QString& taskID) const {
    // Shown while Kiv works on the task and is not paused.
    const std::optional<QUuid> id = idFromText(taskID);
    const std::optional<HandoffDraft> draft = id ? m_handoffState->draft(*id) : std::nullopt;
    const std::optional<TaskItem> task = id ? m_store.task(*id) : std::nullopt;
    if (!task || !draft || draft->isPaused || !std::holds_alternative<AgentHandoff::Working>(draft->flow.state()))
        return {};
    return workingStatusLine(*this, *task, m_store.now());
}

std::optional<QString> spendDetailLine(const AppModel& model, const TaskItem& task) {
    const SharedOptional<DirectRun>& run = task.directRun();
    if (!run || run->mode != DirectRun::Mode::openRouter || !run->spentMicros)
        return std::nullopt;
    using S = DirectRun::State;
    if (run->state == S::working || run->state == S::paused)
        return std::nullopt;
    if (const std::optional<HandoffDraft> draft = model.handoffState().draft(task.id());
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

bool taskHasRecord(const AppModel& model, const TaskItem& task) {
    if (task.result() || task.question())
        return true;
    if (model.handoffState().sampleRows().contains(task.id()) || task.isCompleted() ||
        model.completion()->pendingCompletions().contains(task.id()))
        return true;
    // What the conversation offers: an answer, a ready draft, a looked line.
    if (const std::optional<HandoffDraft> draft = model.handoffState().draft(task.id());
        draft && (draft->isPaused || draft->awaitsOwner()))
        return true;
    if (model.handoffs()->lookedLine(task.id()))
        return true;
    return task.directRun() && task.directRun()->state == DirectRun::State::stopped;
}

QString recordTimeText(const AppModel& model, Instant at) {
    return recordTimeText(at, model.store().now(), model.store().calendar());
}

}  // namespace qiro
