#include "Qiro/Handoffs/DirectRuns.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/ServerHandoffs.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/RouterKeyInUse.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

// The route's request time-outs, in seconds.
constexpr double kRouterTimeout = 30;
constexpr double kLocalTimeout = 120;

}  // namespace

bool directRunIsCurrent(const Handoffs& handoffs, const QUuid& taskID, const QUuid& token) {
    const std::optional<HandoffDraft> draft = handoffs.handoffDraft(taskID);
    return draft && draft->token == token && std::holds_alternative<AgentHandoff::Working>(draft->flow.state());
}

DirectRuns::DirectRuns(DirectRunInputs inputs)
    : m_in(std::make_shared<const DirectRunInputs>(std::move(inputs))), m_alive(&m_in->handoffs) {}

DirectRuns::~DirectRuns() {
    // Jobs see this object gone at their next check; cancelling ends their waits now.
    for (const Job& job : std::as_const(m_jobs))
        job.cancel.cancel();
}

std::optional<QString> DirectRuns::routerKey() const {
    if (!m_alive)
        return std::nullopt;
    return m_in->key.routerKey();
}

ServerHandoffs& DirectRuns::outcomes() {
    if (const std::shared_ptr<ServerHandoffs> shared = m_outcomes.lock())
        return *shared;
    if (!m_ownOutcomes)
        m_ownOutcomes = std::make_shared<ServerHandoffs>(
            ServerHandoffs::Inputs{m_in->store, m_in->handoffs, m_in->handoffState, m_in->runs, m_in->completion,
                                   m_in->briefs, m_in->talk, m_in->preferences, m_in->navigator, m_in->editing,
                                   m_in->scheduler});
    return *m_ownOutcomes;
}

// MARK: Starting

void DirectRuns::startDirectRun(const QUuid& taskID, const std::optional<QString>& ownerWords) {
    if (!m_alive)
        return;
    const DirectRunInputs& in = *m_in;
    if (routerKey()) {
        if (!in.store.task(taskID))
            return;
        const std::optional<QString> key = routerKey();
        if (!key)
            return;
        if (const auto it = m_jobs.constFind(taskID); it != m_jobs.cend())
            it->cancel.cancel();  // the entry stays until the launch replaces it
        if (!m_routerClient)
            m_routerClient = in.routerClient.value_or(
                OpenRouterClient(OpenRouterClient::chatURL(), OpenRouterClient::keyStatusURL(),
                                 OpenRouterClient::keyExchangeURL(), kRouterTimeout));
        const std::optional<HandoffDraft> draft = in.handoffs.handoffDraft(taskID);
        const QUuid token = draft ? draft->token : QUuid();
        const std::shared_ptr<const DirectRunInputs> shared = m_in;
        const QPointer<Handoffs> alive = m_alive;
        QPointer<DirectRuns> self(this);
        const OpenRouterClient client = *m_routerClient;
        const QString useKey = *key;
        launchDirectRun(
            taskID, DirectRun::Mode::openRouter, ownerWords,
            [=](CancelToken cancel, quint64 serial) {
                return openRouterTurn(shared, alive, self, taskID, client, useKey, token, cancel, serial);
            },
            nullptr);
        return;
    }
    if (const std::optional<QString> local = in.preferences.localModelName())
        startLocalRun(taskID, *local, ownerWords);
}

void DirectRuns::startLocalRun(const QUuid& taskID, const QString& modelName,
                               const std::optional<QString>& ownerWords) {
    if (!m_alive || !m_in->store.task(taskID))
        return;
    if (const auto it = m_jobs.constFind(taskID); it != m_jobs.cend())
        it->cancel.cancel();
    // Made for this run only unless one was set up for the model.
    const OllamaClient client = m_in->localClient.value_or(OllamaClient(OllamaClient::defaultBase(), kLocalTimeout));
    const std::shared_ptr<const DirectRunInputs> shared = m_in;
    const QPointer<Handoffs> alive = m_alive;
    launchDirectRun(
        taskID, DirectRun::Mode::localModel, ownerWords,
        [=](CancelToken cancel, quint64) { return localTurn(shared, alive, taskID, client, modelName, cancel); },
        reportLocalFailure(this, taskID));
}

void DirectRuns::launchDirectRun(const QUuid& taskID, DirectRun::Mode mode, const std::optional<QString>& ownerWords,
                                 const std::function<DirectRunStep(CancelToken, quint64)>& makeStep,
                                 DirectRunFailureReport reportFailure) {
    const DirectRunInputs& in = *m_in;
    Store& store = in.store;
    const std::optional<HandoffDraft> draft = in.handoffs.handoffDraft(taskID);
    if (!draft)
        return;
    const QUuid token = draft->token;
    const std::optional<TaskItem> task = store.task(taskID);
    const std::optional<DirectRun> current = task ? task->directRun() : std::nullopt;

    DirectRun run;
    if (current && current->state != DirectRun::State::finished && current->state != DirectRun::State::stopped &&
        current->mode == mode) {
        run = *current;
    } else {
        run = DirectRun(QUuid::createUuid(), taskID, mode,
                        mode == DirectRun::Mode::localModel ? in.preferences.localModelName() : std::nullopt);
        if (current) {
            // The task's limit covers all its runs: the counters carry over.
            run.spentMicros = current->spentMicros;
            run.heldMicros = current->heldMicros;
            run.limitMicros = current->limitMicros;
            run.searches = current->searches;
        }
    }
    run.startedAt = store.now();
    run.atLimit.reset();
    run.state = DirectRun::State::working;
    run.pendingOwnerWords = ownerWords;
    run.turns = draft->localTurns;
    store.update(taskID, [&run](TaskItem& t) { t.setDirectRun(run); });
    if (mode == DirectRun::Mode::localModel)
        store.save();
    if (store.saveFailed() || store.savingDisabled()) {
        in.handoffs.modifyHandoffDraft(taskID, [](HandoffDraft& d) { d.isPaused = true; });
        return;
    }
    in.handoffs.modifyHandoffDraft(taskID, [](HandoffDraft& d) {
        d.isPaused = false;
        d.isSample = false;
    });
    in.handoffState.scheduleDirectRunStage(
        mode == DirectRun::Mode::openRouter ? HandoffDraft::WorkStage::looking : HandoffDraft::WorkStage::making,
        taskID);

    Job job;
    job.serial = ++m_serial;
    if (const auto it = m_jobs.constFind(taskID); it != m_jobs.cend())
        it->cancel.cancel();
    m_jobs.insert(taskID, job);

    DirectRunArgs args;
    args.ownerWords = ownerWords;
    args.in = m_in;
    args.alive = m_alive;
    args.runs = this;
    args.taskID = taskID;
    args.token = token;
    args.mode = mode;
    args.step = makeStep(job.cancel, job.serial);
    args.reportFailure = reportFailure ? std::move(reportFailure) : reportRouterFailure(this, taskID, job.serial);
    args.cancel = job.cancel;
    args.serial = job.serial;
    runDirectTurns(std::move(args));
}

// MARK: Jobs

void DirectRuns::cancelJob(const QUuid& taskID, bool forget) {
    const auto it = m_jobs.constFind(taskID);
    if (it == m_jobs.cend())
        return;
    it->cancel.cancel();
    if (forget)
        m_jobs.remove(taskID);
}

void DirectRuns::removeJob(const QUuid& taskID, quint64 serial) {
    if (const auto it = m_jobs.constFind(taskID); it != m_jobs.cend() && it->serial == serial)
        m_jobs.remove(taskID);
}

// MARK: Endings

void DirectRuns::applyHandoffUpdate(const QUuid& taskID, const AgentHandoff::Outcome& outcome,
                                    const std::optional<QString>& text,
                                    const std::optional<OpenRouterFailure>& failure, bool stop,
                                    const std::optional<OpenRouterSources>& sources) {
    if (!m_alive)
        return;
    // A model's own outcome does not repeat the comment before it; a stop or a failure always speaks.
    const bool always = stop || failure.has_value();
    outcomes().applyHandoffUpdate(taskID, outcome, text, failure, std::nullopt, false, stop, sources, always);
}

void DirectRuns::failDirectRun(const QUuid& taskID, OpenRouterFailure failure, quint64 serial) {
    applyHandoffUpdate(taskID, AgentHandoff::Outcome::yours(sentence(failure)), std::nullopt, failure, false,
                       std::nullopt);
    removeJob(taskID, serial);
}

}  // namespace qiro
