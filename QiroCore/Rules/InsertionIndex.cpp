#include "QiroCore/Rules/InsertionIndex.h"

namespace qiro::PageViewRules {

std::int64_t insertionIndex(const QList<QUuid>& shown, std::int64_t position, const QList<QUuid>& order) {
    if (position < 0)
        position = 0;
    if (position < shown.size()) {
        const qsizetype at = order.indexOf(shown[static_cast<qsizetype>(position)]);
        if (at >= 0)
            return at;
    }
    if (shown.isEmpty())
        return order.size();
    const qsizetype last = order.indexOf(shown.last());
    return last < 0 ? order.size() : last + 1;
}

}  // namespace qiro::PageViewRules
