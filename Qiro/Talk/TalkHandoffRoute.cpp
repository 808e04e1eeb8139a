#include "Qiro/Talk/TalkHandoffRoute.h"

namespace qiro {

bool TalkHandoffRoute::awaitsOwner(const QUuid& taskID) const {
    const TalkHandoffs all = drafts();
    const auto it = all.constFind(taskID);
    return it != all.cend() && it->awaitsOwner();
}

bool TalkHandoffRoute::hasOpenHandoff(const QUuid& taskID) const {
    const TalkHandoffs all = drafts();
    const auto it = all.constFind(taskID);
    return it != all.cend() && it->isOpen();
}

}  // namespace qiro
