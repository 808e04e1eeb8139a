#pragma once
// What the hand-off link must not forget across restarts: the commands still to
// send, the last known state of every run, the position in the server's event
// stream and a few sets of run ids.
//
// File form ("runs-v2.json", and the older "runs.json"): one compact JSON object
//   {"cursor": n, "outbox": [command], "runs": {runId: run}, "stopped": [id],
//    "enrolled": b, "observed": [id], "queuedAt": {runId: seconds since 2001},
//    "needsLegacyRecovery": true?, "interruptedTasks": [id]?}
// The first seven keys are required; the last two are written only when present
// (null reads as absent, and so does a "needsLegacyRecovery" of false). Unknown
// keys are ignored; anything else wrong makes the whole file unreadable.
//
// `prune` keeps the file small: closed runs go (a "done" run once it was
// observed, with its observed id), queued times of runs that are gone go, and
// only the newest `kStoppedKept` stopped ids stay.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Handoff/AgentCommand.h"
#include "QiroCore/Handoff/AgentRun.h"
#include "QiroCore/Handoff/RunIdSet.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <cstdint>
#include <optional>

namespace qiro {

struct AgentJournal {
    std::int64_t cursor = 0;          // sequence of the last server event applied
    QList<AgentCommand> outbox;       // oldest first
    QMap<QString, AgentRun> runs;     // by run id
    RunIdSet stopped;                 // runs whose events are ignored
    bool enrolled = false;            // the server knows this device
    RunIdSet observed;                // finished runs the application has shown
    QMap<QString, Instant> queuedAt;  // wall-clock time each waiting hand-off was queued
    std::optional<bool> needsLegacyRecovery;
    std::optional<RunIdSet> interruptedTasks;  // lower-case task ids

    // The run statuses that count as open, in this order.
    static const QStringList& openStatuses();
    static bool isOpen(const AgentRun& run);
    bool hasOpenRun() const;

    static constexpr qsizetype kStoppedKept = 1000;
    void prune();

    // Lower-case ids of the tasks the journal itself shows were handed off
    // here: a command still to send, a hand-off queued and not heard of yet,
    // a hand-off interrupted here.
    RunIdSet tasksQueuedHere() const;
    // Lower-case ids of the tasks of every stored run.
    RunIdSet tasksOfRuns() const;
    // Leaves out the runs (and their queued times) of tasks `keep` does not
    // name; a run with a command still to send stays. The number left out.
    qsizetype keepRunsOfTasks(const RunIdSet& keep);

    QByteArray encoded() const;
    // Throws AgentError(dataCorrupted) naming the key that is wrong.
    static AgentJournal decode(const QByteArray& bytes);
};

}  // namespace qiro
