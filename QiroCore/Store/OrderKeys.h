#pragma once
// Fractional order keys. Lists show tasks by ascending `childOrder` or
// `dayOrder`; a task moved between two neighbours takes a key strictly between
// theirs, so a move normally rewrites only the moved task. Doubles run out of
// room: two adjacent values, equal keys, keys out of order, or an end key so
// large that adding 1 leaves it unchanged all have no key between them, and the
// caller renumbers its list 0, 1, 2, ... instead.
//
// Pure functions; any thread.

#include <optional>

namespace qiro {

// A key after `previous` and before `next` (either may be absent): 0 with no
// neighbour, next - 1 or previous + 1 with one, the midpoint (each halved
// first, so huge keys do not overflow) with two. None when the key would not be
// finite or would not lie strictly between the neighbours.
std::optional<double> keyBetween(std::optional<double> previous, std::optional<double> next);

}  // namespace qiro
