#pragma once
// Literal ranges (the spans of a typed line the owner marked as plain text):
// as QML sees them, [[start, end], ...] in UTF-16 units, and how an edit moves them.

#include "QiroCore/QuickAdd/TextRange.h"

#include <QList>
#include <QVariantList>

namespace qiro {

QVariantList literalRangesToVariant(const QList<TextRange>& ranges);
// Entries that are not a pair of numbers are left out.
QList<TextRange> literalRangesFromVariant(const QVariantList& list);

// Literal ranges after an edit that replaced the stretch from `at` to
// `at + newLength - delta` with `newLength` units: ranges before it stay,
// ranges after it move by `delta`, ranges touching it are dropped.
QList<TextRange> shiftRanges(const QList<TextRange>& ranges, qsizetype at, qsizetype newLength, qsizetype delta);

}  // namespace qiro
