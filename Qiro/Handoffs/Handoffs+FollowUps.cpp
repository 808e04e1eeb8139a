// What the owner does with a hand-off that waits for them or runs on while
// they watch: answer its question, say something to Kiv, add or decline
// suggested subtasks, copy or decline a ready draft, keep watching, let a
// direct run go past its spending limit; and the "looked" line of a waiting
// server run. Every action that speaks for the owner leaves the owner's comment.

#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Handoffs/QuestionAnswerWords.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Platform/TaskClipboard.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/Plural.h"

#include <limits>

namespace qiro {

namespace {

// A run at its limit goes on with this much more room, in micro-dollars.
constexpr std::int64_t kLimitStep = 500'000;

void dropResult(TaskItem& task) {
    task.setResult(std::nullopt);
}

}  // namespace

void Handoffs::addOwnerComment(const QString& text, const QUuid& taskID) {
    m_store.addComment(text, taskID, std::nullopt, Comment::Author::user);
}

// MARK: The looked line

std::optional<QString> Handoffs::lookedLine(const QUuid& taskID) const {
    const std::optional<double> looked = m_state->lookedAt(taskID);
    if (!looked || *looked <= 0)
        return std::nullopt;
    const Instant at = Instant::fromUnix(*looked / 1000.0);
    return QStringLiteral("Looked ") + formatDate(at, m_store.calendar(), u"MMMd", u"MMM d") +
           QStringLiteral(" \u00B7 nothing new");
}

QString Handoffs::lookedLine(const QString& taskID) const {
    const std::optional<QUuid> id = idFromText(taskID);
    return id ? lookedLine(*id).value_or(QString()) : QString();
}

// MARK: Answers and words

void Handoffs::keepWatching(const QUuid& taskID) {
    addOwnerComment(QStringLiteral("Keep watching"), taskID);
    handOffTask(taskID, false, false, nullptr);
}

void Handoffs::answerHandoffQuestion(const QUuid& taskID, qint64 index) {
    const std::optional<HandoffDraft> draft = handoffDraft(taskID);
    const AgentHandoff::Outcome* outcome = draft ? draft->flow.outcome() : nullptr;
    const AgentHandoff::Question* question = outcome ? outcome->as<AgentHandoff::Question>() : nullptr;
    if (!question || index < 0 || index >= question->options.size())
        return;
    if (!hasHandoffConnection()) {
        setPendingConnectionTask(taskID);
        m_pendingConnectionAnswer = index;
        return;
    }
    bool reopened = false;
    modifyHandoffDraft(taskID, [&](HandoffDraft& d) { reopened = d.flow.choose(index); });
    if (!reopened)
        return;
    m_store.update(taskID, dropResult);
    const QString choice = question->options.at(index);
    addOwnerComment(choice, taskID);
    if (sendsHandoffsToServer())
        m_runs->answerHandoff(taskID, index);
    else
        m_runs->startDirectRun(taskID, DirectRunText::questionAnswer(question->text, choice));
}

void Handoffs::sendOwnerWords(const QString& words, const QUuid& taskID) {
    addOwnerComment(words, taskID);
    Q_EMIT ownerWordsForRun(words, taskID);
}

void Handoffs::routeOwnerWords(const QString& words, const QUuid& taskID) {
    const std::optional<HandoffDraft> draft = handoffDraft(taskID);
    if (!draft || !hasHandoffConnection())
        return;
    if (draft->awaitsOwner()) {
        modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.flow.reopen(); });
        m_store.update(taskID, dropResult);
        if (sendsHandoffsToServer())
            m_runs->answerHandoff(taskID, words);
        else
            m_runs->startDirectRun(taskID, words);
        return;
    }
    // Words for a working direct run wait in its pendingOwnerWords.
    if (std::holds_alternative<AgentHandoff::Working>(draft->flow.state()) && sendsHandoffsToServer())
        m_runs->commentOnHandoff(taskID, words);
}

// MARK: The main follow-up

void Handoffs::performHandoffFollowUp(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task || task->isCompleted() || m_completion.isPendingCompletion(taskID))
        return;
    if (const std::optional<Comment> comment = learnedLineComment(taskID)) {
        const std::optional<Project> project = m_store.project(task->projectID());
        const LearnedLine::Home home = project && project->isInbox ? LearnedLine::Home::about : comment->learned->home;
        keepLearnedLine(*comment, taskID, home);
        return;
    }
    const std::optional<AgentHandoff> shown = shownResult(taskID);
    const AgentHandoff::Outcome* outcome = shown ? shown->outcome() : nullptr;
    if (!outcome)
        return;
    if (const auto* question = outcome->as<AgentHandoff::Question>())
        answerHandoffQuestion(taskID, question->suggested);
    else if (outcome->as<AgentHandoff::Outcome::Suggest>())
        addSuggestedSubtasks(taskID);
    else if (outcome->as<AgentHandoff::Outcome::Done>())
        m_completion.completeTask(taskID);
}

std::optional<Comment> Handoffs::learnedLineComment(const QUuid& taskID) const {
    // A ready, question or suggest outcome is the owner's follow-up first.
    if (const std::optional<AgentHandoff> shown = shownResult(taskID)) {
        if (const AgentHandoff::Outcome* outcome = shown->outcome();
            outcome && (outcome->as<AgentHandoff::Outcome::Ready>() || outcome->as<AgentHandoff::Question>() ||
                        outcome->as<AgentHandoff::Outcome::Suggest>()))
            return std::nullopt;
    }
    const QList<Comment> comments = m_store.comments(taskID);
    for (auto it = comments.crbegin(); it != comments.crend(); ++it)
        if (it->learned && it->learned->state == LearnedLine::State::asked)
            return *it;
    return std::nullopt;
}

void Handoffs::keepLearnedLine(const Comment& comment, const QUuid& taskID, LearnedLine::Home home) {
    if (!comment.learned || comment.learned->state != LearnedLine::State::asked)
        return;
    if (m_store.appendLearnedLine(comment.id, taskID, home))
        return;
    recordHandoffResult(home == LearnedLine::Home::about
                            ? QStringLiteral("About me is full, so I didn't add that. Make room in Settings.")
                            : QStringLiteral("This brief is full, so I didn't add that."),
                        taskID, std::nullopt, std::nullopt, true, false);
}

// MARK: Suggestions

void Handoffs::addSuggestedSubtasks(const QUuid& taskID) {
    const std::optional<HandoffDraft> draft = handoffDraft(taskID);
    const AgentHandoff::Outcome* outcome = draft ? draft->flow.outcome() : nullptr;
    const auto* suggest = outcome ? outcome->as<AgentHandoff::Outcome::Suggest>() : nullptr;
    if (!suggest)
        return;
    const int added = m_store.addSubtasks(suggest->titles, taskID);
    closeHandoffSuggestion(taskID, QStringLiteral("Added ") + plural::counted(added, u"subtask", u"subtasks"), 0);
}

void Handoffs::declineHandoffSuggestions(const QUuid& taskID) {
    const std::optional<HandoffDraft> draft = handoffDraft(taskID);
    const AgentHandoff::Outcome* outcome = draft ? draft->flow.outcome() : nullptr;
    if (outcome && outcome->as<AgentHandoff::Outcome::Suggest>())
        closeHandoffSuggestion(taskID, QStringLiteral("Not yet"), 1);
}

void Handoffs::closeHandoffSuggestion(const QUuid& taskID, const QString& text, qint64 index) {
    modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.flow.reopen(); });
    m_store.update(taskID, dropResult);
    addOwnerComment(text, taskID);
    // A direct run starts no new run here: the owner's words or an answer do.
    if (sendsHandoffsToServer())
        m_runs->answerHandoff(taskID, index);
}

// MARK: Ready drafts

void Handoffs::copyReadyDraft(const QUuid& taskID) {
    const std::optional<HandoffDraft> draft = handoffDraft(taskID);
    const AgentHandoff::Outcome* outcome = draft ? draft->flow.outcome() : nullptr;
    const auto* ready = outcome ? outcome->as<AgentHandoff::Outcome::Ready>() : nullptr;
    if (!ready)
        return;
    m_clipboard->putText(ready->detail);
    closeReadyHandoff(taskID, QStringLiteral("Copied"));
}

void Handoffs::declineReadyHandoff(const QUuid& taskID) {
    closeReadyHandoff(taskID, QStringLiteral("Not yet"));
}

void Handoffs::closeReadyHandoff(const QUuid& taskID, const QString& text) {
    const std::optional<HandoffDraft> draft = handoffDraft(taskID);
    const AgentHandoff::Outcome* outcome = draft ? draft->flow.outcome() : nullptr;
    if (!outcome || !outcome->as<AgentHandoff::Outcome::Ready>())
        return;
    if (m_runs->hasJob(taskID))
        m_runs->cancelJob(taskID, true);
    if (sendsHandoffsToServer())
        m_runs->stopServerHandoff(taskID);
    storeHandoffDraft(taskID, std::nullopt);
    m_store.update(taskID, dropResult);
    m_store.update(taskID, [](TaskItem& t) {
        if (!t.directRun())
            return;
        DirectRun run = *t.directRun();
        run.state = DirectRun::State::finished;
        run.pendingOwnerWords.reset();
        t.setDirectRun(run);
    });
    addOwnerComment(text, taskID);
}

// MARK: Spending limit

void Handoffs::continueAtLimit(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    const std::optional<DirectRun>& run = task ? task->directRun() : std::nullopt;
    constexpr std::int64_t kHighestLimit = std::numeric_limits<std::int64_t>::max() - kLimitStep;
    if (!run || run->mode != DirectRun::Mode::openRouter || !run->atLimit.value_or(false) ||
        (run->limitMicros && *run->limitMicros > kHighestLimit))
        return;
    m_store.update(taskID, [](TaskItem& t) {
        DirectRun raised = *t.directRun();
        raised.limitMicros = raised.limitMicros.value_or(kLimitStep) + kLimitStep;
        raised.atLimit.reset();
        t.setDirectRun(raised);
    });
    m_store.save();
    if (!m_store.saveFailed() && !m_store.savingDisabled())
        handOffTask(taskID, false, false, nullptr);
}

// MARK: For views

void Handoffs::runHandoffFollowUp(const QString& action, const QString& taskID, const QVariant& argument) {
    const std::optional<QUuid> id = idFromText(taskID);
    if (!id)
        return;
    if (action == QLatin1String("keepWatching"))
        keepWatching(*id);
    else if (action == QLatin1String("answer"))
        answerHandoffQuestion(*id, argument.toLongLong());
    else if (action == QLatin1String("follow"))
        performHandoffFollowUp(*id);
    else if (action == QLatin1String("addSuggestions"))
        addSuggestedSubtasks(*id);
    else if (action == QLatin1String("declineSuggestions"))
        declineHandoffSuggestions(*id);
    else if (action == QLatin1String("copyReady"))
        copyReadyDraft(*id);
    else if (action == QLatin1String("declineReady"))
        declineReadyHandoff(*id);
    else if (action == QLatin1String("continueAtLimit"))
        continueAtLimit(*id);
}

}  // namespace qiro
