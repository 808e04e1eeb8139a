#pragma once
// The hand-off state a task row reads and the pacing writes: a task's hand-off
// draft (one run of the assistant on the task) and a sample row state (a row
// state set by the application itself). The hand-off issues own how drafts
// start and finish; the application model keeps them (AppModel::handoffDrafts,
// sampleRows, agentAsleep) and raises `agentRevision` on every change.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/AgentHandoff.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace qiro {

struct HandoffDraft {
    enum class WorkStage { starting, looking, making, checking };

    WorkStage workStage = WorkStage::starting;
    WorkStage requestedWorkStage = WorkStage::starting;
    double workStageChangedAt = 0;  // seconds on the scheduler's continuous clock
    QUuid token;                    // one hand-off run
    AgentHandoff flow;
    bool isPaused = false;

    // Working, or finished with ready, question or suggest.
    bool isOpen() const { return flow.isOpen(); }
    // Finished with ready, question or suggest: the owner has to act.
    bool awaitsOwner() const;

    friend bool operator==(const HandoffDraft&, const HandoffDraft&) = default;
};

struct SampleRowState {
    enum class Kind { queued, working, ready, needsYou, done, waiting, prep, stuck };

    Kind kind = Kind::queued;
    QString note;
    std::optional<QString> question;
    QStringList choices;
    std::optional<Instant> since;

    friend bool operator==(const SampleRowState&, const SampleRowState&) = default;
};

}  // namespace qiro
