#include "Qiro/Talk/TalkSelectionWalk.h"

#include "Qiro/Selection/Selection.h"

namespace qiro::TalkSelectionWalk {

std::optional<QUuid> step(const QList<QUuid>& candidates, const std::optional<QUuid>& selected, int delta) {
    return Selection::stepAlong(candidates, selected, delta, true);
}

}  // namespace qiro::TalkSelectionWalk
