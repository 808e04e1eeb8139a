#include "Qiro/Talk/TalkSelectionWalk.h"

namespace qiro::TalkSelectionWalk {

std::optional<QUuid> step(const QList<QUuid>& candidates, const std::optional<QUuid>& selected, int delta) {
    const qsizetype count = candidates.size();
    if (count == 0)
        return std::nullopt;
    qsizetype current = selected ? candidates.indexOf(*selected) : -1;
    if (current < 0)
        current = delta < 0 ? count : -1;
    // Steps wider than one are reduced first, so the sum stays non-negative.
    const qsizetype by = ((delta % count) + count) % count;
    return candidates[(current + by + count) % count];
}

}  // namespace qiro::TalkSelectionWalk
