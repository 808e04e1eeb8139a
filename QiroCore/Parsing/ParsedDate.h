#pragma once
// What a date phrase means: one instant, whether it carries a time of day, and
// whether the phrase was a recurrence ("every ...").

#include "QiroCore/Foundation/Instant.h"

#include <QHashFunctions>

namespace qiro {

struct ParsedDate {
    // The start of the day in the parser's calendar when `hasTime` is false;
    // the first occurrence when `isRecurring` is true.
    Instant date;
    // A time of day was given or implied ("in 2 hours", an ISO time, a
    // recurrence with a time or an interval in minutes or hours).
    bool hasTime = false;
    bool isRecurring = false;

    friend bool operator==(const ParsedDate&, const ParsedDate&) = default;
};

inline size_t qHash(const ParsedDate& d, size_t seed = 0) noexcept {
    return qHashMulti(seed, d.date.secondsSince2001, d.hasTime, d.isRecurring);
}

}  // namespace qiro
