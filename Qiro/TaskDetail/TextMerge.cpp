#include "Qiro/TaskDetail/TextMerge.h"

#include <algorithm>

namespace qiro {

TextStretch changedStretch(const QString& base, const QString& edited) {
    const qsizetype shorter = std::min(base.size(), edited.size());
    qsizetype head = 0;
    while (head < shorter && base.at(head) == edited.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && base.at(base.size() - 1 - tail) == edited.at(edited.size() - 1 - tail))
        ++tail;
    // Never split a surrogate pair.
    if (head > 0 && base.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && base.at(base.size() - tail).isLowSurrogate())
        --tail;
    return {head, base.size() - tail, edited.mid(head, edited.size() - tail - head)};
}

std::optional<QString> mergeEdits(const QString& base, const QString& mine, const QString& theirs) {
    if (mine == base)
        return theirs;
    if (theirs == base || theirs == mine)
        return mine;
    const TextStretch a = changedStretch(base, mine);
    const TextStretch b = changedStretch(base, theirs);
    const TextStretch& first = a.start <= b.start ? a : b;
    const TextStretch& second = a.start <= b.start ? b : a;
    // Touching stretches and two insertions at one place are an overlap: the
    // order of the words would be a guess.
    if (first.end >= second.start && !(first.end == second.start && first.start < first.end && second.start < second.end))
        return std::nullopt;
    return base.left(first.start) + first.replacement + base.mid(first.end, second.start - first.end) +
           second.replacement + base.mid(second.end);
}

}  // namespace qiro
