#pragma once
// Literal ranges as QML sees them: [[start, end], ...] in UTF-16 units.

#include "QiroCore/QuickAdd/TextRange.h"

#include <QList>
#include <QVariantList>

namespace qiro {

QVariantList literalRangesToVariant(const QList<TextRange>& ranges);
// Entries that are not a pair of numbers are left out.
QList<TextRange> literalRangesFromVariant(const QVariantList& list);

}  // namespace qiro
