#pragma once
// Where a drop among the items shown lands in the complete order they stand for:
// a board column may show only some of the tasks the store keeps in its order.

#include <QList>
#include <QUuid>
#include <cstdint>

namespace qiro::PageViewRules {

// `shown` and `order` leave out the item being moved. `position` is the drop
// position among `shown` (the item goes before the shown item there; negative
// counts as 0, at or past the end means after the last shown item). Returns the
// index in `order` to insert before; `order.size()` means at the end. A shown id
// missing from `order` falls back to just after the last shown item, or the end.
std::int64_t insertionIndex(const QList<QUuid>& shown, std::int64_t position, const QList<QUuid>& order);

}  // namespace qiro::PageViewRules
