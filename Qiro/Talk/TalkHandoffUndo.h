#pragma once
// What undoing the assistant's changes needs of the hand-off layer beyond the
// tools' route: the drafts whole (to put one back as it was) and stopping a
// task's running direct job. The application's route plays it; the root puts
// it in the assistant's reach. Main thread only.

#include "Qiro/HandoffState/HandoffDraft.h"

#include <QHash>
#include <QUuid>

namespace qiro {

class TalkHandoffUndo {
public:
    virtual ~TalkHandoffUndo() = default;

    // Every draft as the hand-off layer keeps it.
    virtual QHash<QUuid, HandoffDraft> fullDrafts() const = 0;
    // Puts the task's draft back as it was.
    virtual void restoreDraft(const QUuid& taskID, const HandoffDraft& draft) = 0;
    // Stops the task's running direct job and forgets it.
    virtual void stopRunJob(const QUuid& taskID) = 0;
};

}  // namespace qiro
