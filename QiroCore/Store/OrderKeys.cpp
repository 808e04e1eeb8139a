#include "QiroCore/Store/OrderKeys.h"

#include <cmath>

namespace qiro {

std::optional<double> keyBetween(std::optional<double> previous, std::optional<double> next) {
    double key = 0;
    if (previous && next)
        key = *previous * 0.5 + *next * 0.5;  // halved first: the sum of two huge keys would overflow
    else if (next)
        key = *next - 1;
    else if (previous)
        key = *previous + 1;
    if (!std::isfinite(key))
        return std::nullopt;
    if (previous && !(key > *previous))
        return std::nullopt;
    if (next && !(key < *next))
        return std::nullopt;
    return key;
}

}  // namespace qiro
