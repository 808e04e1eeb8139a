#include "QiroDesign/Marks/TaskBoxGeometry.h"

#include <vector>

namespace qiro::taskbox {

const BoxShape& boxShape(qreal size) {
    struct Entry {
        qreal size;
        BoxShape shape;
    };
    // A handful of sizes are in use at a time (17, 14, the start page's).
    thread_local std::vector<Entry> cache;
    for (const Entry& entry : cache)
        if (entry.size == size)
            return entry.shape;
    if (cache.size() >= 8)
        cache.erase(cache.begin());
    QPainterPath outline = continuousRoundedRect(boxRect(QPointF(0, 0), size), cornerRadius(size));
    TrimmablePath measured(outline);
    cache.push_back(Entry{size, BoxShape{std::move(outline), std::move(measured)}});
    return cache.back().shape;
}

}  // namespace qiro::taskbox
