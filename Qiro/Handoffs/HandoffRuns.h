#pragma once
// What handing off needs of the run routes that other parts of the program
// own: whether a connection exists, whether hand-offs go to the owner's
// server, starting a task's run by the route the connection allows, stopping
// a server hand-off, the server runs and the running jobs of direct runs.
// The application model asks through this interface; the model connection,
// the direct runs and the hand-off link fill it in.
//
// This base class is the program without a model key or a hand-off server:
// no connection, nothing runs. Main thread only.

#include "Qiro/Roles/RunRouteState.h"
#include "Qiro/Roles/RunningHandoffs.h"
#include "QiroCore/Handoff/HandoffRoute.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class Handoffs;

class HandoffRuns : public RunningHandoffs, public RunRouteState {
public:
    virtual ~HandoffRuns() = default;

    // The connection state (a chosen local model is added by the model).
    HandoffRoute route() const override { return {}; }
    bool sendsHandoffsToServer() const override { return false; }
    // Starts the task's run by the available route; nothing without one.
    virtual void startDirectRun(const QUuid& taskID, const std::optional<QString>& ownerWords) {
        Q_UNUSED(taskID)
        Q_UNUSED(ownerWords)
    }
    // Queues a stop of the task's server hand-off.
    virtual void stopServerHandoff(const QUuid& taskID) { Q_UNUSED(taskID) }
    // The task has an open server run ("agentRuns").
    bool hasServerRun(const QUuid& taskID) const override {
        Q_UNUSED(taskID)
        return false;
    }
    // The task's direct run has a job ("handoffJobs").
    bool hasJob(const QUuid& taskID) const override {
        Q_UNUSED(taskID)
        return false;
    }
    // Asks the task's job to stop; `forget` also drops its entry.
    virtual void cancelJob(const QUuid& taskID, bool forget) {
        Q_UNUSED(taskID)
        Q_UNUSED(forget)
    }
    // Server commands of the owner's follow-ups (queued on the hand-off link).
    virtual void answerHandoff(const QUuid& taskID, qint64 index) {
        Q_UNUSED(taskID)
        Q_UNUSED(index)
    }
    virtual void answerHandoff(const QUuid& taskID, const QString& words) {
        Q_UNUSED(taskID)
        Q_UNUSED(words)
    }
    virtual void commentOnHandoff(const QUuid& taskID, const QString& words) {
        Q_UNUSED(taskID)
        Q_UNUSED(words)
    }
    // The edit pass: running server hand-offs learn of changed task words;
    // `exempt` may go out while it is being edited.
    virtual void sendHandoffEdits(const std::optional<QUuid>& exempt) { Q_UNUSED(exempt) }
    // Saves and checks a model key (already trimmed and shaped), then ends the
    // attempt with `Handoffs::finishConnectionAttempt`. Here: nowhere to keep it.
    virtual void saveRouterKey(Handoffs& handoffs, const QString& key);
    // Enrols this computer with the server at `address` using `code`, ending
    // the attempt the same way. Here: no hand-off link to enrol.
    virtual void enrollWithServer(Handoffs& handoffs, const QString& address, const QString& code);
};

}  // namespace qiro
