#include "QiroCore/Model/RunSpend.h"

#include "QiroCore/Parsing/CheckedNumber.h"

#include <algorithm>
#include <limits>

namespace qiro::RunSpend {

bool fits(const DirectRun& run, std::int64_t amount) {
    const std::int64_t limit = run.limitOrDefault();
    if (amount < 0 || amount > limit)
        return false;
    const std::optional<long long> used = checked::add(run.spentOrZero(), run.heldOrZero());
    const std::optional<long long> wanted = used ? checked::add(*used, amount) : std::nullopt;
    return wanted && *wanted <= limit;
}

bool reserve(DirectRun& run, std::int64_t amount) {
    if (!fits(run, amount))
        return false;
    run.heldMicros = run.heldOrZero() + amount;  // cannot overflow: it fitted under the limit
    run.spentMicros = run.spentMicros.value_or(0);
    return true;
}

void settle(DirectRun& run, std::optional<std::int64_t> cost, std::int64_t reserved) {
    if (!cost || *cost < 0)
        return;
    const std::int64_t held = run.heldMicros.value_or(reserved);
    run.heldMicros = held > reserved ? held - reserved : 0;
    // A charge too large for the counter keeps the largest: nothing fits either way.
    run.spentMicros = checked::add(run.spentOrZero(), *cost).value_or(std::numeric_limits<std::int64_t>::max());
}

void release(DirectRun& run, std::int64_t reserved) {
    if (reserved <= 0 || !run.heldMicros)
        return;
    run.heldMicros = std::max<std::int64_t>(0, run.heldOrZero() - reserved);
}

}  // namespace qiro::RunSpend
