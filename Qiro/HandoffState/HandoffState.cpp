#include "Qiro/HandoffState/HandoffState.h"

#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Store/Store.h"

#include <QPointer>

namespace qiro {

HandoffState::HandoffState(Store& store, DelayScheduler& scheduler) : m_store(store), m_scheduler(scheduler) {}

HeldCompletions& HandoffState::completions() const {
    Q_ASSERT_X(m_completions, "HandoffState", "read before the completions were handed over");
    return *m_completions;
}

std::optional<HandoffDraft> HandoffState::draft(const QUuid& taskID) const {
    const auto it = m_drafts.constFind(taskID);
    return it == m_drafts.cend() ? std::nullopt : std::optional(*it);
}

void HandoffState::noteChange(bool raise) {
    ++m_changes;
    if (raise)
        Q_EMIT agentStateChanged();
    Q_EMIT changed();
}

void HandoffState::setDraft(const QUuid& taskID, std::optional<HandoffDraft> draft) {
    if (draft) {
        draft->renew();
        m_drafts.insert(taskID, std::move(*draft));
    } else if (!m_drafts.remove(taskID)) {
        return;
    }
    noteChange();
}

void HandoffState::modifyDraft(const QUuid& taskID, const std::function<void(HandoffDraft&)>& change) {
    const auto it = m_drafts.find(taskID);
    if (it == m_drafts.end())
        return;
    change(*it);
    noteChange(false);
}

void HandoffState::setSampleRow(const QUuid& taskID, const std::optional<SampleRowState>& row) {
    if (row)
        m_sampleRows.insert(taskID, *row);
    else if (!m_sampleRows.remove(taskID))
        return;
    noteChange();
}

void HandoffState::setAsleep(const QUuid& taskID, bool asleep, double lookedAtMs) {
    const bool changedSet = asleep ? !m_asleep.contains(taskID) : m_asleep.contains(taskID);
    const bool changedTime = asleep && m_lookedAt.value(taskID) != lookedAtMs;
    if (!changedSet && !changedTime)
        return;
    if (asleep) {
        m_asleep.insert(taskID);
        m_lookedAt.insert(taskID, lookedAtMs);
    } else {
        m_asleep.remove(taskID);
        m_lookedAt.remove(taskID);
    }
    noteChange(changedSet);
}

std::optional<double> HandoffState::lookedAt(const QUuid& taskID) const {
    const auto it = m_lookedAt.constFind(taskID);
    return it == m_lookedAt.cend() ? std::nullopt : std::optional(*it);
}

HandoffFacts HandoffState::facts() const {
    return {&m_drafts, &m_sampleRows, &m_asleep, &completions().pendingCompletions()};
}

void HandoffState::scheduleDirectRunStage(HandoffDraft::WorkStage stage, const QUuid& taskID) {
    const auto it = m_drafts.find(taskID);
    if (it == m_drafts.end() || !std::holds_alternative<AgentHandoff::Working>(it->flow.state()) ||
        it->requestedWorkStage == stage)
        return;
    it->requestedWorkStage = stage;
    noteChange(false);
    const double delay = std::max(0.0, it->workStageChangedAt + minimumStageSeconds - m_scheduler.now());
    const QUuid token = it->token;
    if (delay <= 0) {
        applyStage(stage, taskID, token);
        return;
    }
    QPointer<HandoffState> self(this);
    m_scheduler.schedule(delay, this, [self, stage, taskID, token] {
        if (self)
            self->applyStage(stage, taskID, token);
    });
}

void HandoffState::applyStage(HandoffDraft::WorkStage stage, const QUuid& taskID, const QUuid& token) {
    const auto it = m_drafts.find(taskID);
    if (it == m_drafts.end() || it->token != token ||
        !std::holds_alternative<AgentHandoff::Working>(it->flow.state()) || it->requestedWorkStage != stage ||
        it->workStage == stage)
        return;
    it->workStage = stage;
    it->workStageChangedAt = m_scheduler.now();
    noteChange(false);
}

void HandoffState::answerWithChoice(const QUuid& taskID, const QString& choice) {
    if (const auto row = m_sampleRows.find(taskID); row != m_sampleRows.end()) {
        row->kind = SampleRowState::Kind::queued;
        row->question.reset();
        row->note = QStringLiteral("Sample choice saved: ") + choice;
        noteChange();
        return;
    }
    Store& store = m_store;
    const std::optional<TaskItem> task = store.task(taskID);
    if (!task || !task->question() || task->question()->answer || !task->question()->options.contains(choice))
        return;
    store.update(taskID, [&](TaskItem& t) {
        AgentQuestion question = *t.question();
        question.answer = choice;
        t.setQuestion(question);
    });
    store.addComment(QStringLiteral("You chose: ") + choice, taskID, std::nullopt, Comment::Author::user);
}

QList<TaskItem> HandoffState::needsYouTasks(const Store& store) const {
    WaitingKey key{store.revision(), m_changes, completions().pendingCompletions()};
    if (m_waitingCache && m_waitingCache->first == key)
        return m_waitingCache->second;
    ++m_misses;
    QSet<QUuid> further;
    for (auto it = m_drafts.cbegin(); it != m_drafts.cend(); ++it)
        further.insert(it.key());
    for (auto it = m_sampleRows.cbegin(); it != m_sampleRows.cend(); ++it)
        further.insert(it.key());
    QList<TaskItem> tasks = const_cast<Store&>(store).awaitingTasks(further);
    const bool anyArchived = !store.archivedProjects().isEmpty();
    if (!m_drafts.isEmpty() || !m_sampleRows.isEmpty() || !key.pending.isEmpty() || anyArchived) {
        const HandoffFacts f = facts();
        tasks.removeIf([&](const TaskItem& task) { return !taskNeedsYou(task, store, f); });
    }
    m_waitingCache = std::make_pair(std::move(key), tasks);
    return tasks;
}

QSet<QUuid> HandoffState::agentTaskIDs() const {
    QSet<QUuid> ids;
    for (auto it = m_drafts.cbegin(); it != m_drafts.cend(); ++it)
        if (it->isOpen())
            ids.insert(it.key());
    using K = SampleRowState::Kind;
    for (auto it = m_sampleRows.cbegin(); it != m_sampleRows.cend(); ++it)
        if (!m_drafts.contains(it.key()) && (it->kind == K::working || it->kind == K::ready ||
                                             it->kind == K::needsYou || it->kind == K::waiting || it->kind == K::prep))
            ids.insert(it.key());
    return ids;
}

QSet<QUuid> HandoffState::ownerTaskIDs() const {
    QSet<QUuid> ids;
    for (auto it = m_drafts.cbegin(); it != m_drafts.cend(); ++it)
        if (!it->isOpen())
            ids.insert(it.key());
    return ids;
}

QSet<QUuid> HandoffState::asleepTaskIDs() const {
    QSet<QUuid> ids;
    for (const QUuid& id : m_asleep)
        if (const auto d = m_drafts.constFind(id);
            d != m_drafts.cend() && std::holds_alternative<AgentHandoff::Working>(d->flow.state()))
            ids.insert(id);
    for (auto it = m_sampleRows.cbegin(); it != m_sampleRows.cend(); ++it)
        if (!m_drafts.contains(it.key()) && it->kind == SampleRowState::Kind::waiting)
            ids.insert(it.key());
    return ids;
}

std::optional<AgentHandoff> HandoffState::draftFlow(const QUuid& taskID) const {
    const auto it = m_drafts.constFind(taskID);
    return it == m_drafts.cend() ? std::nullopt : std::optional(it->flow);
}

void HandoffState::removeDraftFinishedDone(const QUuid& taskID) {
    const auto it = m_drafts.constFind(taskID);
    if (it == m_drafts.cend())
        return;
    const AgentHandoff::Outcome* outcome = it->flow.outcome();
    if (outcome && outcome->as<AgentHandoff::Outcome::Done>())
        setDraft(taskID, std::nullopt);
}

bool HandoffState::removeDoneSampleRow(const QUuid& taskID) {
    const auto it = m_sampleRows.constFind(taskID);
    if (it == m_sampleRows.cend() || it->kind != SampleRowState::Kind::done)
        return false;
    setSampleRow(taskID, std::nullopt);
    return true;
}

void HandoffState::holdForCompletion(const QUuid& taskID, bool forever) {
    completions().holdForCompletion(taskID, forever);
}

void HandoffState::releaseHolds(const QUuid& taskID) {
    completions().releaseHolds(taskID);
}

}  // namespace qiro
