#pragma once
// A half-open range of UTF-16 code-unit offsets into a QString: the unit that
// text inputs, literal (plain-text) marks and parsed token ranges share.

#include <QtGlobal>

namespace qiro {

struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;  // exclusive

    qsizetype length() const { return end - start; }
    bool isEmpty() const { return end <= start; }
    // Each begins before the other ends; touching ranges do not overlap.
    bool overlaps(const TextRange& other) const { return other.start < end && start < other.end; }

    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

}  // namespace qiro
