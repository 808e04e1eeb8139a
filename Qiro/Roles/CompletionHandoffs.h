#pragma once
// What completing a task does to the assistant's hand-off state. The
// completion bookkeeping of the application model asks through this interface
// and never looks at hand-off drafts, held hand-off state or sample rows
// itself; the hand-off surfaces implement it over their drafts and holds.
//
// This base class is the program without hand-offs: no drafts, nothing held,
// no sample rows. Main thread only.

#include "QiroCore/Model/AgentHandoff.h"

#include <QUuid>

#include <optional>

namespace qiro {

class CompletionHandoffs {
public:
    virtual ~CompletionHandoffs() = default;

    // The flow of the task's hand-off draft; none when the task has no draft.
    virtual std::optional<AgentHandoff> draftFlow(const QUuid& taskID) const;
    // Removes the task's draft when its flow is finished with the outcome done;
    // a draft in any other state stays.
    virtual void removeDraftFinishedDone(const QUuid& taskID);
    // Collects the hand-off state that completing the task ends (the task and
    // its subtasks), takes those hand-offs back and keeps them to give back.
    // `forever` is the forever flag of a repeating task's completion.
    virtual void holdForCompletion(const QUuid& taskID, bool forever);
    // Gives back what holdForCompletion kept for the task, and forgets it.
    virtual void releaseHolds(const QUuid& taskID);
    // Removes the task's sample-row state when its kind is done; true when it did.
    virtual bool removeDoneSampleRow(const QUuid& taskID);
};

}  // namespace qiro
