#include "Qiro/Handoffs/ModelHandoffRoute.h"

#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

// The draft's finished outcome of type T, or nullptr.
template <typename T>
const T* finishedWith(const std::optional<HandoffDraft>& draft) {
    const auto* outcome = draft ? draft->flow.outcome() : nullptr;
    return outcome ? outcome->as<T>() : nullptr;
}

}  // namespace

TalkHandoffs ModelHandoffRoute::drafts() const {
    TalkHandoffs out;
    const auto& drafts = m_drafts.drafts();
    out.reserve(drafts.size());
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        out.insert(it.key(), TalkHandoff{it->token, it->flow});
    return out;
}

bool ModelHandoffRoute::hasConnection() const {
    return m_handoffs.hasHandoffConnection();
}

void ModelHandoffRoute::handOffTask(const QUuid& taskID, bool reducedWake) {
    m_handoffs.handOffTask(taskID, reducedWake, false, nullptr);
}

void ModelHandoffRoute::handOffOrWait(const QUuid& taskID, bool reducedWake) {
    handOffTask(taskID, reducedWake);
}

void ModelHandoffRoute::takeBack(const QUuid& taskID, bool quiet) {
    m_handoffs.takeBackHandoff(taskID, quiet);
}

void ModelHandoffRoute::removeDraft(const QUuid& taskID) {
    m_drafts.setDraft(taskID, std::nullopt);
}

void ModelHandoffRoute::sendOwnerWords(const QString& words, const QUuid& taskID, bool relayedByKiv) {
    if (!relayedByKiv) {
        m_handoffs.sendOwnerWords(words, taskID);
        return;
    }
    // Kiv's words stay Kiv's: its comment, and marked as relayed for the agent.
    m_store.addComment(words, taskID, std::nullopt, Comment::Author::agent);
    m_handoffs.routeOwnerWords(QStringLiteral("Relayed by Kiv: ") + words, taskID);
}

void ModelHandoffRoute::answerHandoffQuestion(const QUuid& taskID, std::int64_t index) {
    m_handoffs.answerHandoffQuestion(taskID, index);
}

void ModelHandoffRoute::keepWatching(const QUuid& taskID) {
    m_handoffs.keepWatching(taskID);
}

void ModelHandoffRoute::addSuggestedSubtasks(const QUuid& taskID) {
    m_handoffs.addSuggestedSubtasks(taskID);
}

void ModelHandoffRoute::holdSuggestedSubtasks(const QUuid& taskID) {
    m_handoffs.declineHandoffSuggestions(taskID);
}

void ModelHandoffRoute::copyHandoffDraft(const QUuid& taskID) {
    m_handoffs.copyReadyDraft(taskID);
}

void ModelHandoffRoute::finishHandoff(const QUuid& taskID, const QString& closingWords) {
    if (finishedWith<AgentHandoff::Outcome::Ready>(m_drafts.draft(taskID))) {
        m_handoffs.closeReadyHandoff(taskID, closingWords);
        return;
    }
    m_store.addComment(closingWords, taskID, std::nullopt, Comment::Author::user);
    closeFinished(taskID);
}

void ModelHandoffRoute::closeHandoffForCompletion(const QUuid& taskID) {
    closeFinished(taskID);
}

void ModelHandoffRoute::restoreAllForCompletion(const QUuid& taskID, bool forever) {
    const auto task = m_store.task(taskID);
    if (!task)
        return;
    closeFinished(taskID);
    if (task->due() && task->due()->isRecurring && !forever)
        return;
    for (const TaskItem& child : m_store.children(taskID))
        if (!child.isCompleted())
            closeFinished(child.id());
}

void ModelHandoffRoute::closeFinished(const QUuid& taskID) {
    auto draft = m_drafts.draft(taskID);
    if (!draft || !draft->isOpen())
        return;
    draft->flow.complete();
    m_drafts.setDraft(taskID, draft);
}

QHash<QUuid, HandoffDraft> ModelHandoffRoute::fullDrafts() const {
    return m_handoffs.handoffDrafts();
}

void ModelHandoffRoute::restoreDraft(const QUuid& taskID, const HandoffDraft& draft) {
    m_handoffs.storeHandoffDraft(taskID, draft);
}

void ModelHandoffRoute::stopRunJob(const QUuid& taskID) {
    if (m_runs.hasJob(taskID))
        m_runs.cancelJob(taskID, true);
}

}  // namespace qiro
