#include "Qiro/Roles/HandoffInputs.h"

namespace qiro {

QList<TaskItem> HandoffInputs::needsYouTasks(const Store&) const {
    return {};
}

QSet<QUuid> HandoffInputs::agentTaskIDs() const {
    return {};
}

QSet<QUuid> HandoffInputs::ownerTaskIDs() const {
    return {};
}

QSet<QUuid> HandoffInputs::asleepTaskIDs() const {
    return {};
}

}  // namespace qiro
