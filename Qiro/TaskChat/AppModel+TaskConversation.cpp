// The operations of a task's conversation that the whole interface calls:
// opening a task in the side pane (which makes it the conversation's task)
// and closing the pane, moving the single selection with the keys, the
// hand-off state and assistant face a task shows, whether a task is plainly
// the owner's, and what a run is doing and spent. They keep no state: they
// read the model's observed values and write only through its setters.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoff/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Talk/TalkSession.h"

#include "Qiro/Selection/Selection.h"

#include "Qiro/Briefs/Briefs.h"

#include "Qiro/CommandPaletteModel/CapturePalette.h"
#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"
#include "Qiro/Rows/HandoffState.h"
#include "Qiro/StartFlow/Onboarding.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/TaskChat/TaskConversation.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/Plural.h"

namespace qiro {

// MARK: The side pane and the selection

void AppModel::openTaskInPane(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task)
        return;
    // With the assistant sheet open over the page, the task is shown on the
    // page first and the command bar takes its focus back afterwards.
    const bool revealed = m_capture->palettePresented() && m_talk->expanded();
    if (revealed)
        m_talkSession->revealTalkTask(*task);
    noteRecentTask(taskID);
    TaskChatSession::of(*this).setConversationTask(taskID);
    setOpenTask(taskID);
    if (revealed && m_capture->palette())
        m_capture->palette()->requestFocus();
}

void AppModel::openTaskInPane(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        openTaskInPane(*id);
}

void AppModel::closePane() {
    if (m_openTask)
        setOpenTask(std::nullopt);
    if (m_briefs->briefOpen())
        m_briefs->setBriefOpen(std::nullopt);
    openSettingsFromPalette();
}

std::optional<QUuid> AppModel::moveSelection(int step) {
    const QList<QUuid> order = pageTaskOrder();
    if (order.isEmpty())
        return std::nullopt;
    const std::optional<QUuid> current = m_selection->selectedTask() ? m_selection->selectedTask() : m_openTask;
    const qsizetype from = current ? order.indexOf(*current) : -1;
    const qsizetype to = from < 0 ? (step < 0 ? order.size() - 1 : 0)
                                  : std::clamp<qsizetype>(from + qsizetype(step), 0, order.size() - 1);
    const QUuid target = order.at(to);
    if (!m_selection->selectedTasks().isEmpty())
        m_selection->setSelectedTasks({});
    if (m_selection->selectedTask() != target || (m_openTask && *m_openTask != target)) {
        m_selection->setSelectionAnchor(target);
        m_selection->setSelectedTask(target);
        // The open pane follows the selection; a closed pane stays closed.
        if (m_openTask && m_store.task(target)) {
            TaskChatSession::of(*this).setConversationTask(target);
            setOpenTask(target);
        }
    }
    return target;
}

// MARK: What a task shows

std::optional<RobotFace> AppModel::rowState(const TaskItem& task) const {
    if (const std::optional<HandoffDraft> draft = m_handoffState->draft(task.id())) {
        if (const AgentHandoff::Outcome* outcome = draft->flow.outcome()) {
            if (outcome->as<AgentHandoff::Outcome::Yours>())
                return std::nullopt;
            if (outcome->as<AgentHandoff::Outcome::Done>())
                return RobotFace::done;
            return RobotFace::look;
        }
        if (std::holds_alternative<AgentHandoff::TakenBack>(draft->flow.state()))
            return std::nullopt;
        if (draft->isPaused || m_handoffState->asleep().contains(task.id()))
            return RobotFace::waiting;
        const SharedOptional<DirectRun>& run = task.directRun();
        if (run && run->mode == DirectRun::Mode::openRouter && run->state == DirectRun::State::working)
            return RobotFace::look;
        return RobotFace::working;
    }
    const SharedOptional<TaskResult>& result = task.result();
    if (result && result->handoffStopped.value_or(false))
        return std::nullopt;
    if (task.unread().value_or(false))
        return std::nullopt;
    if (result && result->handoff)
        return std::nullopt;
    if (taskNeedsYou(task) || result)
        return RobotFace::look;
    if (task.status() == TaskStatus::working)
        return RobotFace::working;
    const auto row = m_handoffState->sampleRows().constFind(task.id());
    if (row == m_handoffState->sampleRows().cend())
        return std::nullopt;
    using K = SampleRowState::Kind;
    switch (row->kind) {
    case K::queued:
    case K::working:
        return RobotFace::working;
    case K::done:
        return RobotFace::done;
    case K::waiting:
        return RobotFace::waiting;
    case K::ready:
    case K::needsYou:
    case K::prep:
    case K::stuck:
        return RobotFace::look;
    }
    return std::nullopt;
}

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
