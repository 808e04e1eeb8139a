#include "Qiro/QuickAdd/LiteralRanges.h"

namespace qiro {

QVariantList literalRangesToVariant(const QList<TextRange>& ranges) {
    QVariantList list;
    list.reserve(ranges.size());
    for (const TextRange& r : ranges)
        list << QVariant(QVariantList{int(r.start), int(r.end)});
    return list;
}

QList<TextRange> literalRangesFromVariant(const QVariantList& list) {
    QList<TextRange> ranges;
    for (const QVariant& v : list) {
        const QVariantList pair = v.toList();
        if (pair.size() == 2)
            ranges.append(TextRange{pair[0].toInt(), pair[1].toInt()});
    }
    return ranges;
}

QList<TextRange> shiftRanges(const QList<TextRange>& ranges, qsizetype at, qsizetype newLength, qsizetype delta) {
    const qsizetype oldEnd = at + newLength - delta;
    QList<TextRange> result;
    result.reserve(ranges.size());
    for (const TextRange& r : ranges) {
        if (at >= r.end)
            result.append(r);
        else if (r.start < oldEnd)
            continue;
        else
            result.append(TextRange{r.start + delta, r.end + delta});
    }
    return result;
}

}  // namespace qiro
