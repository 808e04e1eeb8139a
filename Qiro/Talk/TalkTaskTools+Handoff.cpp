// The hand-off, result and proposed-line actions of the task tools.

#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkTaskTools.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

using Action = AppCommandRegistry::Action;

namespace {

// The finished outcome of the task's draft of type T, or nullptr.
template <typename T>
const T* finishedWith(const TalkHandoffs& drafts, const QUuid& taskID) {
    const auto it = drafts.constFind(taskID);
    if (it == drafts.cend())
        return nullptr;
    const auto* outcome = it->flow.outcome();
    return outcome ? outcome->as<T>() : nullptr;
}

}  // namespace

void TalkTaskTools::recordStarted(const QUuid& taskID, QMap<QUuid, QUuid>& started) const {
    const TalkHandoffs drafts = m_handoffs.drafts();
    const auto it = drafts.constFind(taskID);
    if (it != drafts.cend())
        started.insert(taskID, it->token);
}

void TalkTaskTools::runHandoffAction(const TalkOperation& operation, const TaskItem& task,
                                     QMap<QUuid, QUuid>& started, QList<QUuid>& stopped) {
    const QUuid id = task.id();
    const auto requireRoute = [&] {
        if (task.isCompleted() || !m_handoffs.hasConnection())
            talkToolFailure(u"Connect Kiv first: type /settings here.");
    };
    switch (operation.action) {
    case Action::agentStart:
        requireRoute();
        if (!m_handoffs.hasOpenHandoff(id))
            m_handoffs.handOffTask(id, true);
        recordStarted(id, started);
        return;
    case Action::agentRetry:
        requireRoute();
        if (m_handoffs.hasOpenHandoff(id)) {
            m_handoffs.takeBack(id, false);
            stopped << id;
            m_handoffs.removeDraft(id);
        }
        m_handoffs.handOffOrWait(id, true);
        recordStarted(id, started);
        return;
    case Action::agentStop:
        if (!m_handoffs.hasOpenHandoff(id))
            talkToolFailure(u"This task has no active agent to stop.");
        m_handoffs.takeBack(id, false);
        stopped << id;
        return;
    case Action::agentAnswer:
        answer(operation, task);
        recordStarted(id, started);
        return;
    case Action::agent_message: {
        const bool working = task.directRun() && task.directRun()->state == DirectRun::State::working;
        if (operation.value.isEmpty() || !(m_handoffs.hasOpenHandoff(id) || working))
            talkToolFailure(u"This task has no working agent to message.");
        m_handoffs.sendOwnerWords(operation.value, id, true);
        return;
    }
    case Action::agentAccept:
        if (!task.result())
            talkToolFailure(u"There is no result to accept.");
        if (m_handoffs.hasOpenHandoff(id))
            m_handoffs.closeHandoffForCompletion(id);
        store().acceptResult(id);
        return;
    case Action::agentDismiss:
        if (!task.result())
            talkToolFailure(u"There is no result to dismiss.");
        store().dismissResult(id);
        return;
    case Action::agentEditResult:
        if (!task.result())
            talkToolFailure(u"There is no result to edit.");
        store().editResult(id, operation.value);
        return;
    case Action::agentAddSuggestions:
    case Action::agentHoldSuggestions:
        if (!finishedWith<AgentHandoff::Outcome::Suggest>(m_handoffs.drafts(), id))
            talkToolFailure(u"There are no suggested subtasks to answer.");
        if (operation.action == Action::agentAddSuggestions)
            m_handoffs.addSuggestedSubtasks(id);
        else
            m_handoffs.holdSuggestedSubtasks(id);
        return;
    case Action::agentCopyDraft:
    case Action::agentHoldDraft:
        if (!finishedWith<AgentHandoff::Outcome::Ready>(m_handoffs.drafts(), id))
            talkToolFailure(u"There is no draft to copy or defer.");
        if (operation.action == Action::agentCopyDraft)
            m_handoffs.copyHandoffDraft(id);
        else
            m_handoffs.finishHandoff(id, QStringLiteral("Not yet"));
        return;
    case Action::agentKeepWatching:
        if (!m_handoffs.hasConnection() || !task.result() ||
            task.result()->primaryAction != QStringLiteral("Keep watching"))
            talkToolFailure(u"This task has no finished watch to restart.");
        m_handoffs.keepWatching(id);
        recordStarted(id, started);
        return;
    case Action::agentAnswerDefault: {
        const auto* question = finishedWith<AgentHandoff::Question>(m_handoffs.drafts(), id);
        if (!question)
            talkToolFailure(u"There is no suggested answer to choose.");
        m_handoffs.answerHandoffQuestion(id, question->suggested);
        recordStarted(id, started);
        return;
    }
    case Action::agentLearnAccept:
    case Action::agentLearnDecline:
    case Action::agentLearnUndo:
        learnedLine(operation, task);
        return;
    default:
        talkToolFailure(kNotTaskAction);
    }
}

// J. An answer for the agent: stored on an open question, then passed on as
// words the assistant relays.
void TalkTaskTools::answer(const TalkOperation& operation, const TaskItem& task) {
    const QUuid id = task.id();
    if (operation.value.isEmpty())
        talkToolFailure(u"What should I tell the agent?");
    const auto& question = task.question();
    if (!question || question->answer) {
        if (!m_handoffs.awaitsOwner(id) && !task.needsYou())
            talkToolFailure(u"This agent is not waiting for an answer.");
    } else {
        if (!question->allowFreeText && !question->options.contains(operation.value))
            talkToolFailure(u"Choose one of the task's listed answers.");
        store().update(id, [&](TaskItem& t) {
            AgentQuestion answered = *t.question();
            answered.answer = operation.value;
            t.setQuestion(answered);
        });
    }
    m_handoffs.sendOwnerWords(operation.value, id, true);
}

// K. The latest proposed line in the state the action needs.
void TalkTaskTools::learnedLine(const TalkOperation& operation, const TaskItem& task) {
    const QUuid id = task.id();
    const LearnedLine::State wanted =
        operation.action == Action::agentLearnUndo ? LearnedLine::State::added : LearnedLine::State::asked;
    const QList<Comment> comments = store().comments(id);
    std::optional<QUuid> commentID;
    for (auto it = comments.crbegin(); it != comments.crend(); ++it)
        if (it->learned && it->learned->state == wanted) {
            commentID = it->id;
            break;
        }
    if (!commentID)
        talkToolFailure(u"There is no matching proposed instruction on this task.");
    switch (operation.action) {
    case Action::agentLearnAccept: {
        const auto home = learnedLineHomeFromRaw(operation.value.toStdString());
        if (!home)
            talkToolFailure(u"Should I remember that in About me or the project brief?");
        if (!store().appendLearnedLine(*commentID, id, *home))
            talkToolFailure(u"That instruction does not fit; edit the destination instructions first.");
        return;
    }
    case Action::agentLearnDecline:
        store().declineLearnedLine(*commentID, id);
        return;
    default:
        store().undoLearnedLine(*commentID, id);
        return;
    }
}

}  // namespace qiro
