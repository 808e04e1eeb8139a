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

}  // namespace qiro
