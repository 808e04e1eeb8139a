#pragma once
// Orderings shared by the view rules: a total order on doubles (so a stray NaN
// in a stored order can never break a sort) and the order of ids by their
// canonical upper-case text, used wherever equal keys need a fixed tie-break.

#include <QUuid>
#include <cmath>

namespace qiro::ruleorder {

// Ascending numbers; NaN after every number, and equal to another NaN.
inline bool doubleLess(double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

// -1, 0 or 1, consistent with doubleLess.
inline int doubleCompare(double a, double b) {
    if (doubleLess(a, b)) return -1;
    if (doubleLess(b, a)) return 1;
    return 0;
}

// The same answer as comparing the two ids' "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"
// texts character by character: hex digits sort like their values and the hyphens
// stand at the same places, so the fields compare numerically in text order.
inline int uuidTextCompare(const QUuid& a, const QUuid& b) {
    if (a.data1 != b.data1) return a.data1 < b.data1 ? -1 : 1;
    if (a.data2 != b.data2) return a.data2 < b.data2 ? -1 : 1;
    if (a.data3 != b.data3) return a.data3 < b.data3 ? -1 : 1;
    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i]) return a.data4[i] < b.data4[i] ? -1 : 1;
    return 0;
}

inline bool uuidTextLess(const QUuid& a, const QUuid& b) { return uuidTextCompare(a, b) < 0; }

}  // namespace qiro::ruleorder
