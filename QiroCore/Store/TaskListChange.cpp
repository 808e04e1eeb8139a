#include "QiroCore/Store/TaskListChange.h"

#include <algorithm>

namespace qiro {

std::optional<qsizetype> TaskListChange::keptAt(qsizetype oldPos) const {
    if (oldPos < head)
        return oldPos;
    if (oldPos >= oldTailStart)
        return oldPos - oldTailStart + newTailStart;
    // In between, a place kept its task only when compared place by place and not listed.
    if (!pairwise || oldPos >= std::min(oldTailStart, newTailStart))
        return std::nullopt;
    if (std::binary_search(touched.cbegin(), touched.cend(), oldPos))
        return std::nullopt;
    return oldPos;
}

TaskListChange TaskListChange::between(const QList<TaskItem>& before, const QList<TaskItem>& after, qsizetype limit) {
    TaskListChange change;
    const qsizetype n = before.size();
    const qsizetype m = after.size();
    const qsizetype shorter = std::min(n, m);
    qsizetype head = 0;
    while (head < shorter && before.at(head).sharesFieldsWith(after.at(head)))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(n - 1 - tail).sharesFieldsWith(after.at(m - 1 - tail)))
        ++tail;
    change.head = head;
    change.oldTailStart = n - tail;
    change.newTailStart = m - tail;
    const qsizetype oldStretch = change.oldTailStart - head;
    const qsizetype newStretch = change.newTailStart - head;

    // Place by place over the common length, then whatever the later list has beyond it.
    change.pairwise = true;
    const qsizetype common = head + std::min(oldStretch, newStretch);
    for (qsizetype i = head; i < common && change.touched.size() <= limit; ++i)
        if (!before.at(i).sharesFieldsWith(after.at(i)))
            change.touched.append(i);
    for (qsizetype i = common; i < change.newTailStart && change.touched.size() <= limit; ++i)
        change.touched.append(i);
    const bool pairwiseFits = change.touched.size() <= limit &&
                              // the places gone from the earlier stretch count as touched too
                              change.touched.size() + (oldStretch - std::min(oldStretch, newStretch)) <= limit;
    if (pairwiseFits)
        return change;
    // Shifted: every place in between counts, on both sides.
    change.pairwise = false;
    change.touched.clear();
    if (std::max(oldStretch, newStretch) > limit) {
        change.everything = true;
        return change;
    }
    for (qsizetype i = head; i < change.newTailStart; ++i)
        change.touched.append(i);
    return change;
}

}  // namespace qiro
