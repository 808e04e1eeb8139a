#pragma once
// The application's state of one hand-off of a task to the assistant, whatever
// route it takes (a direct run or the owner's hand-off server). The model keeps
// at most one per task; readers copy it out, writers change it in place or
// replace it whole. Times are the system uptime in seconds, never wall time.
//
// Invariants the writers keep: a draft stored again under the same task always
// has a new `token`; adding or removing a draft raises the model's agent
// revision in the same observed write, in-place changes do not; the two
// descriptions never change after construction.
//
// A plain value; main thread only where it lives (the application model).

#include "QiroCore/ModelClients/OpenRouterResearch.h"
#include "QiroCore/Model/AgentHandoff.h"
#include "QiroCore/Model/ContextReceipt.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace qiro {

struct HandoffDraft {
    // The stage shown for a working hand-off, in order.
    enum class WorkStage { starting, looking, making, checking };

    WorkStage workStage = WorkStage::starting;
    WorkStage requestedWorkStage = WorkStage::starting;
    double workStageChangedAt = 0;    // uptime when workStage last changed
    QUuid token;                      // this draft's identity; new for every stored draft
    double revealAfter = 0;           // uptime before which an outcome is not applied (0: none)
    AgentHandoff flow;                // working, finished with an outcome, or taken back
    bool isExpanded = false;
    bool isSample = true;             // no run started or resumed for it yet
    std::int64_t localTurns = 0;      // model turns a direct run has taken
    bool isPaused = false;            // the direct run waits to be continued
    std::optional<OpenRouterResearch> research;
    std::optional<QString> researchTitle;
    std::optional<ContextReceipt> used;

    // A working sample draft with a new token, started at `uptime`.
    HandoffDraft(QString originalDescription, QString targetDescription, double uptime);

    const QString& originalDescription() const { return m_originalDescription; }
    const QString& targetDescription() const { return m_targetDescription; }

    // Working, or finished with ready, question or suggest: the owner can take it back.
    bool isOpen() const { return flow.isOpen(); }
    // Finished with ready, question or suggest: the hand-off waits for the owner.
    bool awaitsOwner() const;

    // The same draft under a new identity (for storing it again).
    void renew() { token = QUuid::createUuid(); }

private:
    QString m_originalDescription;
    QString m_targetDescription;
};

}  // namespace qiro
