// Where hand-offs end up in the application: server runs become drafts,
// results and comments (applyAgentRuns), every route's outcome is applied in
// one place (applyHandoffUpdate), and the small bookkeeping around it: the
// conversation's outcome line, "start on <title>", continuing a paused run.

#include "Qiro/Handoffs/ServerHandoffs.h"

#include "Qiro/Briefs/Briefs.h"

#include "QiroCore/Assistant/TalkLocalPhrases.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Handoffs/AgentJobChain.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Model/SpendLines.h"
#include "QiroCore/Assistant/HandoffText.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Handoff/AgentJournal.h"
#include "QiroCore/Handoff/AgentLink.h"
#include "QiroCore/Foundation/ThreadTask.h"
#include "QiroCore/Foundation/Plural.h"
#include "Qiro/HandoffState/HandoffDraft.h"

#include <QCoroFuture>
#include <QStringBuilder>

namespace qiro {

namespace {

bool isOpenStatus(const QString& status) {
    return AgentJournal::openStatuses().contains(status);
}

HandoffDraft freshDraft(const TaskItem& task, double uptime) {
    HandoffDraft draft(task.description(), QString(), uptime);
    draft.isSample = false;
    return draft;
}

// The outcome a reply stands for, when its kind gives one and its payload is sound.
std::optional<AgentHandoff::Outcome> outcomeOf(const AgentReply& reply) {
    if (reply.kind == QLatin1String("done"))
        return AgentHandoff::Outcome::done();
    if (reply.kind == QLatin1String("ready"))
        return AgentHandoff::Outcome::ready(QStringLiteral("Copy"), reply.draft.value_or(reply.text));
    if (reply.kind == QLatin1String("question")) {
        const qsizetype n = reply.options.size();
        if (n < 2 || n > 3 || reply.suggested < 0 || reply.suggested >= n)
            return std::nullopt;
        return AgentHandoff::Outcome::question({reply.text, reply.options, reply.suggested});
    }
    if (reply.kind == QLatin1String("yours"))
        return AgentHandoff::Outcome::yours(reply.text);
    if (reply.kind == QLatin1String("suggest")) {
        const QStringList titles = reply.subtasks.value_or(QStringList()).mid(0, 5);
        if (titles.isEmpty())
            return std::nullopt;
        return AgentHandoff::Outcome::suggest(titles);
    }
    return std::nullopt;
}

}  // namespace

ServerHandoffs::ServerHandoffs(Inputs inputs) : m_in(std::move(inputs)) {}

Store& ServerHandoffs::store() const {
    return m_in.store;
}

double ServerHandoffs::uptime() const {
    return m_in.scheduler->now();
}

bool ServerHandoffs::hasRouterKey() const {
    return m_in.runs.route().hasRouterKey;
}

// MARK: Server runs

QStringList ServerHandoffs::handoffsHeldHere() const {
    QStringList ids;
    for (const TaskItem& task : store().snapshot().tasks) {
        const bool held = holdsInterruptedHandoff(task) || m_in.handoffs.handoffDraft(task.id()).has_value() ||
                          m_in.completion.isPendingCompletion(task.id());
        if (held)
            ids.append(task.id().toString(QUuid::WithoutBraces).toUpper());
    }
    return ids;
}

void ServerHandoffs::applyAgentRuns(const QList<AgentRun>& runs) {
    if (hasRouterKey())
        return;
    for (const AgentRun& run : runs) {
        const QUuid taskID = QUuid::fromString(run.taskId);
        if (taskID.isNull())
            continue;
        const std::optional<TaskItem> task = store().task(taskID);
        if (!task || task->isCompleted())
            continue;
        if (const auto known = m_agentRuns.constFind(taskID); known != m_agentRuns.cend() && *known != run.runId)
            continue;  // a stale run
        if (task->result() && task->result()->handoffStopped.value_or(false))
            continue;
        std::optional<HandoffDraft> draft = m_in.handoffs.handoffDraft(taskID);
        if (draft && std::holds_alternative<AgentHandoff::TakenBack>(draft->flow.state()))
            continue;
        if (m_in.completion.isPendingCompletion(taskID))
            continue;
        if (!draft) {
            m_in.handoffs.storeHandoffDraft(taskID, freshDraft(*task, uptime()));
            draft = m_in.handoffs.handoffDraft(taskID);
        }

        // Bookkeeping: sleep, words, the run that belongs to the task.
        if (run.status == QLatin1String("waiting")) {
            const double looked = run.looked.value_or(0);
            HandoffState& state = m_in.handoffState;
            if (!state.asleep().contains(taskID) || state.lookedAt(taskID) != looked)
                state.setAsleep(taskID, true, looked);
        } else if (m_in.handoffState.asleep().contains(taskID)) {
            m_in.handoffState.setAsleep(taskID, false);
        }
        m_agentWords.insert(taskID, handoffWords(*task));
        if (isOpenStatus(run.status))
            m_agentRuns.insert(taskID, run.runId);
        else
            m_agentRuns.remove(taskID);

        if (run.status == QLatin1String("taken_back")) {
            m_in.handoffs.modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.flow.takeBack(); });
            store().update(taskID, [](TaskItem& t) {
                if (t.result() && t.result()->handoff)
                    t.setResult(std::nullopt);
            });
            continue;
        }
        if (!run.reply)
            continue;
        const AgentReply& reply = *run.reply;
        const bool working = std::holds_alternative<AgentHandoff::Working>(draft->flow.state());
        if (reply.kind == QLatin1String("plan")) {
            if (working)
                showProgress(taskID, reply.text);
            continue;
        }
        if (reply.kind == QLatin1String("propose")) {
            if (working) {
                // Without a line the reply's text is the task's result.
                if (reply.line.value_or(QString()).trimmed().isEmpty())
                    m_in.handoffs.recordHandoffResult(reply.text, taskID, std::nullopt, std::nullopt, false, false);
                else
                    m_in.briefs.proposeLearnedLine(reply, taskID);
            }
            continue;
        }
        if (reply.kind != run.status)
            continue;
        const std::optional<AgentHandoff::Outcome> outcome = outcomeOf(reply);
        if (!outcome)
            continue;
        if (const auto* suggest = outcome->as<AgentHandoff::Outcome::Suggest>(); suggest && task->parentID()) {
            // A subtask gets no subtasks of its own: the titles become a comment.
            m_in.handoffs.recordHandoffResult(reply.text + QStringLiteral("\n\n") + suggest->titles.join(QLatin1Char('\n')), taskID,
                                std::nullopt, std::nullopt, false, false);
            answerHandoff(taskID, qint64(1));
            continue;
        }
        if (!working)
            continue;

        // Applied before (a replay at start-up): show it as it was, post nothing.
        const std::optional<TaskResult>& stored = task->result();
        if (stored && stored->handoff && *stored->handoff == *outcome && stored->body == reply.text) {
            if (isOpenStatus(run.status))
                m_in.handoffs.modifyHandoffDraft(taskID, [&outcome](HandoffDraft& d) { d.flow.finish(*outcome); });
            else
                m_in.handoffs.storeHandoffDraft(taskID, std::nullopt);
            continue;
        }
        if (isOpenStatus(run.status) && ownerAnsweredReply(taskID, reply))
            continue;

        applyHandoffUpdate(taskID, *outcome, reply.text, std::nullopt, reply.to, run.looked.has_value(),
                           reply.system.value_or(false), std::nullopt, false);
        if (reply.kind == QLatin1String("done") && m_agentLink) {
            std::shared_ptr<AgentLink> link = m_agentLink;
            const QString runId = run.runId;
            m_agentJob.append([link, runId]() -> QCoro::Task<void> {
                QFuture<void> marked = startOn<void>(link.get(), [link, runId]() -> QCoro::Task<void> {
                    try {
                        link->markObserved(runId);
                    } catch (...) {
                        // Not marked: the next start replays the run and the replay check absorbs it.
                    }
                    co_return;
                });
                co_await qCoro(marked).waitForFinished();
            });
        }
    }
}

void ServerHandoffs::showProgress(const QUuid& taskID, const QString& text) {
    // Every report stays in the record; it is marked so that the record view
    // shows a run of them as one line, however often the server reports.
    const qsizetype before = store().comments(taskID).size();
    m_in.handoffs.recordHandoffResult(text, taskID, std::nullopt, std::nullopt, false, false);
    const QList<Comment> now = store().comments(taskID);
    if (now.size() > before && now.last().author == Comment::Author::agent)
        m_in.handoffState.markProgressLine(now.last().id);
}

bool ServerHandoffs::ownerAnsweredReply(const QUuid& taskID, const AgentReply& reply) const {
    const QList<Comment> comments = store().comments(taskID);
    const std::optional<QString> to = reply.to && !reply.to->isEmpty() ? reply.to : std::nullopt;
    const std::optional<QString> draft =
        reply.kind == QLatin1String("ready") ? std::optional<QString>(reply.draft.value_or(reply.text)) : std::nullopt;
    bool ownerSpokeSince = false;
    for (auto it = comments.crbegin(); it != comments.crend(); ++it) {
        if (it->author == Comment::Author::user) {
            ownerSpokeSince = true;
            continue;
        }
        return ownerSpokeSince && it->body == reply.text && std::optional<QString>(it->draft) == draft &&
               std::optional<QString>(it->draftTo) == to;
    }
    return false;
}

// MARK: Applying an outcome

void ServerHandoffs::applyHandoffUpdate(const QUuid& taskID, const AgentHandoff::Outcome& outcome,
                                  const std::optional<QString>& text, const std::optional<OpenRouterFailure>& failure,
                                  const std::optional<QString>& recipient, bool looked, bool system,
                                  const std::optional<OpenRouterSources>& sources, bool always) {
    const std::optional<HandoffDraft> draft = m_in.handoffs.handoffDraft(taskID);
    if (!draft || !std::holds_alternative<AgentHandoff::Working>(draft->flow.state()))
        return;
    if (const double wait = draft->revealAfter - uptime(); wait > 0) {
        // The wake still plays: apply once it has ended, unless the draft was replaced meanwhile.
        std::weak_ptr<ServerHandoffs> self = weak_from_this();
        const QUuid token = draft->token;
        m_in.scheduler->schedule(wait, &m_in.handoffs, [=] {
            const std::shared_ptr<ServerHandoffs> handoffs = self.lock();
            if (!handoffs)
                return;
            const std::optional<HandoffDraft> now = handoffs->m_in.handoffs.handoffDraft(taskID);
            if (!now || now->token != token)
                return;
            handoffs->applyHandoffUpdate(taskID, outcome, text, failure, recipient, looked, system, sources, always);
        });
        return;
    }

    const std::int64_t localTurns = draft->localTurns;
    const std::optional<TaskItem> task = store().task(taskID);
    const std::optional<DirectRun> run = task && task->directRun() ? std::optional<DirectRun>(*task->directRun())
                                                                   : std::nullopt;
    const bool runWorking = run && run->state == DirectRun::State::working;
    std::optional<OpenRouterSources> shownSources = sources;
    if (!shownSources && runWorking && run->mode == DirectRun::Mode::openRouter)
        shownSources = run->sources.value_or(OpenRouterSources{});
    QString words = text.value_or(outcome.detailText());
    const bool systemLine = failure.has_value() || system;
    if (systemLine && runWorking && run->partialText)
        words += QStringLiteral("\n\n") + *run->partialText;
    const QString body = shownSources ? handoffTextWithSources(words, *shownSources) : words;

    const AgentHandoff::Outcome::Ready* ready = outcome.as<AgentHandoff::Outcome::Ready>();
    m_in.handoffs.recordHandoffResult(body, taskID, ready ? std::optional<QString>(ready->detail) : std::nullopt, recipient,
                        systemLine, always);

    const bool done = outcome.as<AgentHandoff::Outcome::Done>() != nullptr;
    const bool ends = done || outcome.as<AgentHandoff::Outcome::Yours>() != nullptr;
    TaskResult result(TaskResult::Kind::summary, outcome.summaryLine().value_or(outcome.title()), body,
                      looked && done ? std::optional<QString>(QStringLiteral("Keep watching")) : std::nullopt,
                      std::nullopt, store().now(), outcome, failure);
    result.sources = shownSources;
    if (!systemLine) {
        result.used = draft->used;
        if (result.used && run && run->mode == DirectRun::Mode::openRouter && run->searches)
            result.used->searches = run->searches;
    }
    // A run that stopped at its spending limit says so instead of the outcome's summary.
    if (task && run && run->atLimit.value_or(false))
        result.note = handBackSpendLine(*task);
    // Stored as an update does; the status says whether the owner is awaited.
    const bool awaits = !ends;
    store().update(taskID, [&result, awaits](TaskItem& t) {
        t.setResult(result);
        if (awaits)
            t.setStatus(TaskStatus::needsApproval);
        else if (t.status() == TaskStatus::working || t.status() == TaskStatus::needsApproval)
            t.setStatus(TaskStatus::open);
    });

    if (!ends) {
        m_in.handoffs.modifyHandoffDraft(taskID, [&outcome](HandoffDraft& d) { d.flow.finish(outcome); });
        store().update(taskID, [&result](TaskItem& t) { t.setResult(result); });
    } else {
        m_in.handoffs.storeHandoffDraft(taskID, std::nullopt);
        const bool open = m_in.navigator.openTask() == taskID;
        store().update(taskID, [&result, open](TaskItem& t) {
            t.setUnread(open ? std::nullopt : std::optional<bool>(true));
            t.setResult(result);
        });
    }
    if (runWorking) {
        store().update(taskID, [ends, localTurns](TaskItem& t) {
            DirectRun next = *t.directRun();
            next.state = ends ? DirectRun::State::finished : DirectRun::State::waiting;
            next.pendingOwnerWords.reset();
            next.turns = localTurns;
            next.partialText.reset();
            next.sources.reset();
            next.researchTitle.reset();
            t.setDirectRun(next);
        });
    }
    if (task && task->kivNoteBlock() && !systemLine && (done || ready))
        store().keepAnswerInNotes(result, taskID);
    postHandoffTalkLine(taskID, outcome);
    // A refused key is shown as refused; the key and the local model stay until the owner signs out.
    if (failure == OpenRouterFailure::authentication)
        m_routerSignInRefused = true;
}

// MARK: The conversation and typed commands

QString ServerHandoffs::handoffTalkLineText(const TaskItem& task, const AgentHandoff::Outcome& outcome) const {
    QString line;
    const qsizetype n = task.result() && task.result()->sources ? task.result()->sources->size() : 0;
    const bool done = outcome.as<AgentHandoff::Outcome::Done>() != nullptr;
    if (n >= 1 && (done || outcome.as<AgentHandoff::Outcome::Ready>()))
        line = (done ? QStringLiteral("Done") : QStringLiteral("Ready")) + QStringLiteral(" · ") +
               plural::counted(n, u"source", u"sources");
    else
        line = outcome.summaryLine().value_or(outcome.title());
    return task.content() % QStringLiteral(" · ") % line;  // exact length: see TextArena
}

void ServerHandoffs::postHandoffTalkLine(const QUuid& taskID, const AgentHandoff::Outcome& outcome) {
    const std::optional<TaskItem> task = store().task(taskID);
    if (!task)
        return;
    TalkState& talk = m_in.talk;
    // Only a conversation that already spoke of the task hears how it ended.
    bool mentioned = false;
    for (const TalkMessage& message : talk.archive().messages)
        if (!message.owner && message.tasks.contains(taskID)) {
            mentioned = true;
            break;
        }
    if (!mentioned)
        return;
    TalkMessage line = TalkMessage::reply(handoffTalkLineText(*task, outcome));
    line.tasks = {taskID};
    line.resultKind = QStringLiteral("outcome");
    talk.modifyArchive([&line](TalkArchive& archive) { archive.messages.append(std::move(line)); });
    m_in.preferences.scheduleSave();
}

std::optional<TalkIntent> ServerHandoffs::startOnCommand(const QString& text) const {
    return TalkLocalPhrases::startOnIntent(text, store());
}

void ServerHandoffs::continuePausedDirectRun(const QUuid& taskID) {
    Q_EMIT m_in.handoffs.directRunResumeAsked(taskID);
}

}  // namespace qiro
