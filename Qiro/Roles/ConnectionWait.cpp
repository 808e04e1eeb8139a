#include "Qiro/Roles/ConnectionWait.h"

namespace qiro {

const std::optional<QUuid>& ConnectionWait::pendingConnectionTask() const {
    static const std::optional<QUuid> none;
    return none;
}

}  // namespace qiro
