#pragma once
// Whether the owner is editing a handed-off task's words for the assistant
// right now: changed words wait until the edit ends before they go to the
// task's running hand-off. The task detail implements it; the root hands it
// to the server hand-offs.
// Main thread only.

#include <QUuid>

namespace qiro {

class AgentWordsEditing {
public:
    virtual ~AgentWordsEditing() = default;

    virtual bool isAgentEditing(const QUuid& taskID) const = 0;
};

}  // namespace qiro
