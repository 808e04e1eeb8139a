#pragma once
// The completions the hand-off state reads and holds through: the tasks whose
// completion is pending, and holding or giving back the hand-offs a task's
// completion ends. Completion plays it; the hand-off state is made before it
// and is handed it once it exists. Main thread only.

#include <QSet>
#include <QUuid>

namespace qiro {

class HeldCompletions {
public:
    virtual ~HeldCompletions() = default;

    virtual const QSet<QUuid>& pendingCompletions() const = 0;
    // Holds the hand-offs completing the task ends; `forever` is the forever
    // flag of a repeating task's completion.
    virtual void holdForCompletion(const QUuid& taskID, bool forever) = 0;
    // Gives back what the completion of the task held, and forgets it.
    virtual void releaseHolds(const QUuid& taskID) = 0;
};

}  // namespace qiro
