#include "Qiro/Boards/BoardSizes.h"

#include <algorithm>

namespace qiro::BoardSizes {

double projectColumnWidth(double width, int columns) {
    const int n = std::max(columns, 1);
    return std::max(kMinProjectColumn, (width - 98 - kColumnSpacing * (n - 1)) / n);
}

double collectionColumnWidth(double width, int groups) {
    if (groups <= 0)
        return std::max((width - 56) / 1, kMinCollectionColumn);
    return std::max((width - 56 - kColumnSpacing * (groups - 1)) / std::min(groups, 4), kMinCollectionColumn);
}

std::int64_t gapIndex(std::int64_t position, std::optional<std::int64_t> draggedIndex) {
    return draggedIndex && *draggedIndex < position ? position - 1 : position;
}

std::int64_t endIndex(std::int64_t count, std::optional<std::int64_t> draggedIndex) {
    return draggedIndex ? count - 1 : count;
}

std::optional<double> slotShift(bool dragging, const std::optional<std::int64_t>& landingInColumn,
                                std::int64_t cardLandingIndex, bool landingSet) {
    if (!dragging || !landingSet)
        return std::nullopt;
    return landingInColumn && *landingInColumn <= cardLandingIndex ? kSlotHeight : 0.0;
}

}  // namespace qiro::BoardSizes
