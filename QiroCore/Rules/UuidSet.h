#pragma once
// Hash sets and maps of ids for the rules. Qt's qHash(QUuid) folds the id with
// XOR into 32 bits, so ids that differ only in a few structured places (counters,
// imported or crafted ids) land in neighbouring buckets and probing turns
// quadratic; a 100,000-project chain then takes seconds. This hash mixes all
// 128 bits, so lookups stay constant-time whatever the ids look like.

#include <QUuid>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace qiro {

struct UuidHash {
    std::size_t operator()(const QUuid& id) const noexcept {
        const std::uint64_t high = (std::uint64_t(id.data1) << 32) | (std::uint64_t(id.data2) << 16) | id.data3;
        std::uint64_t low = 0;
        std::memcpy(&low, id.data4, sizeof low);
        return static_cast<std::size_t>(mix(high ^ mix(low)));
    }

private:
    // The splitmix64 finalizer: every input bit reaches every output bit.
    static std::uint64_t mix(std::uint64_t x) noexcept {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 31;
        return x;
    }
};

using UuidSet = std::unordered_set<QUuid, UuidHash>;
template <typename Value>
using UuidMap = std::unordered_map<QUuid, Value, UuidHash>;

}  // namespace qiro
