// Commands to the hand-off server: starting a hand-off, answers, comments,
// stops and edits, all queued on the link through the one job chain; what a
// refused command does; and giving back hand-offs the link lost track of.

#include "Qiro/Handoffs/ServerHandoffs.h"

#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/Handoffs/AgentJobChain.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Roles/AgentWordsEditing.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Foundation/ThreadTask.h"
#include "QiroCore/Handoff/AgentError.h"
#include "QiroCore/Handoff/AgentLink.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/HandoffState/HandoffDraft.h"

#include <QCoroFuture>
#include <QHash>

namespace qiro {

namespace {

const QString kTooLong = QStringLiteral("This task is too long for Kiv to read. Shorten it and hold again.");
const QString kCouldNotSave = QStringLiteral("Couldn't save this hand-off. Please try again.");
constexpr qsizetype kOwnerTextUnits = 2000;

// What the link said to a command: nothing, or why it refused it.
struct Refusal {
    std::exception_ptr error;
};

// The longest prefix of whole characters within the link's 2,000 UTF-16 units.
QString ownerTextForServer(const QString& text) {
    if (text.size() <= kOwnerTextUnits)
        return text;
    QString cut = text::graphemePrefix(text, int(kOwnerTextUnits));
    int count = text::graphemeCount(cut);
    while (cut.size() > kOwnerTextUnits)
        cut = text::graphemePrefix(text, --count);
    return cut;
}

}  // namespace

// MARK: Starting

void ServerHandoffs::startServerHandoff(const QUuid& taskID) {
    if (hasRouterKey())
        return;
    const std::optional<TaskItem> task = store().task(taskID);
    if (!task || !m_agentLink)
        return;
    const QString runID = AgentCommand::newIdentifier();
    // Recorded before the envelope, so a run for it is never taken as stale.
    m_agentRuns.insert(taskID, runID);
    m_agentWords.insert(taskID, handoffWords(*task));
    auto [envelope, context] = makeAgentEnvelope(*task, runID);
    if (m_in.handoffs.handoffDraft(taskID)) {
        const ContextReceipt receipt(context, ContextReceipt::Route::hosted, task->projectID(), taskID, std::nullopt,
                                     store().now());
        m_in.handoffs.modifyHandoffDraft(taskID, [&receipt](HandoffDraft& d) { d.used = receipt; });
    }
    enqueueAgentCommand(AgentCommand::run(envelope), m_agentLink, taskID);
}

void ServerHandoffs::enqueueAgentCommand(const AgentCommand& command, std::shared_ptr<AgentLink> link,
                                   const QUuid& taskID) {
    if (hasRouterKey() || !link)
        return;
    std::weak_ptr<ServerHandoffs> self = weak_from_this();
    m_agentJob.append([self, link, command, taskID]() -> QCoro::Task<void> {
        // The refusal comes back as a value: a QFuture<void> does not hand its exception over.
        QFuture<Refusal> queued = startOn<Refusal>(link.get(), [link, command]() -> QCoro::Task<Refusal> {
            Refusal refusal;
            try {
                link->enqueue(command);
            } catch (...) {
                refusal.error = std::current_exception();
            }
            co_return refusal;
        });
        co_await qCoro(queued).waitForFinished();
        const std::exception_ptr failure = queued.isCanceled() ? nullptr : queued.result().error;
        if (const std::shared_ptr<ServerHandoffs> handoffs = self.lock(); failure && handoffs)
            handoffs->handoffSendFailed(taskID, failure, link);
    });
}

void ServerHandoffs::handoffSendFailed(const QUuid& taskID, std::exception_ptr error, std::shared_ptr<AgentLink> link) {
    m_in.handoffState.setAsleep(taskID, false);
    const std::optional<HandoffDraft> draft = m_in.handoffs.handoffDraft(taskID);
    if (!draft || !std::holds_alternative<AgentHandoff::Working>(draft->flow.state())) {
        m_in.handoffs.setConnectionError(kCouldNotSave);
        return;
    }
    const auto run = m_agentRuns.constFind(taskID);
    if (run == m_agentRuns.cend()) {
        m_in.handoffs.setConnectionError(kCouldNotSave);
        return;
    }
    const QString runID = *run;
    m_agentRuns.remove(taskID);
    enqueueAgentCommand(AgentCommand::stop(runID), link, taskID);
    QString message = kCouldNotSave;
    try {
        std::rethrow_exception(error);
    } catch (const AgentError& e) {
        if (e.code() == AgentError::Code::dataLengthExceedsMaximum)
            message = kTooLong;
    } catch (...) {
    }
    applyHandoffUpdate(taskID, AgentHandoff::Outcome::yours(message), std::nullopt, std::nullopt, std::nullopt, false,
                       true, std::nullopt);
}

void ServerHandoffs::withdrawServerHandoffs() {
    const QList<QUuid> tasks = m_agentRuns.keys();
    for (const QUuid& id : tasks)
        m_in.handoffs.takeBackHandoff(id, false);
    m_in.handoffs.setConnectionKeyDraft(QString());
}

// MARK: Answers, comments, stops

void ServerHandoffs::answerHandoff(const QUuid& taskID, qint64 index) {
    const auto run = m_agentRuns.constFind(taskID);
    if (run == m_agentRuns.cend() || !m_agentLink)
        return;
    enqueueAgentCommand(AgentCommand::answerChoice(*run, index), m_agentLink, taskID);
}

void ServerHandoffs::sendHandoffText(const QUuid& taskID, const QString& text,
                               AgentCommand (*build)(const QString& runId, const QString& text)) {
    const auto run = m_agentRuns.constFind(taskID);
    if (run == m_agentRuns.cend() || !m_agentLink)
        return;
    enqueueAgentCommand(build(*run, ownerTextForServer(text)), m_agentLink, taskID);
}

void ServerHandoffs::answerHandoff(const QUuid& taskID, const QString& text) {
    sendHandoffText(taskID, text, &AgentCommand::answerText);
}

void ServerHandoffs::commentOnHandoff(const QUuid& taskID, const QString& text) {
    sendHandoffText(taskID, text, &AgentCommand::comment);
}

void ServerHandoffs::stopServerHandoff(const QUuid& taskID) {
    m_in.handoffState.setAsleep(taskID, false);
    m_agentWords.remove(taskID);
    const std::optional<QString> runID = m_agentRuns.contains(taskID) ? std::optional(m_agentRuns.take(taskID))
                                                                      : std::nullopt;
    if (runID && m_agentLink)
        enqueueAgentCommand(AgentCommand::stop(*runID), m_agentLink, taskID);
}

// MARK: Edits

void ServerHandoffs::sendHandoffEdit(bool toServer, const std::optional<QUuid>& exempt) {
    if (!toServer || !m_agentLink)
        return;
    const QHash<QUuid, QString> runs = m_agentRuns;  // changes during the pass do not change the walk
    for (auto it = runs.cbegin(); it != runs.cend(); ++it) {
        const QUuid& taskID = it.key();
        const std::optional<TaskItem> task = store().task(taskID);
        if (!task) {
            stopServerHandoff(taskID);
            continue;
        }
        if (m_in.editing.isAgentEditing(taskID) && exempt != taskID)
            continue;
        const QString words = handoffWords(*task);
        if (m_agentWords.value(taskID) == words)
            continue;
        m_agentWords.insert(taskID, words);
        const KivContext context = compileTaskContext(*task);
        enqueueAgentCommand(AgentCommand::edit(it.value(), task->content(), context.text(KivContext::Kind::notes),
                                               std::int64_t(task->priority()), agentDueText(*task)),
                            m_agentLink, taskID);
        if (const std::optional<HandoffDraft> draft = m_in.handoffs.handoffDraft(taskID); draft && draft->used)
            m_in.handoffs.modifyHandoffDraft(taskID, [&context, &taskID](HandoffDraft& d) {
                d.used->refresh(KivContext::Kind::notes, context, taskID);
            });
    }
}

// MARK: Interrupted hand-offs

bool ServerHandoffs::holdsInterruptedHandoff(const TaskItem& task) const {
    if (task.isCompleted())
        return false;
    const TaskStatus status = task.status();
    if (status == TaskStatus::working || status == TaskStatus::needsApproval || status == TaskStatus::blocked)
        return true;
    if (const std::optional<HandoffDraft> draft = m_in.handoffs.handoffDraft(task.id()); draft && draft->isOpen())
        return true;
    if (m_agentRuns.contains(task.id()))
        return true;
    for (const Comment& comment : store().comments(task.id()))
        if (SystemWords::isLimitStop(comment) && comment.body == interruptedText)
            return true;
    return false;
}

std::optional<QStringList> ServerHandoffs::returnInterruptedHandoffs() {
    QList<QUuid> kept;
    for (const TaskItem& task : store().snapshot().tasks)
        if (holdsInterruptedHandoff(task))
            kept.append(task.id());
    for (const QUuid& id : kept) {
        if (m_in.runs.hasJob(id))
            m_in.runs.cancelJob(id, true);
        m_in.handoffs.storeHandoffDraft(id, std::nullopt);
        m_agentRuns.remove(id);
        m_agentWords.remove(id);
        m_in.handoffState.setAsleep(id, false);
        store().update(id, [](TaskItem& t) {
            t.setStatus(TaskStatus::open);
            if (t.result() && t.result()->handoff)
                t.setResult(std::nullopt);
        });
        m_in.handoffs.recordHandoffResult(interruptedText, id, std::nullopt, std::nullopt, true, false);
    }
    store().save();
    if (store().storageError())
        return std::nullopt;
    QStringList ids;
    for (const QUuid& id : kept)
        ids.append(id.toString(QUuid::WithoutBraces).toUpper());
    return ids;
}

}  // namespace qiro
