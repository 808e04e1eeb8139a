#pragma once
// Direct runs: a handed-off task worked on turn by turn straight against a
// model provider — OpenRouter with the owner's key, or a local Ollama server —
// instead of the owner's hand-off server. This object starts them (choosing
// the route, continuing or replacing the task's run record) and keeps one
// running job per task (`handoffJobs`); the turn loop (DirectRunLoop.cpp), the
// two routes' turns and the spend callbacks (DirectRunSteps.cpp) run inside
// those jobs.
//
// Owned by the model's run routes (RouterHandoffRuns), one per application
// model, over the inputs its wiring gives (DirectRunInputs). Jobs hold the
// hand-offs (and so the model that owns them) and this object weakly and stop
// at their next check once either is gone. Main thread only.

#include "Qiro/Handoffs/DirectRunInputs.h"
#include "Qiro/Handoffs/DirectRunTurn.h"
#include "Qiro/Roles/DirectRunJobs.h"

#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Model/AgentHandoff.h"
#include "QiroCore/Model/DirectRun.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/Model/OpenRouterSource.h"
#include "QiroCore/ModelClients/OllamaClient.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <optional>

namespace qiro {

class ServerHandoffs;

class DirectRuns final : public QObject, public DirectRunJobs {
    Q_OBJECT

public:
    explicit DirectRuns(DirectRunInputs inputs);
    ~DirectRuns() override;

    // Where outcomes are applied (the server hand-offs' one place); without
    // one this object keeps its own.
    void setOutcomes(std::weak_ptr<ServerHandoffs> outcomes) override { m_outcomes = std::move(outcomes); }

    // MARK: Starting

    // By the key, else the chosen local model; nothing without either (the
    // owner's server route is the caller's).
    void startDirectRun(const QUuid& taskID, const std::optional<QString>& ownerWords) override;
    void startLocalRun(const QUuid& taskID, const QString& model, const std::optional<QString>& ownerWords);
    // The key in use: the conversation's seam when a test set one, else the
    // model connection's.
    std::optional<QString> routerKey() const;

    // MARK: Jobs ("handoffJobs")

    bool hasJob(const QUuid& taskID) const override { return m_jobs.contains(taskID); }
    // Cancels the task's job; `forget` also drops its entry.
    void cancelJob(const QUuid& taskID, bool forget) override;
    // The job `serial` of the task ends: its entry goes unless a newer job
    // took its place.
    void removeJob(const QUuid& taskID, quint64 serial);
    int jobCount() const { return int(m_jobs.size()); }

    // MARK: Endings

    // The one place a run's ending reaches the task and its draft.
    void applyHandoffUpdate(const QUuid& taskID, const AgentHandoff::Outcome& outcome,
                            const std::optional<QString>& text, const std::optional<OpenRouterFailure>& failure,
                            bool stop, const std::optional<OpenRouterSources>& sources);
    // Hands the task back with the failure's sentence and drops its job.
    void failDirectRun(const QUuid& taskID, OpenRouterFailure failure, quint64 serial);

    // The client the OpenRouter route keeps once made.
    const std::optional<OpenRouterClient>& routerClient() const { return m_routerClient; }

    // What the runs read; shared with their jobs, which use it only while `alive`.
    const std::shared_ptr<const DirectRunInputs>& inputs() const { return m_in; }
    // The hand-offs the runs report to, while the model that owns them lives.
    const QPointer<Handoffs>& alive() const { return m_alive; }

private:
    struct Job {
        CancelToken cancel;
        quint64 serial = 0;
    };

    void launchDirectRun(const QUuid& taskID, DirectRun::Mode mode, const std::optional<QString>& ownerWords,
                         const std::function<DirectRunStep(CancelToken, quint64)>& makeStep,
                         DirectRunFailureReport reportFailure);
    ServerHandoffs& outcomes();

    std::shared_ptr<const DirectRunInputs> m_in;
    QPointer<Handoffs> m_alive;
    QHash<QUuid, Job> m_jobs;
    quint64 m_serial = 0;
    std::optional<OpenRouterClient> m_routerClient;
    std::weak_ptr<ServerHandoffs> m_outcomes;
    std::shared_ptr<ServerHandoffs> m_ownOutcomes;
};

// Whether a run that started with `token` is still the task's: the draft
// exists, carries the token and is working.
bool directRunIsCurrent(const Handoffs& handoffs, const QUuid& taskID, const QUuid& token);

// The loop of one run (DirectRunLoop.cpp): the body of its job.
struct DirectRunArgs {
    std::optional<QString> ownerWords;
    std::shared_ptr<const DirectRunInputs> in;
    QPointer<Handoffs> alive;
    QPointer<DirectRuns> runs;
    QUuid taskID;
    QUuid token;
    DirectRun::Mode mode = DirectRun::Mode::openRouter;
    DirectRunStep step;
    DirectRunFailureReport reportFailure;
    CancelToken cancel;
    quint64 serial = 0;
};
QCoro::Task<> runDirectTurns(DirectRunArgs args);

// The routes' turns and reports (DirectRunSteps.cpp).
DirectRunStep openRouterTurn(std::shared_ptr<const DirectRunInputs> in, QPointer<Handoffs> alive,
                             QPointer<DirectRuns> runs, QUuid taskID, OpenRouterClient client, QString key,
                             QUuid token, CancelToken cancel, quint64 serial);
DirectRunStep localTurn(std::shared_ptr<const DirectRunInputs> in, QPointer<Handoffs> alive, QUuid taskID,
                        OllamaClient client, QString modelName, CancelToken cancel);
DirectRunFailureReport reportRouterFailure(QPointer<DirectRuns> runs, QUuid taskID, quint64 serial);
DirectRunFailureReport reportLocalFailure(QPointer<DirectRuns> runs, QUuid taskID);

// The research already done for `title`: the draft's, else the run's partial text.
std::optional<OpenRouterResearch> savedResearch(const DirectRunInputs& in, const QUuid& taskID, const QString& title);

}  // namespace qiro
