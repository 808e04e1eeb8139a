#pragma once
// Putting a task's link on the clipboard, as the assistant's copy-link tool
// asks by id. The task actions play it; the root puts it in the assistant's
// reach. Main thread only.

#include <QUuid>

namespace qiro {

class TaskLinkCopier {
public:
    virtual ~TaskLinkCopier() = default;

    // Nothing for a task the store lacks.
    virtual void copyTaskLinks(const QUuid& taskID) = 0;
};

}  // namespace qiro
