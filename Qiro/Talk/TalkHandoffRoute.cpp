#include "Qiro/Talk/TalkHandoffRoute.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Rows/HandoffState.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qiro {

namespace {

// The draft's finished outcome of type T, or nullptr.
template <typename T>
const T* finishedWith(const std::optional<HandoffDraft>& draft) {
    const auto* outcome = draft ? draft->flow.outcome() : nullptr;
    return outcome ? outcome->as<T>() : nullptr;
}

}  // namespace

bool TalkHandoffRoute::awaitsOwner(const QUuid& taskID) const {
    const TalkHandoffs all = drafts();
    const auto it = all.constFind(taskID);
    return it != all.cend() && it->awaitsOwner();
}

bool TalkHandoffRoute::hasOpenHandoff(const QUuid& taskID) const {
    const TalkHandoffs all = drafts();
    const auto it = all.constFind(taskID);
    return it != all.cend() && it->isOpen();
}

// MARK: The model's route

TalkHandoffs ModelHandoffRoute::drafts() const {
    TalkHandoffs out;
    const auto& drafts = m_model.handoffState().drafts();
    out.reserve(drafts.size());
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        out.insert(it.key(), TalkHandoff{it->token, it->flow});
    return out;
}

void ModelHandoffRoute::handOffTask(const QUuid& taskID, bool reducedWake) {
    m_model.handOffTask(taskID, reducedWake, false, nullptr);
}

void ModelHandoffRoute::handOffOrWait(const QUuid& taskID, bool reducedWake) {
    handOffTask(taskID, reducedWake);
}

void ModelHandoffRoute::takeBack(const QUuid& taskID, bool quiet) {
    m_model.takeBackHandoff(taskID, quiet);
}

void ModelHandoffRoute::removeDraft(const QUuid& taskID) {
    m_model.handoffState().setDraft(taskID, std::nullopt);
}

void ModelHandoffRoute::sendOwnerWords(const QString& words, const QUuid& taskID, bool relayedByKiv) {
    // The words join the task's conversation under the author who said them.
    m_model.store().addComment(words, taskID, std::nullopt,
                               relayedByKiv ? Comment::Author::agent : Comment::Author::user);
}

void ModelHandoffRoute::answerHandoffQuestion(const QUuid& taskID, std::int64_t index) {
    auto draft = m_model.handoffState().draft(taskID);
    if (!draft || !draft->flow.choose(index))
        return;
    m_model.handoffState().setDraft(taskID, draft);
    handOffOrWait(taskID, true);
}

void ModelHandoffRoute::keepWatching(const QUuid& taskID) {
    m_model.store().addComment(QStringLiteral("Keep watching"), taskID, std::nullopt, Comment::Author::user);
    handOffOrWait(taskID, true);
}

void ModelHandoffRoute::addSuggestedSubtasks(const QUuid& taskID) {
    const auto draft = m_model.handoffState().draft(taskID);
    const auto* suggest = finishedWith<AgentHandoff::Outcome::Suggest>(draft);
    if (!suggest)
        return;
    m_model.store().addSubtasks(suggest->titles, taskID);
    closeFinished(taskID);
}

void ModelHandoffRoute::holdSuggestedSubtasks(const QUuid& taskID) {
    closeFinished(taskID);
}

void ModelHandoffRoute::copyHandoffDraft(const QUuid& taskID) {
    const auto draft = m_model.handoffState().draft(taskID);
    const auto* ready = finishedWith<AgentHandoff::Outcome::Ready>(draft);
    if (!ready)
        return;
    if (!TestDataIsolation::isolation())
        if (auto* clipboard = QGuiApplication::clipboard())
            clipboard->setText(ready->detail);
    finishHandoff(taskID, QStringLiteral("Copied"));
}

void ModelHandoffRoute::finishHandoff(const QUuid& taskID, const QString& closingWords) {
    m_model.store().addComment(closingWords, taskID, std::nullopt, Comment::Author::user);
    closeFinished(taskID);
}

void ModelHandoffRoute::closeHandoffForCompletion(const QUuid& taskID) {
    closeFinished(taskID);
}

void ModelHandoffRoute::restoreAllForCompletion(const QUuid& taskID, bool forever) {
    const auto task = m_model.store().task(taskID);
    if (!task)
        return;
    closeFinished(taskID);
    if (task->due() && task->due()->isRecurring && !forever)
        return;
    for (const TaskItem& child : m_model.store().children(taskID))
        if (!child.isCompleted())
            closeFinished(child.id());
}

void ModelHandoffRoute::closeFinished(const QUuid& taskID) {
    auto draft = m_model.handoffState().draft(taskID);
    if (!draft || !draft->isOpen())
        return;
    draft->flow.complete();
    m_model.handoffState().setDraft(taskID, draft);
}

}  // namespace qiro
