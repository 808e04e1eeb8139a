#pragma once
// What a task's detail asks of the task's hand-off once it ran: whether a
// learned line it proposed waits for the owner, the task's main follow-up, and
// the line of what a waiting server run looked at. The hand-offs play it; the
// root hands them to the task detail. Main thread only.

#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class HandoffFollowUps {
public:
    virtual ~HandoffFollowUps() = default;

    virtual bool proposesLearnedLine(const QUuid& taskID) const = 0;
    // Keeps a proposed learned line, answers the suggested option, adds the
    // suggestions, or completes a done task.
    virtual void performHandoffFollowUp(const QUuid& taskID) = 0;
    // "Looked <month day> · nothing new"; none when the run did not look.
    virtual std::optional<QString> lookedLine(const QUuid& taskID) const = 0;
};

}  // namespace qiro
