#pragma once
// What the pages read of the assistant's hand-off state: the tasks that need
// the owner, the tasks the assistant holds, the tasks whose hand-off came back
// to the owner and the tasks that count as waiting. The page projection, the
// page rules and the saved-filter counts ask through this interface; the
// hand-off surfaces implement it over their drafts, sample rows and sleep
// state. After every change that alters an answer they raise the model's
// agentRevision, so cached projections are rebuilt.
//
// This base class is the program without hand-offs: every answer is empty.
// Main thread only.

#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QSet>
#include <QUuid>

namespace qiro {

class Store;

class HandoffInputs {
public:
    virtual ~HandoffInputs() = default;

    // The tasks of hand-off drafts and sample rows that need the owner, as the
    // store holds them now.
    virtual QList<TaskItem> needsYouTasks(const Store& store) const;
    // The ids of open drafts (working, or finished ready, question or
    // suggest) and of sample rows without a draft whose kind is working,
    // ready, needsYou, waiting or prep.
    virtual QSet<QUuid> agentTaskIDs() const;
    // The ids of closed drafts: finished yours or done, or taken back.
    virtual QSet<QUuid> ownerTaskIDs() const;
    // Asleep tasks whose draft is working, and waiting sample rows without a draft.
    virtual QSet<QUuid> asleepTaskIDs() const;
};

}  // namespace qiro
