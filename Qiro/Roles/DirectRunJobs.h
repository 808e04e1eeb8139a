#pragma once
// What the model's run routes ask of the direct runs: starting a task's run,
// its running job and where runs' endings are applied. The direct runs play
// it; the root's wiring makes them and hands them to the run routes, which
// sit below them. Main thread only.

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace qiro {

class ServerHandoffs;

class DirectRunJobs {
public:
    virtual ~DirectRunJobs() = default;

    // By the key, else the chosen local model; nothing without either.
    virtual void startDirectRun(const QUuid& taskID, const std::optional<QString>& ownerWords) = 0;
    // The task's run has a job.
    virtual bool hasJob(const QUuid& taskID) const = 0;
    // Asks the task's job to stop; `forget` also drops its entry.
    virtual void cancelJob(const QUuid& taskID, bool forget) = 0;
    // Where endings are applied (the server hand-offs' one place).
    virtual void setOutcomes(std::weak_ptr<ServerHandoffs> outcomes) = 0;
};

}  // namespace qiro
