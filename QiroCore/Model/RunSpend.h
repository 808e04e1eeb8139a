#pragma once
// The money rules of a task's runs, over its DirectRun record: a request is
// sent only after a reservation that fits under the task's limit is held, and
// every reservation closes exactly once — settled when a reply arrived (a
// known cost is charged and its hold goes; a reply without a cost stays held
// in case it is billed), released when no reply came or nothing was sent.
//
// Sums use checked 64-bit arithmetic: a damaged stored record whose amounts
// would overflow refuses every reservation instead of wrapping round to room.
// Pure; the callers write the changed record and save it.

#include "QiroCore/Model/DirectRun.h"

#include <cstdint>
#include <optional>

namespace qiro::RunSpend {

// Fits when 0 <= amount <= limit and spent + held + amount <= limit, with
// absent or negative counters read as 0 and an absent limit as the default.
bool fits(const DirectRun& run, std::int64_t amount);

// Holds `amount` when it fits (`spentMicros` becomes present); false, and the
// record unchanged, when it does not.
bool reserve(DirectRun& run, std::int64_t amount);

// A reply arrived for a reservation of `reserved`. A known cost (0 or more)
// takes the reservation off the hold (never below 0) and is charged — all of
// it, even beyond the hold, so nothing more fits afterwards. No cost (or a
// negative one) changes nothing: the hold stays.
void settle(DirectRun& run, std::optional<std::int64_t> cost, std::int64_t reserved);

// No reply came for a reservation of `reserved`: its hold goes back (never
// below 0).
void release(DirectRun& run, std::int64_t reserved);

}  // namespace qiro::RunSpend
